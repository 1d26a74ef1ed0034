#pragma once
// Swaps a button's picture while the button is not interactable. The comparison runs after every
// frame's updates, and the sprite is written only when the state changes.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace Kestova {

class UIButtonDisabledSpriteBehavior : public Platform::Behaviour {
public:
    // Authored.
    Platform::Sprite disabledSprite;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    bool IsShowingDisabled() const { return isShowingDisabled; }
    const Platform::Sprite& ActiveSprite() const { return activeSprite; }

private:
    bool Resolve();
    void Compare();

    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Image> image; // the button's target graphic
    Platform::Sprite activeSprite;
    bool resolved = false;
    bool isShowingDisabled = false;
};

} // namespace Kestova
