/*
 * Owns a tween service and an engine system that forwards both frame deltas to it. InitAsync
 * builds the pair and registers the system; Unload takes both down and also runs from the
 * destructor.
 */
#include "startup/TweenInitModule.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using namespace Platform;

struct TweenInitModule::Stepper : EngineSystem {
    TweenService* service = nullptr;
    void FrameUpdate(float dt, float unscaledDt) override { service->Update(dt, unscaledDt); }
};

TweenInitModule::TweenInitModule() = default;
TweenInitModule::~TweenInitModule() { Unload(); }

Routine TweenInitModule::InitAsync(GameObject&)
{
    // A repeated start drops the earlier pair first, so the old stepper is not left registered.
    Unload();
    service = std::make_unique<TweenService>();
    stepper = std::make_unique<Stepper>();
    stepper->service = service.get();
    if (Engine* engine = Engine::Current())
        engine->AddSystem(stepper.get());
    co_return;
}

void TweenInitModule::Unload()
{
    // The stepper leaves the engine before it is freed, and is freed before the service it points
    // to.
    if (stepper)
        if (Engine* engine = Engine::Current())
            engine->RemoveSystem(stepper.get());
    stepper.reset();
    service.reset();
}

} // namespace Kestova
