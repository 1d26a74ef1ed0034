#pragma once

namespace Kestova {

// Components on the start-up object that must exist before any module runs.
class IPreInitializable {
public:
    virtual ~IPreInitializable() = default;
    virtual void PreInit() = 0;
};

} // namespace Kestova
