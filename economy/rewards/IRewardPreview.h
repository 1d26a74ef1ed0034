#pragma once
// One item of a reward preview popup: a picture, a text, where it sorts, and optionally a
// template of its own for the item.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class IRewardPreview {
public:
    virtual ~IRewardPreview() = default;
    virtual const Platform::Sprite& Icon() const = 0;
    virtual const std::string& Text() const = 0;
    virtual int SortingOrder() const = 0;
    // An empty prefab: the popup's default item.
    virtual const Platform::Prefab& GetCustomUIPrefab() const = 0;
};

// The plain preview.
class RewardPreview : public IRewardPreview {
public:
    RewardPreview(Platform::Sprite icon, std::string text, int sortingOrder = 0, Platform::Prefab customPrefab = {})
        : icon(std::move(icon)), text(std::move(text)), sortingOrder(sortingOrder), customPrefab(std::move(customPrefab))
    {
    }
    const Platform::Sprite& Icon() const override { return icon; }
    const std::string& Text() const override { return text; }
    int SortingOrder() const override { return sortingOrder; }
    const Platform::Prefab& GetCustomUIPrefab() const override { return customPrefab; }

private:
    Platform::Sprite icon;
    std::string text;
    int sortingOrder;
    Platform::Prefab customPrefab;
};

using RewardPreviewList = std::vector<std::shared_ptr<const IRewardPreview>>;

} // namespace Kestova
