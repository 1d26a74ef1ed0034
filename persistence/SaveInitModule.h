#pragma once
// The "Save Controller" start-up module: attaches the SaveController to the start-up object and
// finishes only when the default save is loaded (or its 15 s cloud limit has passed), so every
// module after it in the list can read saved data.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "startup/InitModule.h"

namespace Kestova {

class SaveController;

class SaveInitModule : public InitModule {
public:
    static constexpr RegisterModuleAttribute Registration{"Save Controller", true, 900};

    float autoSaveDelay = 0.0f;            // s between automatic saves; 0 or less: no autosave
    std::string webGLPrefix = "gameName";  // browser-storage key prefix; no effect on local files
    std::vector<std::string> namedFiles;   // further files reconciled with the cloud at start

    ~SaveInitModule() override;
    std::string ModuleName() const override { return "Save Controller"; }
    Platform::Routine InitAsync(Platform::GameObject& owner) override;
    void Unload() override;

    SaveController* Controller() const { return controller.Get(); }

private:
    Platform::Ref<SaveController> controller;
};

} // namespace Kestova
