#pragma once
// The loading screen: a background picture that covers the screen, a progress bar with a
// percentage, a message, and a retry button shown while a loading step has failed.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenCase.h"
#include "startup/ILoadingGraphics.h"

namespace Platform {
class AspectRatioFitter;
class Button;
class CanvasGroup;
class CanvasScaler;
class Image;
class Text;
} // namespace Platform

namespace Kestova {

class LoadingGraphicsBehavior : public Platform::Behaviour, public ILoadingGraphics {
public:
    static constexpr float FADE_DURATION = 0.6f; // s of unscaled time

    // Settings, wired by the scene builder.
    Platform::Ref<Platform::CanvasScaler> canvasScaler;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Ref<Platform::Image> loadingImage;
    Platform::Ref<Platform::Text> loadingMessageText;
    Platform::Ref<Platform::Text> loadingPercentageText;
    Platform::Ref<Platform::GameObject> loadingbarObject;
    Platform::Ref<Platform::Button> retryButton;
    Platform::Ref<Platform::GameObject> loadingCamera;

    void Init(GameLoading& gameLoading) override;
    void SetLoadingState(float progress, const std::string& message) override;
    void ShowErrorMessage(const std::string& message) override;
    void HideErrorMessage() override;
    void OnLoadingFinished() override;

    void OnDestroy() override;

private:
    Platform::Ref<GameLoading> loadingController;
    Platform::Ref<Platform::AspectRatioFitter> backgroundAspectRatioFitter;
    Platform::TweenCase fadeCase;
};

} // namespace Kestova
