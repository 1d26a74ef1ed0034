#pragma once
// The engine system that owns the live-camera queue and steps cameras and brains once per frame
// after the late updates (priority 100, before rendering at 200). One per engine, created on
// first use.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace Platform {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public EngineSystem {
public:
    static constexpr int SystemPriority = 100;

    ~CameraSystem() override;

    // The current engine's system, made on first use; nullptr without an engine.
    static CameraSystem* ForCurrentEngine(bool create = true);

    int Priority() const override { return SystemPriority; }
    void LateFrameUpdate(float deltaTime, float unscaledDeltaTime) override;

    void Register(VirtualCamera& vcam);
    void Unregister(VirtualCamera& vcam);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);
    void MoveToTop(VirtualCamera& vcam);

    // Highest priority first; most recent activation first among equals.
    const std::vector<VirtualCamera*>& Queue() const { return queue; }
    VirtualCamera* TopCamera() const { return queue.empty() ? nullptr : queue.front(); }
    bool IsLive(const VirtualCamera& vcam) const;

private:
    void RefreshQueue();
    void Sort();

    std::vector<VirtualCamera*> queue;
    std::vector<CameraBrain*> brains;
    std::uint64_t nextStamp = 0;
    std::size_t standbyTurn = 0; // which standby camera updates this frame
};

} // namespace Platform
