/*
 * Runs each platform module through its life: InitAsync as a routine brings up the service's
 * static instance, and Unload takes it down again. The second test goes further with the tween
 * module and checks that engine frames advance a tween until the unload.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/HapticService.h"
#include "platform/services/ObjectPoolService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "startup/AudioInitModule.h"
#include "startup/HapticInitModule.h"
#include "startup/PoolInitModule.h"
#include "startup/TweenInitModule.h"

using namespace Kestova;
using namespace Platform;

namespace {
// Adds nothing to Behaviour; it only gives the tests a component that can start routines.
struct Runner : Behaviour {};
} // namespace

TEST(PlatformModules, StartTheirServiceAndUnloadIt)
{
    struct Case {
        // A factory instead of a finished module, so that each module is built while its own
        // engine exists.
        std::function<std::unique_ptr<InitModule>()> make;
        const char* name;
        std::function<bool()> live;
    };
    const Case cases[] = {
        {[] { return std::make_unique<TweenInitModule>(); }, "Tween", [] { return TweenService::Instance() != nullptr; }},
        {[] { return std::make_unique<PoolInitModule>(); }, "Pool", [] { return ObjectPoolService::Instance() != nullptr; }},
        {[] { return std::make_unique<AudioInitModule>(); }, "Audio Controller", [] { return SoundService::Instance() != nullptr; }},
        {[] { return std::make_unique<HapticInitModule>(); }, "Haptic", [] { return HapticService::Instance() != nullptr; }},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto module = c.make();
        EXPECT_EQ(module->ModuleName(), c.name);
        auto* owner = GameObject::Create("startup");
        owner->AddComponent<Runner>()->StartRoutine(module->InitAsync(*owner));
        // No frame has been ticked, so the service must come up in the part of the routine that
        // StartRoutine runs at once.
        EXPECT_TRUE(c.live()) << c.name;
        module->Unload();
        EXPECT_FALSE(c.live()) << c.name;
    }
}

TEST(PlatformModules, TheTweenModuleStepsTweensEveryFrame)
{
    Engine engine;
    TweenInitModule module;
    auto* owner = GameObject::Create("startup");
    owner->AddComponent<Runner>()->StartRoutine(module.InitAsync(*owner));
    float value = 0.0f;
    TweenService::DoFloat(0.0f, 1.0f, 0.1f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    for (int i = 0; i < 3; ++i)
        engine.Tick(0.02);
    // Three frames of 0.02 s are 0.06 s of a 0.1 s linear tween, so the value is 0.6. The tween is
    // unfinished at the unload, so a service that kept stepping would move the value on.
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    module.Unload();
    engine.Tick(0.02); // no service, no step, no crash
    EXPECT_NEAR(value, 0.6f, 1e-4f);
}
