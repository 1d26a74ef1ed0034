/*
 * Keeps one shared map from cell number to the props listed there, so a tick looks through a few
 * short lists instead of the whole course. PrepareCells sizes the lists ahead, Register and
 * Unregister fill and empty them, and Tick bursts what the player touches. The lists do not own
 * the props.
 */
#include "game/world/BreakablePropController.h"

#include <algorithm>
#include <cmath>

#include "game/world/BreakablePropBehavior.h"
#include "game/world/ICoursePlayer.h"

namespace Kestova {

std::unordered_map<int, std::vector<BreakablePropBehavior*>>& BreakablePropController::Cells()
{
    static std::unordered_map<int, std::vector<BreakablePropBehavior*>> cells;
    return cells;
}

// Floor keeps the cells 20 m wide below zero too: z = -5 gives -1, where a plain cast would give
// 0.
int BreakablePropController::CellOf(float z) { return static_cast<int>(std::floor(z / CellSize)); }

void BreakablePropController::Register(BreakablePropBehavior* prop)
{
    if (!prop || prop->registeredCell)
        return;
    const int cell = CellOf(prop->CellPosition().z);
    Cells()[cell].push_back(prop);
    // Remembered so that Unregister finds the right list even if the prop has moved since; it also
    // makes a second Register a no-op.
    prop->registeredCell = cell;
}

void BreakablePropController::PrepareCells(std::span<BreakablePropBehavior* const> props)
{
    std::unordered_map<int, std::size_t> counts;
    for (BreakablePropBehavior* prop : props)
        if (prop)
            ++counts[CellOf(prop->CellPosition().z)];
    auto& cells = Cells();
    for (const auto& [cell, count] : counts) {
        std::vector<BreakablePropBehavior*>& list = cells[cell];
        list.reserve(list.size() + count);
    }
}

void BreakablePropController::Unregister(BreakablePropBehavior* prop)
{
    if (!prop || !prop->registeredCell)
        return;
    auto it = Cells().find(*prop->registeredCell);
    // An emptied list stays in the map with its capacity, ready for the next activation.
    if (it != Cells().end())
        std::erase(it->second, prop);
    prop->registeredCell.reset();
}

void BreakablePropController::Tick(ICoursePlayer& player)
{
    const Platform::Vector3 p = player.CoursePosition();
    const int c = CellOf(p.z);
    auto& cells = Cells();
    // Neighbours matter at the borders: a prop at z 19.8 lies in cell 0 while a player at 20.2 is
    // in cell 1.
    for (int cell = c - 1; cell <= c + 1; ++cell) {
        auto it = cells.find(cell);
        if (it == cells.end())
            continue;
        // By index: a burst may raise events whose listeners register or unregister props.
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            BreakablePropBehavior* prop = it->second[i];
            if (!prop->IsBurst() && prop->IsTouching(p, CharacterRadius))
                prop->Burst(player);
        }
    }
}

int BreakablePropController::RegisteredCount()
{
    int n = 0;
    for (const auto& [cell, list] : Cells())
        n += static_cast<int>(list.size());
    return n;
}

} // namespace Kestova
