#pragma once
#include <string>

namespace Kestova {

class GameLoading;

// The loading screen's look. OnLoadingFinished must end by calling GameLoading::OnLoadingFinished.
class ILoadingGraphics {
public:
    virtual ~ILoadingGraphics() = default;
    virtual void Init(GameLoading& gameLoading) = 0;
    virtual void SetLoadingState(float progress, const std::string& message) = 0;
    virtual void ShowErrorMessage(const std::string& message) = 0;
    virtual void HideErrorMessage() = 0;
    virtual void OnLoadingFinished() = 0;
};

} // namespace Kestova
