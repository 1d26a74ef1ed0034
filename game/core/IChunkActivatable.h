#pragma once

namespace Kestova {

// A course object switched on and off with its stretch of the course.
class IChunkActivatable {
public:
    virtual ~IChunkActivatable() = default;
    virtual void OnChunkActivated() = 0;
    virtual void OnChunkDeactivated() = 0;
};

} // namespace Kestova
