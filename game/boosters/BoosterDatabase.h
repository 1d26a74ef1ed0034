#pragma once
// Every booster of the game, in authored order.
#include <memory>
#include <string>
#include <vector>

namespace Kestova {

class Booster;

class BoosterDatabase {
public:
    std::string name; // the asset's name, for messages ("Boosters")
    std::vector<std::shared_ptr<Booster>> boosters;

    const std::vector<std::shared_ptr<Booster>>& Boosters() const { return boosters; }
    // The first booster with exactly this id; a warning and nullptr when there is none.
    Booster* GetBoosterById(const std::string& id) const;
};

} // namespace Kestova
