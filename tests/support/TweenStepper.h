#pragma once
// Steps a tween service in the engine's frame-update slot, as the start-up's tween module does.
#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenService.h"

namespace Platform::Testing {

struct TweenStepper : EngineSystem {
    TweenService* service = nullptr;
    void FrameUpdate(float dt, float unscaledDt) override { service->Update(dt, unscaledDt); }
};

} // namespace Platform::Testing
