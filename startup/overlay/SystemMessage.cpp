/*
 * Forwards static calls to whichever service is currently registered. Each forwarded call resolves
 * the reference afresh through LiveOrWarn, so a service may register late or be destroyed between
 * calls without callers keeping a pointer to it.
 */
#include "startup/overlay/SystemMessage.h"

#include "platform/core/Object.h"
#include "startup/LogManager.h"
#include "startup/overlay/ISystemMessage.h"

namespace Kestova {

using namespace Platform;

namespace {

// The service is a scene component, which may go before the process ends.
Ref<ISystemMessage>& Current()
{
    static Ref<ISystemMessage> registration;
    return registration;
}

// Returns null after logging the operation's name, so callers only have to skip their forward.
// Instance itself stays silent for code that merely asks.
ISystemMessage* LiveOrWarn(const char* operation)
{
    ISystemMessage* impl = SystemMessage::Instance();
    if (!impl)
        LogManager::LogWarning(std::string("[System Message]: ") + operation + " called but module is not initialized.",
                               LogCategory::Systems);
    return impl;
}

} // namespace

void SystemMessage::Register(ISystemMessage* impl) { Current() = impl; }

void SystemMessage::Unregister(ISystemMessage* impl)
{
    // A service that has already been replaced must not remove its successor's registration.
    if (Current().Get() == impl)
        Current().Reset();
}

ISystemMessage* SystemMessage::Instance() { return Current().Get(); }

void SystemMessage::ShowMessage(const std::string& message, float duration)
{
    if (ISystemMessage* impl = LiveOrWarn("ShowMessage"))
        impl->ShowMessage(message, duration);
}

void SystemMessage::ShowLoadingPanel()
{
    if (ISystemMessage* impl = LiveOrWarn("ShowLoadingPanel"))
        impl->ShowLoadingPanel();
}

void SystemMessage::ChangeLoadingMessage(const std::string& message)
{
    if (ISystemMessage* impl = LiveOrWarn("ChangeLoadingMessage"))
        impl->ChangeLoadingMessage(message);
}

void SystemMessage::HideLoadingPanel()
{
    if (ISystemMessage* impl = LiveOrWarn("HideLoadingPanel"))
        impl->HideLoadingPanel();
}

} // namespace Kestova
