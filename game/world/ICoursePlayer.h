#pragma once
// What the course objects of this library need from the player: they sit below the player in
// the library table, so the player implements this and the course reaches it here. "The player
// enters" a prop when the entering collider's own object carries an ICoursePlayer.
#include "platform/math/MathTypes.h"

namespace Platform {
class Collider;
}

namespace Kestova {

class IWaterVolume;

class ICoursePlayer {
public:
    virtual ~ICoursePlayer() = default;

    // The one live player, or none.
    static ICoursePlayer* Current() { return current; }
    // The player carried by a collider's own object, or none.
    static ICoursePlayer* On(const Platform::Collider& collider);

    virtual bool IsLaunched() const = 0;
    virtual Platform::Vector3 CoursePosition() const = 0;
    virtual Platform::Vector3 PreStepVelocity() const = 0;
    virtual bool CanFly() const = 0;
    virtual void AddSpeed(float amount) = 0;
    virtual void Fail() = 0;
    virtual void EnterWater(IWaterVolume& water) = 0;
    virtual void ApplyKnockback(float speedMultiplier) = 0;
    virtual void BreakThrough(float speedMultiplier) = 0;
    virtual void ReachFinish(Platform::Vector3 crossPoint) = 0;

protected:
    // The player sets itself when created and clears itself when destroyed.
    static void SetCurrent(ICoursePlayer* player) { current = player; }
    static void ClearCurrent(ICoursePlayer* player)
    {
        if (current == player)
            current = nullptr;
    }

private:
    static inline ICoursePlayer* current = nullptr;
};

} // namespace Kestova
