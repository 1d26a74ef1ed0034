/*
 * Turns a name, a prefab or sprite, sounds and a radius into the description of a cloud kind. The
 * two sprite constructors wrap their input in a builder that runs later, so it captures the
 * sprite, size and source by value and does not depend on the settings object. The setters return
 * the object so that calls can be chained.
 */
#include "economy/cloud/CurrencyCloudSettings.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "economy/cloud/ICurrencyCloudFlyable.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Kestova {

using namespace Platform;

namespace {

Prefab IconTemplate(const std::string& name, const Platform::Sprite& sprite, Vector2 size)
{
    return Prefab{name, [sprite, size](GameObject& root) {
                      RectTransform::GetOrAdd(root).SetSizeDelta(size);
                      auto* image = root.AddComponent<Image>();
                      image->SetSprite(sprite);
                      // A flying coin is decoration: a tap on it must reach the button under it.
                      image->SetRaycastTarget(false);
                  }};
}

Prefab SpriteOverTemplate(const std::string& name, Prefab source, const Platform::Sprite& sprite)
{
    if (!source)
        return Prefab{name, {}}; // the pool reports the missing template when asked for an element
    // The source is built first because it creates the component that takes the sprite. A flyable
    // wins over an image, and a prefab with neither keeps its own look.
    return Prefab{name, [source = std::move(source), sprite](GameObject& root) {
                      source.build(root);
                      if (auto* flyable = root.GetComponent<ICurrencyCloudFlyable>())
                          flyable->SetIcon(sprite);
                      else if (auto* image = root.GetComponent<Image>())
                          image->SetSprite(sprite);
                  }};
}

} // namespace

CurrencyCloudSettings::CurrencyCloudSettings(std::string name, Platform::Prefab prefab)
    : name(std::move(name)), prefab(std::move(prefab))
{
}

CurrencyCloudSettings::CurrencyCloudSettings(std::string name, Platform::Sprite sprite, Vector2 size)
    : name(std::move(name)), sprite(std::move(sprite))
{
    // The parameters hide the members and have been moved from, so the members are read through
    // this.
    prefab = IconTemplate(this->name, this->sprite, size);
}

CurrencyCloudSettings::CurrencyCloudSettings(std::string name, Platform::Prefab prefab, Platform::Sprite sprite)
    : name(std::move(name)), sprite(std::move(sprite))
{
    this->prefab = SpriteOverTemplate(this->name, std::move(prefab), this->sprite);
}

CurrencyCloudSettings& CurrencyCloudSettings::SetAudio(std::string appear, std::string collect)
{
    appearAudioClip = std::move(appear);
    collectAudioClip = std::move(collect);
    return *this;
}

CurrencyCloudSettings& CurrencyCloudSettings::SetRadius(float radius)
{
    // Any comparison with NaN is false, so the negated form rejects it along with negative values.
    // After SetRadius(-5) a radius of 200 stays 200, while 0 is accepted.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Debug::LogWarning(fmt::format("[CurrencyCloud]: Radius {} of cloud {} is not a size; keeping {}.", radius, name,
                                      cloudRadius));
        return *this;
    }
    cloudRadius = radius;
    return *this;
}

} // namespace Kestova
