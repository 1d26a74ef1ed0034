#pragma once
// The player as the terrain tracks see it: its state, pose, course direction and the track
// contacts of the vehicle it drives. A small adapter on the player object, so the level world's
// track component reads the player without depending on the player's library.
#include "game/world/ITrackSource.h"
#include "platform/core/Behaviour.h"

namespace Kestova {

class PlayerController;

class PlayerTrackSource : public Platform::Behaviour, public ITrackSource {
public:
    void Awake() override;

    bool IsAtStart() const override;
    bool IsLeavingTracks() const override;
    Platform::Vector3 TrackPosition() const override;
    Platform::Vector3 TrackCourseForward() const override;
    int GetTrackContacts(std::span<TrackContact> contacts) override;

private:
    PlayerController* Player() const;
    mutable PlayerController* player = nullptr; // on the same object
};

} // namespace Kestova
