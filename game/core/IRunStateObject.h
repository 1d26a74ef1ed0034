#pragma once

namespace Kestova {

// A course object that changes during a run and must be put back before the next one.
class IRunStateObject {
public:
    virtual ~IRunStateObject() = default;
    virtual void ResetState() = 0;
};

} // namespace Kestova
