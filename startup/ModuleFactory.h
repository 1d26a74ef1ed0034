#pragma once
// Builds the authored module list from its content file: each slot names a module type and
// carries that module's settings; null is an empty slot. Module types are registered by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "startup/ProjectInitSettings.h"

namespace Platform {
class ContentPath;
}

namespace Kestova {

class ModuleFactory {
public:
    using Creator = std::function<std::shared_ptr<InitModule>(const nlohmann::json& settings, const Platform::ContentPath& at)>;

    using Check = std::function<void(const nlohmann::json& settings, const Platform::ContentPath& at)>;

    void Register(std::string type, Creator creator);
    // Runs before the type's creator on every slot of that type: bounds a layer above the module's
    // own library knows (it throws Platform::ContentError naming the field).
    void AddCheck(std::string type, Check check);
    bool Knows(const std::string& type) const { return creators.count(type) > 0; }

    // Throws Platform::ContentError naming the file and field on a bad file: among others an empty
    // list (nothing would start the game) and a module type listed twice (its controller would be
    // created twice over one saved state).
    std::shared_ptr<ProjectInitSettings> Load(const std::string& filePath, const std::string& displayName) const;
    std::shared_ptr<ProjectInitSettings> FromJson(const nlohmann::json& root, const Platform::ContentPath& at) const;

private:
    std::map<std::string, Creator> creators;
    std::map<std::string, std::vector<Check>> checks;
};

// The start-up's own modules: the platform services and "Screen Settings".
void RegisterStartupModules(ModuleFactory& factory);

} // namespace Kestova
