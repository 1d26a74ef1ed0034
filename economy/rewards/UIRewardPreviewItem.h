#pragma once
// One item of the rewards popup: the preview's picture and text. Subclasses of custom item
// templates add their own touches in OnInitialized.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class CanvasGroup;
class Image;
class Text;
} // namespace Platform

namespace Kestova {

class IRewardPreview;

class UIRewardPreviewItem : public Platform::Behaviour {
public:
    // Authored.
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> text;

    // defaultSprite stands in for a preview without a picture.
    void Init(std::shared_ptr<const IRewardPreview> preview, const Platform::Sprite& defaultSprite);

    Platform::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    const std::shared_ptr<const IRewardPreview>& RewardPreview() const { return rewardPreview; }

protected:
    virtual void OnInitialized() {}

private:
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    std::shared_ptr<const IRewardPreview> rewardPreview;
};

} // namespace Kestova
