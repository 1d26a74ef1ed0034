#pragma once
// The static facade over the one system message service. Without a registered service every
// call logs its warning and does nothing.
#include <string>

namespace Kestova {

class ISystemMessage;

class SystemMessage {
public:
    static constexpr float DefaultDuration = 2.5f; // s, unscaled

    // The service is a scene component, held by a Ref: it is forgotten when it is destroyed.
    // Something that is not an engine object cannot be registered.
    static void Register(ISystemMessage* impl);
    static void Unregister(ISystemMessage* impl);
    static ISystemMessage* Instance();

    static void ShowMessage(const std::string& message, float duration = DefaultDuration);
    static void ShowLoadingPanel();
    static void ChangeLoadingMessage(const std::string& message);
    static void HideLoadingPanel();
};

} // namespace Kestova
