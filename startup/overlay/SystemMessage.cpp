/*
 * Keeps a single registration and forwards each facade call to the service in it. The forwarding
 * calls go through LiveOrWarn, which asks Instance for a service that still exists and logs the
 * name of the refused operation when there is none.
 */
#include "startup/overlay/SystemMessage.h"

#include "platform/core/Component.h"
#include "startup/LogManager.h"
#include "startup/overlay/ISystemMessage.h"

namespace Kestova {

using namespace Platform;

namespace {

struct Registration {
    // The flag is needed because an empty component reference has two meanings: the service never
    // was a component, or its component has been destroyed. Only the second makes impl unusable.
    ISystemMessage* impl = nullptr;
    bool isComponent = false;
    Ref<Component> component;
};

Registration& Current()
{
    static Registration registration;
    return registration;
}

ISystemMessage* LiveOrWarn(const char* operation)
{
    ISystemMessage* impl = SystemMessage::Instance();
    if (!impl)
        LogManager::LogWarning(std::string("[System Message]: ") + operation + " called but module is not initialized.",
                               LogCategory::Systems);
    return impl;
}

} // namespace

// Replaces any earlier service without telling it. Passing null leaves nothing registered, since
// the cast of a null pointer is null too.
void SystemMessage::Register(ISystemMessage* impl)
{
    Registration& r = Current();
    r.impl = impl;
    auto* component = dynamic_cast<Component*>(impl);
    r.isComponent = component != nullptr;
    r.component = component;
}

void SystemMessage::Unregister(ISystemMessage* impl)
{
    // A service that has already been replaced can still unregister late without removing its
    // successor.
    if (Current().impl == impl)
        Current() = {};
}

ISystemMessage* SystemMessage::Instance()
{
    const Registration& r = Current();
    // The component is checked before impl is handed out, because impl would dangle once the
    // component is gone.
    if (r.isComponent && !r.component)
        return nullptr;
    return r.impl;
}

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
