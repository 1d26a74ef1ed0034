#pragma once
// The authored, ordered module list. Its order is the order of initialisation and of
// unloading; a slot may be empty.
#include <memory>
#include <vector>

#include "startup/InitModule.h"

namespace Platform {
class Behaviour;
}

namespace Kestova {

class ProjectInitSettings {
public:
    ProjectInitSettings() = default;
    explicit ProjectInitSettings(std::vector<std::shared_ptr<InitModule>> moduleList) : modules(std::move(moduleList)) {}

    const std::vector<std::shared_ptr<InitModule>>& Modules() const { return modules; }

    // Runs the modules strictly one after another, each module's routine on coroutineRunner.
    Platform::Routine InitAsync(Platform::GameObject& owner, Platform::Behaviour& coroutineRunner);
    void Unload();

    template <class T> T* GetModule() const
    {
        for (const auto& m : modules)
            if (auto* t = dynamic_cast<T*>(m.get()))
                return t;
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<InitModule>> modules;
};

} // namespace Kestova
