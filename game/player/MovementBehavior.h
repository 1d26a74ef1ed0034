#pragma once
// The per-run physics of one vehicle kind: a plain object created by the player from the vehicle
// data, stepped every physics step while launched and every frame for its visuals. It reaches
// the player only through the host interface.
#include <span>

#include "game/player/TrackContact.h"

namespace Platform {
struct Collision;
}

namespace Kestova {

class IVehicleHost;

class MovementBehavior {
public:
    virtual ~MovementBehavior() = default;

    virtual void OnEnter(IVehicleHost& /*character*/) {}
    // Only when a swap or revert replaces it during a run; a reset drops it without exiting.
    virtual void OnExit(IVehicleHost& /*character*/) {}
    virtual void TickMovement(IVehicleHost& character) = 0;
    virtual void TickVisual(IVehicleHost& /*character*/) {}
    virtual void OnCollision(IVehicleHost& /*character*/, const Platform::Collision& /*collision*/) {}
    // True: the camera follows the flat velocity instead of the body's forward.
    virtual bool CameraHeadingFromVelocity() const { return false; }
    virtual float CameraYawOffset() const { return 0.0f; } // degrees
    virtual bool HasFuel() const { return false; }
    virtual float FuelShare() const { return 0.0f; } // 0..1
    // Fills `contacts` with where track marks go (even while airborne, at the last ground point);
    // returns how many were written.
    virtual int GetTrackContacts(IVehicleHost& character, std::span<TrackContact> contacts);
};

} // namespace Kestova
