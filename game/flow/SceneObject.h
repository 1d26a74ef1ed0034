#pragma once
// How a level names its scene. Only the name (and path) are read at run time.
#include <string>

namespace Kestova {

struct SceneObject {
    std::string path;
    std::string name;
    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
};

} // namespace Kestova
