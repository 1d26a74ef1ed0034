/*
 * Works in a fixed order: find the message service, initialise it, register it, and only then
 * subscribe to storage notices, because their handler shows toasts through the registered facade.
 * If no service is found it logs a warning and does none of this.
 */
#include "startup/overlay/SystemMessagePreInitializer.h"

#include "platform/core/GameObject.h"
#include "platform/io/StorageNotices.h"
#include "startup/LogManager.h"
#include "startup/overlay/ISystemMessage.h"
#include "startup/overlay/SystemMessage.h"

namespace Kestova {

void SystemMessagePreInitializer::PreInit()
{
    ISystemMessage* impl = gameObject().GetComponentInChildren<ISystemMessage>(true);
    if (!impl) {
        LogManager::LogWarning("[Initializer]: No ISystemMessage found in children — system popups will not work.",
                               LogCategory::Systems);
        return;
    }
    impl->Init();
    SystemMessage::Register(impl);
    // A repeated call keeps the existing subscription, so one notice does not raise two toasts.
    if (!noticeSubscription)
        noticeSubscription = Platform::StorageNotices::Subscribe(
            [](const std::string& message) { SystemMessage::ShowMessage(message, StorageNoticeDuration); });
}

void SystemMessagePreInitializer::OnDestroy()
{
    if (noticeSubscription)
        Platform::StorageNotices::Unsubscribe(noticeSubscription);
    noticeSubscription = 0;
}

} // namespace Kestova
