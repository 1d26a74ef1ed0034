#pragma once
#include <string>

namespace Kestova {

// The screen service for short toast messages and the blocking busy panel.
class ISystemMessage {
public:
    virtual ~ISystemMessage() = default;
    virtual void Init() = 0;
    // A toast that fades out by itself after `duration` seconds (unscaled), or on tap.
    virtual void ShowMessage(const std::string& message, float duration) = 0;
    virtual void ShowLoadingPanel() = 0;
    virtual void ChangeLoadingMessage(const std::string& message) = 0;
    virtual void HideLoadingPanel() = 0;
};

} // namespace Kestova
