#pragma once
// A named motion of a procedural rig: per joint, local rotations keyed in time (Euler degrees,
// read piecewise linearly through slerp), and named events at clip times. Clips are plain data,
// shared by every animator that plays them.
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

namespace Platform {

struct JointKey {
    float time = 0.0f;       // s from the clip start
    Vector3 euler{0.0f};     // local rotation, degrees, applied on top of the joint's rest rotation
};

struct JointTrack {
    std::string joint;       // name of the rig transform it moves
    std::vector<JointKey> keys; // in time order

    // The rotation at `time`; flat outside the keys, identity without keys.
    Quaternion Sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;     // s; a looping clip wraps at this time
    bool loop = true;
    std::vector<JointTrack> tracks;
    std::vector<AnimationEvent> events; // in time order

    AnimationClip& Track(std::string joint, std::vector<JointKey> keys);
    AnimationClip& Event(float time, std::string eventName);
};

} // namespace Platform
