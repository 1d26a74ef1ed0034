#pragma once
// What the terrain tracks read of the object that leaves them (the player): whether it was put
// back at the start, whether it is running, where it is, the course direction, and the points
// under it where marks go.
#include <span>

#include "game/world/TrackContact.h"
#include "platform/math/MathTypes.h"

namespace Kestova {

class ITrackSource {
public:
    virtual ~ITrackSource() = default;
    // Idle at the start (each new attempt begins there).
    virtual bool IsAtStart() const = 0;
    // Marks are drawn only while this holds (launched or finished).
    virtual bool IsLeavingTracks() const = 0;
    virtual Platform::Vector3 TrackPosition() const = 0;
    virtual Platform::Vector3 TrackCourseForward() const = 0;
    // Fills `contacts`; returns how many were written.
    virtual int GetTrackContacts(std::span<TrackContact> contacts) = 0;
};

} // namespace Kestova
