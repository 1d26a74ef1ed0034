/*
 * Turns a joint's keys into a rotation for a given time, and builds clips through chained calls
 * that append tracks and events in the order given.
 */
#include "platform/animation/AnimationClip.h"

#include <utility>

#include "platform/math/QuaternionMath.h"

namespace Platform {

Quaternion JointTrack::Sample(float time) const
{
    if (keys.empty())
        return QuaternionMath::Identity();
    if (time <= keys.front().time)
        return QuaternionMath::Euler(keys.front().euler);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const JointKey& b = keys[i];
        if (time <= b.time) {
            const JointKey& a = keys[i - 1];
            const float span = b.time - a.time;
            // The checks before this leave time after a and no later than b, so t lies in (0, 1]:
            // keys at 1 s and 3 s read at 1.5 s give 0.25.
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return QuaternionMath::Slerp(QuaternionMath::Euler(a.euler), QuaternionMath::Euler(b.euler), t);
        }
    }
    return QuaternionMath::Euler(keys.back().euler);
}

// Nothing is sorted here; Sample relies on keys that already come in time order.
AnimationClip& AnimationClip::Track(std::string joint, std::vector<JointKey> keys)
{
    tracks.push_back({std::move(joint), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string eventName)
{
    events.push_back({time, std::move(eventName)});
    return *this;
}

} // namespace Platform
