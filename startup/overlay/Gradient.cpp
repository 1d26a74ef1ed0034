/*
 * Puts the keys in order once, at construction, and answers later queries with single forward
 * walks over them. Evaluate samples colour and alpha independently through the same template, then
 * joins them into one colour. FindOpaqueBand relies on the same sorting: the first and last
 * matching keys it meets are also the earliest and latest in time.
 */
#include "startup/overlay/Gradient.h"

#include <algorithm>

namespace Kestova {

using namespace Platform;

namespace {

template <class Key>
void Normalise(std::vector<Key>& keys)
{
    for (Key& k : keys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    // The stable sort keeps keys of equal time in the order given, which makes a hard step
    // predictable: exactly at that time the earlier one is read, just after it the later one.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Linear blend of the two keys around t; keys must not be empty.
template <class Key, class Value, class Lerp>
Value Sample(const std::vector<Key>& keys, float t, Value (*get)(const Key&), Lerp lerp)
{
    if (t <= keys.front().time)
        return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // The previous key has already been passed, so u lies above 0 and up to 1: between
            // keys at 0 and 0.2, t = 0.05 gives 0.25.
            const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), u);
        }
    }
    return get(keys.back());
}

Color ColorOf(const GradientColorKey& k) { return k.color; }
float AlphaOf(const GradientAlphaKey& k) { return k.alpha; }

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colors(std::move(colorKeys)), alphas(std::move(alphaKeys))
{
    Normalise(colors);
    Normalise(alphas);
}

Color Gradient::Evaluate(float time) const
{
    time = std::clamp(time, 0.0f, 1.0f);
    Color out{1.0f, 1.0f, 1.0f, 1.0f};
    if (!colors.empty())
        out = Sample(colors, time, &ColorOf, [](Color a, Color b, float u) {
            return Color{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1.0f};
        });
    out.a = alphas.empty() ? 1.0f : Sample(alphas, time, &AlphaOf, [](float a, float b, float u) { return a + (b - a) * u; });
    return out;
}

std::optional<OpaqueBand> Gradient::FindOpaqueBand() const
{
    std::optional<float> first, last;
    for (const GradientAlphaKey& k : alphas) {
        if (k.alpha != 1.0f)
            continue;
        if (!first)
            first = k.time;
        last = k.time;
    }
    // A single opaque key, or several at one time, gives equal ends and so no band. Alphas 0, 1,
    // 1, 0 at 0, 0.2, 0.8, 1 give 0.2 to 0.8.
    if (!first || *last <= *first)
        return std::nullopt;
    return OpaqueBand{*first, *last};
}

} // namespace Kestova
