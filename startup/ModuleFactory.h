#pragma once
// Builds the authored module list from its content file: each slot names a module type and
// carries that module's settings; null is an empty slot. Module types are registered by name.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "startup/ProjectInitSettings.h"

namespace Platform {
class ContentPath;
}

namespace Kestova {

class ModuleFactory {
public:
    using Creator = std::function<std::shared_ptr<InitModule>(const nlohmann::json& settings, const Platform::ContentPath& at)>;

    void Register(std::string type, Creator creator);
    bool Knows(const std::string& type) const { return creators.count(type) > 0; }

    // Throws Platform::ContentError naming the file and field on a bad file.
    std::shared_ptr<ProjectInitSettings> Load(const std::string& filePath, const std::string& displayName) const;
    std::shared_ptr<ProjectInitSettings> FromJson(const nlohmann::json& root, const Platform::ContentPath& at) const;

private:
    std::map<std::string, Creator> creators;
};

// The start-up's own modules: the platform services and "Screen Settings".
void RegisterStartupModules(ModuleFactory& factory);

} // namespace Kestova
