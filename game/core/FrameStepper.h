#pragma once
// Short animations of the course and the player (a flash, a vanish) step here once a frame
// instead of each making a tween: the same timing as a tween begun at the same moment (it first
// steps in this frame's tween update when begun outside one, in the next frame's when begun
// inside one), scaled time, and no allocation per use. It runs in the frame-update slot right
// after the tween stepper, which the start-up adds before any game object joins.
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace Kestova {

class IFrameStepped {
public:
    // The frame's scaled time, as a tween would advance by.
    virtual void FrameStep(double scaledDeltaTime) = 0;

protected:
    ~IFrameStepped() = default;
};

class FrameStepper final : public Platform::EngineSystem {
public:
    // A handful of animations at a time: the list is not grown during a run.
    static constexpr std::size_t ReservedSlots = 32;

    // Makes the current engine's stepper, at load, so the first use in a run allocates nothing.
    static void Prepare();
    // Joins the current engine's stepper (made on first use); joining twice restarts the wait.
    static void Join(IFrameStepped& item);
    static void Leave(IFrameStepped& item);

    void FrameUpdate(float deltaTime, float unscaledDeltaTime) override;

private:
    struct Entry {
        IFrameStepped* item = nullptr;
        std::uint64_t heldFrame = 0; // joined inside this frame's tween update: waits a frame
        bool held = false;
    };
    static FrameStepper* Find();
    static FrameStepper* FindOrMake();
    bool Contains(const IFrameStepped* item) const;

    std::vector<Entry> entries;
    std::vector<IFrameStepped*> pass; // reused each frame: a step may end its own animation
};

} // namespace Kestova
