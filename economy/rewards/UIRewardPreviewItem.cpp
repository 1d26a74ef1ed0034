/*
 * Fills a popup item from one preview and keeps that preview for later readers.
 */
#include "economy/rewards/UIRewardPreviewItem.h"

#include "economy/rewards/IRewardPreview.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"

namespace Kestova {

void UIRewardPreviewItem::Init(std::shared_ptr<const IRewardPreview> preview, const Platform::Sprite& defaultSprite)
{
    if (!preview) {
        LogManager::LogWarning("[UIRewardPreviewItem] Init() needs a preview. The item stays empty.");
        return;
    }
    rewardPreview = std::move(preview);
    canvasGroup = gameObject().GetComponent<Platform::CanvasGroup>();
    // Picture and label are independent: a template that lacks one still gets the other filled.
    if (Platform::Image* picture = image.Get())
        picture->SetSprite(rewardPreview->Icon() ? rewardPreview->Icon() : defaultSprite);
    if (Platform::Text* label = text.Get())
        label->SetText(rewardPreview->Text());
    // Comes last so that an override finds the preview, the canvas group and the filled widgets in
    // place; it does not run for a null preview.
    OnInitialized();
}

} // namespace Kestova
