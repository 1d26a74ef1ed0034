#pragma once
#include <string>

namespace Kestova {

// A scene object that keeps saved state per level.
class ISceneSaveObject {
public:
    virtual ~ISceneSaveObject() = default;
    virtual void InitSave(const std::string& levelId) = 0;
};

} // namespace Kestova
