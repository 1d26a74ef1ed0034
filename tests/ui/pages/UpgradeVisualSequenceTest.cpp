/*
 * Checks the cinematic that presents a new look: zoom to the target, charge, burst with the swap
 * of the look, and return to the start screen. A test starts it through a purchase or by calling
 * Play, then steps time and inspects the fake target's scale and recorded looks. The looks are
 * swapped at about 1.2 s and the screen is back at about 2.3 s, and the moments chosen for
 * interruptions follow from these times. Whatever cuts the sequence short, no target may be left
 * enlarged and no callback may run twice.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "StartScreenFixture.h"

using namespace Kestova;
using namespace Platform;
using namespace StartScreenTest;

namespace {

struct Cinematic : StartScreenWorld {
    FakeVisualTarget* target = nullptr;
    // The builder does nothing, because the fake target records only the prefab's name.
    Prefab newLook{"Launcher Mk2", [](GameObject&) {}};

    void SetUp() override
    {
        StartScreenWorld::SetUp();
        target = FakeVisualTarget::Create(engine.get());
        CurrencyController::Set(CurrencyType::Coins, 1000);
    }
    bool Saw(const std::string& particle) const
    {
        const std::vector<std::string> names = Particles();
        return std::find(names.begin(), names.end(), particle) != names.end();
    }
    // Steps frame by frame until `done` holds; the unscaled seconds it took, or -1.
    template <class F> double Until(F done, double limit = 4.0)
    {
        const double start = engine->unscaledTime;
        // The condition is tested before each step, so one that already holds returns 0 without
        // moving time. After the limit the result is -1, which callers catch with ASSERT_GE
        // against 0.
        while (engine->unscaledTime - start < limit) {
            if (done())
                return engine->unscaledTime - start;
            Frames(1);
        }
        return -1.0;
    }
};

} // namespace

TEST_F(Cinematic, BoughtLookZoomsChargesBurstsAndReturnsAfterTwoPointThreeSeconds)
{
    // Stage 1 is the one the first purchase buys; a look on it turns the plain bounce into the
    // full cinematic.
    power->upgrades[1].visualPrefab = newLook;
    slots[0].slot->visualTarget = target;
    Start();
    // Taken after Start, whose 20 frames would otherwise count as part of the sequence.
    const double t0 = engine->unscaledTime;

    ASSERT_TRUE(slots[0].buy->Click());
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(UpgradeVisualSequence::IsSequenceRunning());
    EXPECT_EQ(slots[0].level->text(), "1") << "the slot redraws when the cinematic ends";

    Seconds(0.44);
    EXPECT_FLOAT_EQ(target->body->localScale().x, 2.0f) << "still zooming";
    EXPECT_TRUE(Particles().empty());

    // Now at 0.84 s: the charge has begun and the body grows, but the look must not change before
    // the burst.
    Seconds(0.4);
    EXPECT_TRUE(Saw(UpgradeVisualSequence::PointChargeParticle));
    EXPECT_GT(target->body->localScale().x, 2.0f);
    EXPECT_TRUE(target->visuals.empty());

    ASSERT_GE(Until([&] { return !target->visuals.empty(); }), 0.0);
    EXPECT_EQ(target->visuals, std::vector<std::string>{"Launcher Mk2"});
    // The tolerance of 0.05 s allows for two frames of 0.02 s.
    EXPECT_NEAR(target->visualTimes[0] - t0, 1.2, 0.05);
    EXPECT_TRUE(Saw(UpgradeVisualSequence::PointBurstParticle));
    EXPECT_EQ(Played("reward_sparkle"), 1);
    // The swap comes while the body is near its largest, so the burst and the change of look fall
    // together.
    EXPECT_NEAR(target->body->localScale().x, 2.0f * UpgradeVisualSequence::ChargeScaleMultiplier, 0.1f);
    EXPECT_FALSE(ScreenShown());

    ASSERT_GE(Until([&] { return ScreenShown(); }), 0.0);
    EXPECT_NEAR(engine->unscaledTime - t0, 2.3, 0.05);
    EXPECT_EQ(slots[0].level->text(), "2");
    EXPECT_NEAR(target->body->localScale().x, 2.0f, 1e-3f) << "bounced back to rest";
    EXPECT_FALSE(UpgradeVisualSequence::IsSequenceRunning());
}

TEST_F(Cinematic, WithoutEffectPointsTheFittedEffectsPlayOnce)
{
    target->fxPoints.clear();
    Start();
    UpgradeVisualSequence::Play(target, newLook, {});
    Seconds(2.5);
    const std::vector<std::string> names = Particles();
    // Comparing the whole list proves both the order and that each effect was played a single
    // time.
    EXPECT_EQ(names, (std::vector<std::string>{UpgradeVisualSequence::FittedChargeParticle,
                                               UpgradeVisualSequence::FittedBurstParticle}));
}

TEST_F(Cinematic, DestroyingTheTargetMidwayStillBringsTheStartScreenBack)
{
    Start();
    struct Case { double destroyAt; std::size_t looks; };
    // The three moments hit different phases: 0.2 s the zoom, 0.8 s the charge, and 1.5 s the time
    // after the swap, which is why only the last case has a recorded look.
    for (const Case c : {Case{0.2, 0}, Case{0.8, 0}, Case{1.5, 1}}) {
        SCOPED_TRACE(c.destroyAt);
        FakeVisualTarget* victim = FakeVisualTarget::Create(engine.get());
        int completed = 0;
        UpgradeVisualSequence::Play(victim, newLook, [&completed] { ++completed; });
        Seconds(c.destroyAt);
        // Read before Destroy, since the victim must not be touched afterwards.
        EXPECT_EQ(victim->visuals.size(), c.looks);
        Object::Destroy(&victim->gameObject());
        ASSERT_GE(Until([&] { return completed > 0; }), 0.0);
        EXPECT_TRUE(ScreenShown());
        // Runs on a little longer to catch a second completion.
        Seconds(0.5);
        EXPECT_EQ(completed, 1);
    }
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
}

TEST_F(Cinematic, ANewPlayCancelsTheRunningOneAndPutsItsTargetsBack)
{
    Start();
    int first = 0, second = 0;
    UpgradeVisualSequence::Play(target, newLook, [&first] { ++first; });
    Seconds(0.9); // mid-charge
    FakeVisualTarget* other = FakeVisualTarget::Create(engine.get());
    UpgradeVisualSequence::Play(other, newLook, [&second] { ++second; });
    // No frame has passed since the new Play, so the old target is put back at once and not by a
    // tween.
    EXPECT_FLOAT_EQ(target->body->localScale().x, 2.0f);
    Seconds(2.5);
    // A cancelled sequence drops its callback and never applies its look; only the second one
    // completes.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(target->visuals.empty());
    EXPECT_EQ(other->visuals.size(), 1u);
    EXPECT_TRUE(ScreenShown());
}

TEST_F(Cinematic, StartedDuringAMinorBounceTheTargetEndsAtItsRestScale)
{
    Start();
    UpgradeVisualSequence::PlayMinorBounce(target);
    Seconds(0.04);
    // Makes sure that the bounce is really under way; from a resting body the test would prove
    // nothing. The cinematic must return to 2, not to the scale it met here.
    ASSERT_GT(target->body->localScale().x, 2.01f);
    UpgradeVisualSequence::Play(target, newLook, {});
    Seconds(2.5);
    EXPECT_TRUE(ScreenShown());
    EXPECT_NEAR(target->body->localScale().x, 2.0f, 1e-3f);
}

TEST_F(Cinematic, DestroyingTheStartScreenMidwayEndsTheSequenceQuietly)
{
    Start();
    int completed = 0;
    UpgradeVisualSequence::Play(target, newLook, [&completed] { ++completed; });
    Seconds(0.8);
    // At 0.8 s the look has not been swapped yet. Unlike a lost target, a lost start screen leaves
    // nothing to return to, so the sequence ends without the swap and without its callback.
    Object::Destroy(&screen->gameObject());
    Seconds(3.0);
    EXPECT_FALSE(UpgradeVisualSequence::IsSequenceRunning());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(target->visuals.empty());
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
}
