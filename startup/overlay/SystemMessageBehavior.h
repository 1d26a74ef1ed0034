#pragma once
// The system message canvas: a toast panel whose text fades out after a while or when tapped,
// and a busy panel with a spinner and a status text. While the busy panel shows, new toasts are
// dropped. All timing is unscaled, so both work while the game is frozen.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "startup/overlay/ISystemMessage.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace Platform

namespace Kestova {

class SystemMessageBehavior : public Platform::Behaviour, public ISystemMessage {
public:
    static constexpr float FadeDuration = 0.5f;       // s, the toast's own fade-out
    static constexpr float TapFadeDuration = 0.3f;    // s, after a tap
    static constexpr float SpinnerSpeed = -50.0f;     // degrees per second about the screen axis

    // Settings, wired by the builder.
    Platform::Ref<Platform::RectTransform> messagePanelRectTransform;
    Platform::Ref<Platform::Text> messageText;
    Platform::Ref<Platform::GameObject> loadingPanelObject;
    Platform::Ref<Platform::Text> loadingStatusText;
    Platform::Ref<Platform::RectTransform> loadingIconRectTransform;

    void Init() override;
    void ShowMessage(const std::string& message, float duration) override;
    void ShowLoadingPanel() override;
    void ChangeLoadingMessage(const std::string& message) override;
    void HideLoadingPanel() override;

    bool IsLoadingActive() const { return isLoadingActive; }
    Platform::CanvasGroup* MessagePanelCanvasGroup() const { return messagePanelCanvasGroup.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void OnMessageTapped();
    void FadeOutToast(float delay, float duration);
    void SetToastVisible(bool visible);

    Platform::Ref<Platform::CanvasGroup> messagePanelCanvasGroup;
    Platform::TweenCase animationTweenCase;
    bool isLoadingActive = false;
};

} // namespace Kestova
