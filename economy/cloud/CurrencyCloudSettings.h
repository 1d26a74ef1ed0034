#pragma once
// A description from which a cloud kind is built and registered (CurrencyCloud::RegisterCase).
// Templates are prefabs (builders): the icon form builds a UI object showing the sprite at the
// given size; the prefab-and-sprite form builds the prefab and gives its flyable (else its image)
// the sprite.
#include <string>

#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class CurrencyCloudSettings {
public:
    static constexpr float DEFAULT_RADIUS = 200.0f; // UI units

    // The template as it is.
    CurrencyCloudSettings(std::string name, Platform::Prefab prefab);
    // A UI object named `name` with an image of `sprite` sized `size` (UI units).
    CurrencyCloudSettings(std::string name, Platform::Sprite sprite, Platform::Vector2 size);
    // `prefab` built under the name `name`, showing `sprite`.
    CurrencyCloudSettings(std::string name, Platform::Prefab prefab, Platform::Sprite sprite);

    // Empty names play nothing.
    CurrencyCloudSettings& SetAudio(std::string appearAudioClip, std::string collectAudioClip);
    CurrencyCloudSettings& SetRadius(float cloudRadius);

    const std::string& Name() const { return name; }
    float CloudRadius() const { return cloudRadius; }
    const Platform::Prefab& Prefab() const { return prefab; }
    const Platform::Sprite& Sprite() const { return sprite; }
    const std::string& AppearAudioClip() const { return appearAudioClip; }
    const std::string& CollectAudioClip() const { return collectAudioClip; }

private:
    std::string name;
    float cloudRadius = DEFAULT_RADIUS; // UI units
    Platform::Prefab prefab;
    Platform::Sprite sprite;
    std::string appearAudioClip;
    std::string collectAudioClip;
};

} // namespace Kestova
