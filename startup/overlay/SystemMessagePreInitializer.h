#pragma once
// On the start-up object: finds the system message service among its descendants, starts it
// and registers it with the SystemMessage facade before any module runs. Storage notices (a save
// that cannot be read or written) are shown through it as toasts.
#include "platform/core/Behaviour.h"
#include "startup/IPreInitializable.h"

namespace Kestova {

class SystemMessagePreInitializer : public Platform::Behaviour, public IPreInitializable {
public:
    static constexpr float StorageNoticeDuration = 5.0f; // s, unscaled: these are read, not glanced at

    void PreInit() override;
    void OnDestroy() override;

private:
    int noticeSubscription = 0;
};

} // namespace Kestova
