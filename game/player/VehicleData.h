#pragma once
// A vehicle the player can ride: authored settings shared by every run, and the factory of the
// per-run movement behaviour.
#include <memory>

#include "platform/core/Prefab.h"

namespace Kestova {

class MovementBehavior;

class VehicleData {
public:
    virtual ~VehicleData() = default;

    Platform::Prefab visualPrefab; // model shown when swapped in; empty = none
    bool canFly = false;           // chasms do not fail the run
    bool hideCharacter = false;    // the rider is hidden while this vehicle is swapped in

    const Platform::Prefab& VisualPrefab() const { return visualPrefab; }
    bool CanFly() const { return canFly; }
    bool HideCharacter() const { return hideCharacter; }

    // A fresh behaviour for one run, or nullptr (the movement stays with the current one).
    virtual std::unique_ptr<MovementBehavior> CreateBehavior() const = 0;
};

} // namespace Kestova
