/*
 * Draws numbers and points from one shared four-word generator state. Each draw goes through Next,
 * which seeds the state on first use if InitState has not done so, then advances it. A sequence
 * therefore repeats only when the same calls come in the same order after the same seed.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace Platform {

namespace {

std::uint32_t state[4];
bool seeded = false;

// k must be from 1 to 31, since shifting a 32-bit word by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Seed(std::uint32_t seed)
{
    // SplitMix32 spreads one word over the four, so no seed gives the all-zero state.
    std::uint32_t z = seed;
    for (auto& word : state) {
        z += 0x9E3779B9u;
        std::uint32_t x = z;
        x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
        x = (x ^ (x >> 13)) * 0xC2B2AE35u;
        word = x ^ (x >> 16);
    }
    seeded = true;
}

} // namespace

void Random::InitState(std::uint32_t seed) { Seed(seed); }

std::uint32_t Random::Next()
{
    if (!seeded)
        Seed(DefaultSeed);
    // The result is taken from the state before it advances.
    const std::uint32_t result = Rotl(state[1] * 5u, 7) * 9u;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

float Random::Value()
{
    // 24 random bits over [0, 1], both ends reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened before subtracting, as max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Scales the draw by span / 2^32: for Range(10, 20), a draw of 0x80000000 adds 5 and returns
    // 15. The offset stays below span, so max is not returned.
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

Vector2 Random::InsideUnitCircle()
{
    const float angle = Value() * 6.28318530718f;
    // Area grows with the square of the radius, so without the root points would crowd at the
    // centre.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::InsideUnitSphere()
{
    // Rejects points of the cube outside the ball, so the number of draws used varies; about 52%
    // are accepted.
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace Platform
