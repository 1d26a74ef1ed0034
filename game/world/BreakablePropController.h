#pragma once
// The soft breakables of the active chunks in 20 m cells along the course's Z axis. The level
// scene ticks it once per physics step while the player is launched; a tick tests the props of
// the player's cell and its two neighbours only.
#include <span>
#include <unordered_map>
#include <vector>

namespace Kestova {

class BreakablePropBehavior;
class ICoursePlayer;

class BreakablePropController {
public:
    static constexpr float CellSize = 20.0f;        // m
    static constexpr float CharacterRadius = 0.55f; // m

    static int CellOf(float z);
    static void Register(BreakablePropBehavior* prop);
    static void Unregister(BreakablePropBehavior* prop);
    // Makes the cells of a built course and room in them for its props, so registering them as
    // their chunks wake during a run allocates nothing.
    static void PrepareCells(std::span<BreakablePropBehavior* const> props);
    static void Tick(ICoursePlayer& player);
    static int RegisteredCount();

private:
    static std::unordered_map<int, std::vector<BreakablePropBehavior*>>& Cells();
};

} // namespace Kestova
