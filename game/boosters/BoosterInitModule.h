#pragma once
// The "Boosters" start-up module: makes the process-wide booster controller over the authored
// booster database.
#include <memory>
#include <string>

#include "startup/InitModule.h"

namespace Kestova {

class BoosterController;
class BoosterDatabase;

class BoosterInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Boosters", false, 0};
    static constexpr const char* Name = "Boosters";

    std::shared_ptr<BoosterDatabase> boosterDatabase;

    BoosterInitModule();
    ~BoosterInitModule() override;

    std::string ModuleName() const override { return Name; }
    // Finishes in one step.
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;
    BoosterController* Controller() const { return boosterController.get(); }

private:
    std::unique_ptr<BoosterController> boosterController;
};

} // namespace Kestova
