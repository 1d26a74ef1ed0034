#pragma once
// The game's global settings.
#include <memory>

namespace Kestova {

struct LevelSetup;

struct GameData {
    float moneyPerDistance = 1.0f; // coins per metre before the income multiplier
    std::shared_ptr<LevelSetup> defaultLevelSetup;

    float MoneyPerDistance() const { return moneyPerDistance; }
    const LevelSetup* DefaultLevelSetup() const { return defaultLevelSetup.get(); }
    // Makes this the data in force.
    void Init() { Data = this; }

    static inline GameData* Data = nullptr;
};

} // namespace Kestova
