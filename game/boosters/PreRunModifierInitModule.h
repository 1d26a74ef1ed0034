#pragma once
// The "PreRunModifiers" start-up module: creates the modifier controller from the authored
// database. It reads the saved expiries, so it stands after "Save Controller" in the module list.
#include <memory>
#include <string>

#include "startup/InitModule.h"

namespace Kestova {

class PreRunModifierController;
struct PreRunModifierDatabase;

class PreRunModifierInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"PreRunModifiers", false, 0};

    std::shared_ptr<PreRunModifierDatabase> modifierDatabase;

    PreRunModifierInitModule();
    ~PreRunModifierInitModule() override;
    std::string ModuleName() const override { return "PreRunModifiers"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

private:
    std::unique_ptr<PreRunModifierController> modifierController;
};

} // namespace Kestova
