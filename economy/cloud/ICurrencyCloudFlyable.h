#pragma once
// Optional interface of a cloud element's component, for elements that draw more than one plain
// image (a glow, a trail). Elements without it are faded through their Image.
#include "platform/ui/Sprite.h"

namespace Kestova {

class ICurrencyCloudFlyable {
public:
    virtual ~ICurrencyCloudFlyable() = default;

    // Once, when a kind's template is built from a prefab and a sprite.
    virtual void SetIcon(const Platform::Sprite& sprite) = 0;
    // 0 when the element leaves the spawn point, then faded up to 1.
    virtual void SetAlpha(float alpha) = 0;
    virtual void OnFlightStart() = 0;
    // On arrival at the counter, just before the element goes back to its pool.
    virtual void OnFlightEnd() = 0;
};

} // namespace Kestova
