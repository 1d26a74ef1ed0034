/*
 * Runs the module's start-up routine on a fresh engine for each case, then reads back the frame
 * rate and sleep timeout it left behind.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "startup/ScreenInitModule.h"

using namespace Kestova;
using namespace Platform;

namespace {
// Needed because a routine is started on a behaviour; it adds nothing of its own.
struct Runner : Behaviour {};
} // namespace

TEST(ScreenInitModule, FrameRateFollowsTheDisplayOnlyWhenAskedAndKnown)
{
    struct Case {
        bool automatic;
        RefreshRate display;
        AllowedFrameRates fallback;
        int expected;
    };
    // 60000/1001 is 59.94 and gives 60. A zero numerator or denominator means an unknown display,
    // so the fallback is used: {120, 0} gives 30.
    const Case cases[] = {
        {true, {60000, 1001}, AllowedFrameRates::Rate30, 60},
        {true, {0, 0}, AllowedFrameRates::Rate90, 90},
        {true, {120, 0}, AllowedFrameRates::Rate30, 30},
        {true, {144, 1}, AllowedFrameRates::Rate60, 144},
        {true, {61, 2}, AllowedFrameRates::Rate60, 30}, // 30.5 rounds to even
        {false, {120, 1}, AllowedFrameRates::Rate60, 60},
    };
    for (const Case& c : cases) {
        Engine engine;
        Display::SetRefreshRate(c.display);
        ScreenInitModule module;
        module.setFrameRateAutomatically = c.automatic;
        module.defaultFrameRate = c.fallback;
        auto* owner = GameObject::Create("startup");
        owner->AddComponent<Runner>()->StartRoutine(module.InitAsync(*owner));
        // No frame has been ticked, so the routine must set the rate before it first waits.
        EXPECT_EQ(Application::targetFrameRate(), c.expected) << c.display.numerator << "/" << c.display.denominator;
    }
}

TEST(ScreenInitModule, DefaultsNeverSleepAndTarget60)
{
    Engine engine;
    ScreenInitModule module;
    auto* owner = GameObject::Create("startup");
    owner->AddComponent<Runner>()->StartRoutine(module.InitAsync(*owner));
    EXPECT_EQ(Display::sleepTimeout(), -1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(module.ModuleName(), "Screen Settings");
}
