/*
 * Checks that a timed bonus runs for its duration, survives a restart and is not stretched by a
 * clock set back or a stored expiry too far ahead. The fixture puts a controller over the economy
 * world and makes the wall clock read a plain variable, so a test moves time by assigning to it.
 * Calls go through the controller's static functions, and the tests compare the answers with the
 * entries left in the save object. Expiry is noticed on a read, so a test has to query the
 * modifier after moving the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "economy/EconomyFixture.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/PreRunModifierDatabase.h"
#include "persistence/PreRunModifiersSave.h"
#include "persistence/SaveController.h"
#include "platform/io/UnixClock.h"

using namespace Kestova;
using Platform::LogType;
using Platform::UnixClock;

namespace {

// Has to stay a double: near 1.8e9 a float moves in steps of 128 seconds, while a double still
// holds the quarter second used below.
constexpr double T0 = 1'800'000'000.0; // 2027-01-15, Unix s

// No duration is set on the assets, so the 600 seconds the tests count on rest on a default
// outside this function.
std::shared_ptr<PreRunModifierDatabase> ModifierAssets()
{
    auto db = std::make_shared<PreRunModifierDatabase>();
    // The missing-asset warning quotes this name, and the last test compares that text in full.
    db->name = "content/data/PreRunModifiers.json";
    auto add = [&](UpgradeType type, float bonus) {
        auto m = std::make_shared<PreRunModifierData>();
        m->modifierType = type;
        m->bonusPercent = bonus;
        db->modifiers.push_back(m);
    };
    add(UpgradeType::LauncherPower, 25.0f);
    add(UpgradeType::IncomeMultiplier, 50.0f);
    return db; // no VehicleEfficiency modifier
}

// The economy's world (a save controller on a real directory, a wallet) with the modifier
// controller over it, on a wall clock the test sets.
struct PreRunModifiers : EconomyTest::EconomyWorld {
    double now = T0;
    std::unique_ptr<PreRunModifierController> controller;
    // Keeps repeats, so a modifier that is reported twice shows up as two elements.
    std::vector<UpgradeType> expired;

    void SetUp() override
    {
        // Installed before the world is built, so whatever reads the time during set-up already
        // sees T0.
        UnixClock::SetSource([this] { return now; });
        EconomyWorld::SetUp();
        controller = std::make_unique<PreRunModifierController>(ModifierAssets());
        PreRunModifierController::OnExpired().Add([this](UpgradeType t) { expired.push_back(t); }, this);
    }
    void TearDown() override
    {
        // The event is reached statically and outlives the fixture, while the handler captures
        // this; left registered, it would push into a destroyed vector.
        PreRunModifierController::OnExpired().RemoveAll(this);
        controller.reset();
        EconomyWorld::TearDown();
        // Comes last because the source reads a member of this fixture: teardown above can still
        // ask for the time, and no later test calls into a dead object.
        UnixClock::ResetSource();
    }
    // A new process: the controller is built again over what the save file holds.
    void RestartProcess()
    {
        // The old controller must go first. Assigning a new one over it would construct the second
        // while the first is still registered, and such a controller does not become live.
        controller.reset();
        Restart();
        controller = std::make_unique<PreRunModifierController>(ModifierAssets());
    }
    // Looked up again on each call, so no reference to a save object is carried across a restart.
    PreRunModifiersSave& Stored() { return *SaveController::GetSaveObject<PreRunModifiersSave>(PreRunModifierController::SAVE_KEY); }
    static float Remaining() { return PreRunModifierController::GetRemainingTime(UpgradeType::LauncherPower); }
};

TEST_F(PreRunModifiers, AnActivatedModifierRaisesItsMultiplierForItsDurationAndEndsExactlyThen)
{
    PreRunModifierController::Activate(UpgradeType::LauncherPower);
    ASSERT_EQ(Stored().entries.size(), 1u);
    EXPECT_EQ(Stored().entries[0].ExpiresAt, T0 + 600.0);
    EXPECT_FLOAT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::LauncherPower), 25.0f);
    EXPECT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::IncomeMultiplier), 0.0f) << "another line is untouched";

    // A quarter second is exact in binary, so (T0 + 600) - (T0 + 599.75) gives 0.25 with no
    // rounding.
    now = T0 + 599.75;
    EXPECT_FLOAT_EQ(Remaining(), 0.25f);
    EXPECT_TRUE(PreRunModifierController::IsActive(UpgradeType::LauncherPower));
    EXPECT_TRUE(expired.empty());

    // The end itself counts as expired: zero seconds left is inactive. Three reads follow, yet the
    // event list must hold one element.
    now = T0 + 600.0;
    EXPECT_EQ(Remaining(), 0.0f);
    EXPECT_FALSE(PreRunModifierController::IsActive(UpgradeType::LauncherPower));
    EXPECT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::LauncherPower), 0.0f);
    EXPECT_TRUE(Stored().entries.empty()) << "the entry leaves the save the first time it is read after its end";
    EXPECT_EQ(expired, std::vector<UpgradeType>{UpgradeType::LauncherPower}) << "expired once, not at every read";
}

TEST_F(PreRunModifiers, ActivatingAnActiveModifierRestartsItsDurationAndWritesAtOnce)
{
    PreRunModifierController::Activate(UpgradeType::IncomeMultiplier);
    // 200 seconds are left here; adding a duration to them would give 800, a restart gives 600.
    now = T0 + 400.0;
    PreRunModifierController::Activate(UpgradeType::IncomeMultiplier);
    EXPECT_FLOAT_EQ(PreRunModifierController::GetRemainingTime(UpgradeType::IncomeMultiplier), 600.0f) << "restarted, not 800";
    ASSERT_EQ(Stored().entries.size(), 1u) << "one entry per type";
    // Written at once: a process that dies now (no quit save) still has it.
    saves->Manager().WaitForWrites();
    controller.reset();
    Restart();
    controller = std::make_unique<PreRunModifierController>(ModifierAssets());
    EXPECT_FLOAT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::IncomeMultiplier), 50.0f);
}

// The wall clock belongs to the player. Winding it back must not buy time: within a process, and
// across a restart (the save remembers the latest time it saw), the modifier keeps what it had
// left. Forward past the end expires it; an expiry beyond a whole duration is cut to one.
TEST_F(PreRunModifiers, AClockSetBackNeverExtendsAModifier)
{
    PreRunModifierController::Activate(UpgradeType::LauncherPower);
    now = T0 + 100.0;
    // This read also shows the controller the time T0 + 100, the point from which the step back is
    // measured.
    EXPECT_FLOAT_EQ(Remaining(), 500.0f);
    // The clock now reads T0 - 3500, so an expiry left at T0 + 600 would be 4100 seconds away.
    now = T0 + 100.0 - 3600.0; // back an hour
    EXPECT_FLOAT_EQ(Remaining(), 500.0f) << "not 600, and not 4100";
    EXPECT_EQ(Stored().entries[0].ExpiresAt, now + 500.0) << "the expiry now counts on the new clock";
    now += 10.0;
    EXPECT_FLOAT_EQ(Remaining(), 490.0f);

    // Back again while the game is closed: the next process finds the time left at the last save.
    RestartProcess();
    // With the stored expiry taken as it is, 490 + 7200 = 7690 seconds would be left.
    now -= 7200.0;
    EXPECT_FLOAT_EQ(Remaining(), 490.0f);

    now += 490.0;
    EXPECT_FALSE(PreRunModifierController::IsActive(UpgradeType::LauncherPower));
}

TEST_F(PreRunModifiers, StoredExpiriesAreTrustedOnlyAsFarAsTheyMakeSense)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN fails ordered comparisons, so a plain "expiry has passed" check would keep that row's
    // entry; it has to be dropped all the same.
    const struct {
        const char* what;
        UpgradeType type;
        double expiresAt;
        float remaining; // after the first read
        bool kept;
    } cases[] = {
        {"far in the future: one duration from now", UpgradeType::LauncherPower, T0 + 1.0e9, 600.0f, true},
        {"an infinity: one duration", UpgradeType::LauncherPower, inf, 600.0f, true},
        {"not a number: gone", UpgradeType::LauncherPower, std::numeric_limits<double>::quiet_NaN(), 0.0f, false},
        {"in the past (clock forward): gone", UpgradeType::LauncherPower, T0 - 1.0, 0.0f, false},
        {"no asset for the type: never clamped", UpgradeType::VehicleEfficiency, T0 + 1.0e6, 1.0e6f, true},
    };
    for (const auto& c : cases) {
        // Replaces the whole list, so no row sees what the one before it left. The clock stays at
        // T0 throughout.
        Stored().entries = {{static_cast<std::int32_t>(c.type), c.expiresAt}};
        EXPECT_FLOAT_EQ(PreRunModifierController::GetRemainingTime(c.type), c.remaining) << c.what;
        EXPECT_EQ(Stored().entries.size(), c.kept ? 1u : 0u) << c.what;
        // The row without an asset is left out because its expiry stays at T0 + 1.0e6.
        if (c.kept && c.type == UpgradeType::LauncherPower) {
            EXPECT_EQ(Stored().entries[0].ExpiresAt, T0 + 600.0) << c.what;
        }
    }
    // The last row's entry is still running here, so time left alone does not give a bonus.
    EXPECT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::VehicleEfficiency), 0.0f) << "no asset, no bonus";
}

TEST_F(PreRunModifiers, MissingControllerOrAssetIsReportedAndChangesNothing)
{
    PreRunModifierController::Activate(UpgradeType::VehicleEfficiency);
    EXPECT_TRUE(engineLog.Contains(LogType::Warning,
                                   "[Pre Run Modifiers]: No modifier of type VehicleEfficiency in content/data/PreRunModifiers.json."));
    EXPECT_TRUE(Stored().entries.empty());

    PreRunModifierController second(ModifierAssets());
    EXPECT_FALSE(second.IsLive());
    EXPECT_TRUE(engineLog.Contains(LogType::Warning, "[PreRunModifierController]: Already initialized."));

    // Started just before the controller goes, so the zeros below come from its absence and not
    // from an expired modifier. The second controller is still in scope and does not take over.
    PreRunModifierController::Activate(UpgradeType::LauncherPower);
    controller.reset();
    EXPECT_EQ(PreRunModifierController::GetRemainingTime(UpgradeType::LauncherPower), 0.0f);
    EXPECT_EQ(PreRunModifierController::GetBonusPercent(UpgradeType::LauncherPower), 0.0f);
    EXPECT_EQ(PreRunModifierController::GetModifier(UpgradeType::LauncherPower), nullptr);
    PreRunModifierController::Activate(UpgradeType::LauncherPower);
    EXPECT_TRUE(engineLog.Contains(
        LogType::Error, "[PreRunModifierController]: Not initialized. Add PreRunModifierInitModule to the ProjectInitSettings modules list."));
}

} // namespace
