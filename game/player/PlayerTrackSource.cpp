/*
 * Answers the terrain tracks from the PlayerController on the same object, while the position
 * comes from this object's own transform. Without a controller it reports a player at the start
 * that is not leaving, has no contacts and faces +Z.
 */
#include "game/player/PlayerTrackSource.h"

#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Kestova {

void PlayerTrackSource::Awake() { player = gameObject().GetComponent<PlayerController>(); }

PlayerController* PlayerTrackSource::Player() const
{
    // Repeated while nothing is found, so a query before Awake, or before the controller is added,
    // still works.
    if (!player)
        player = gameObject().GetComponent<PlayerController>();
    return player;
}

bool PlayerTrackSource::IsAtStart() const
{
    const PlayerController* p = Player();
    // A missing player counts as standing at the start.
    return !p || p->State() == CharacterState::Idle;
}

bool PlayerTrackSource::IsLeavingTracks() const
{
    const PlayerController* p = Player();
    return p && (p->State() == CharacterState::Launched || p->State() == CharacterState::Finished);
}

Platform::Vector3 PlayerTrackSource::TrackPosition() const { return transform().position(); }

Platform::Vector3 PlayerTrackSource::TrackCourseForward() const
{
    const PlayerController* p = Player();
    return p ? p->CourseForward() : Platform::Vector3(0.0f, 0.0f, 1.0f);
}

int PlayerTrackSource::GetTrackContacts(std::span<TrackContact> contacts)
{
    PlayerController* p = Player();
    return p ? p->GetTrackContacts(contacts) : 0;
}

} // namespace Kestova
