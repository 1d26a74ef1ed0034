#pragma once

namespace Platform {

// One sphere's change in a culling pass. Distances are band indices.
struct CullingGroupEvent {
    int index = 0;
    bool isVisible = false, wasVisible = false;
    int currentDistance = 0, previousDistance = 0;

    bool hasBecomeVisible() const { return isVisible && !wasVisible; }
    bool hasBecomeInvisible() const { return !isVisible && wasVisible; }
};

} // namespace Platform
