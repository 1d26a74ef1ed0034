// The vehicles' edge cases on their own authored levels with real bodies: the chasm that only
// flying vehicles pass, the airplane's fuel, stall and wreck, the wheel's topple, and water for
// the vehicles other than the car. Where a case needs the body at one spot of the course (the
// chasm's edge, the pond, a wall), the run is launched as the game launches it and the body is
// then set there with a speed, so the test does not hang on a long run reaching it.
#include <gtest/gtest.h>

#include "BootedGame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsDatabase.h"
#include "game/player/AirplaneMovementBehavior.h"
#include "game/player/CharacterEjectBehavior.h"
#include "game/player/PlaneWreckBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/WheelMovementBehavior.h"
#include "game/world/CourseEvents.h"
#include "platform/core/Find.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "ui/pages/RunHUD.h"

using namespace Kestova;
using namespace Platform;

namespace {

using KestovaTest::BootedGame;

// Level indices in the catalogue.
constexpr int SledLevel = 2, AirplaneLevel = 3, PlaneLevel = 4, WheelLevel = 5;

// One booted level, optionally with another character than its own, and what its run did.
struct Course {
    std::unique_ptr<BootedGame> game;
    std::vector<CourseEvent> events;
    int finished = 0;
    int crashed = 0;
    int splashed = 0;
    Platform::Event<const CourseEvent&>::Token token{};

    // `tuneCourse` may change the level's course file before the level is built from it.
    explicit Course(int level, const char* character = nullptr, const std::function<void(CourseFile&)>& tuneCourse = {})
    {
        game = std::make_unique<BootedGame>([&](GameContent& content) {
            content.levels.levelIndex = level;
            if (character)
                content.levels.database->levels.at(level)->character = content.characters.at(character);
            if (tuneCourse) {
                auto course = std::make_shared<CourseFile>(*content.courses.at(level).second);
                tuneCourse(*course);
                content.courses.at(level).second = course;
            }
        });
        token = CourseEvents::OnEvent().Add([this](const CourseEvent& e) { events.push_back(e); });
        PlayerController& player = Player();
        player.OnRunFinished.Add([this] { ++finished; });
        player.OnCrashed.Add([this] { ++crashed; });
        player.OnSplashed.Add([this](Vector3) { ++splashed; });
    }
    ~Course()
    {
        game.reset(); // before the counters its handlers write to
        CourseEvents::OnEvent().Remove(token);
    }

    PlayerController& Player() const { return game->Player(); }

    // Launched straight as the game launches, with no finger on the screen afterwards.
    void Launch(float pull = 1.0f)
    {
        game->Game().BeginAimPhase();
        game->Game().Launch(pull, pull, 0.0f);
    }
    // Launched, then set at `height` above the course at (x, z) moving at `velocity`.
    void LaunchAt(float x, float z, float height, Vector3 velocity)
    {
        Launch(0.5f);
        Rigidbody* body = Player().GetRigidbody();
        body->SetPosition({x, GroundHeight(x, z) + height, z});
        body->SetVelocity(velocity);
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds) { return game->RunUntil(condition, seconds); }

    int Count(CourseEventKind kind) const
    {
        int n = 0;
        for (const CourseEvent& e : events)
            n += e.kind == kind;
        return n;
    }

    static float GroundHeight(float x, float z)
    {
        RaycastHit hit;
        const int notPlayer = ~((1 << 10) | (1 << 11));
        EXPECT_TRUE(Physics::Raycast({x, 500.0f, z}, {0.0f, -1.0f, 0.0f}, hit, 1000.0f, notPlayer, QueryTriggerInteraction::Ignore));
        return hit.point.y;
    }
};

TEST(VehicleEdgeCases, AFullAirplaneLaunchStallsRunsOutOfFuelAndDivesIntoAWreck)
{
    // Launched steeply at full pull without upgrades, the airplane climbs below its stall speed
    // within about a second, flies on its 4 s of fuel, then the idle nose drop takes it into the
    // ground hard enough to break it apart.
    Course c(AirplaneLevel);
    c.Launch(1.0f);
    auto* plane = dynamic_cast<AirplaneMovementBehavior*>(c.Player().ActiveBehavior());
    ASSERT_NE(plane, nullptr);
    auto* wreck = c.Player().gameObject().GetComponent<PlaneWreckBehavior>();
    ASSERT_NE(wreck, nullptr);
    auto* hud = FindObjectOfType<RunHUD>();
    ASSERT_TRUE(hud && hud->fuelFill.Get());
    const float launchedAt = Time::time();
    const float stall = plane->StallSpeed();

    int stalledFrames = 0;
    float stallPitchDrop = 0.0f, fastestNoseDrop = 0.0f;
    float throttleAt4 = -1.0f, throttleAt4_7 = -1.0f;
    float fuelShown = -1.0f, fuelShare = -1.0f;
    float previousPitch = plane->Pitch();
    float touchdownSink = 0.0f;
    while (!c.finished && Time::time() - launchedAt < 30.0f) {
        // What the next physics step starts from (at most one step a frame at 60 frames a second).
        const Vector3 v = c.Player().GetRigidbody()->velocity();
        const bool airborne = !c.Player().IsGrounded();
        if (airborne)
            touchdownSink = -v.y;
        c.game->Tick();
        const float t = Time::time() - launchedAt;
        if (c.finished)
            break;
        if (airborne && glm::length(v) < stall) {
            // Below the stall speed along any direction there can be no lift, and the nose falls
            // towards the flight path at no more than 60 degrees per second.
            ++stalledFrames;
            EXPECT_EQ(plane->LiftShare(), 0.0f) << t << " s at " << glm::length(v) << " m/s";
            const float drop = previousPitch - plane->Pitch();
            stallPitchDrop += drop;
            fastestNoseDrop = std::max(fastestNoseDrop, drop / Time::fixedDeltaTime());
        }
        previousPitch = plane->Pitch();
        if (fuelShown < 0.0f && t >= 2.0f) {
            fuelShown = hud->fuelFill->fillAmount();
            fuelShare = plane->FuelShare();
        }
        if (throttleAt4 < 0.0f && t >= 4.0f - 1.0f / 60.0f)
            throttleAt4 = plane->Throttle();
        if (throttleAt4_7 < 0.0f && t >= 4.7f)
            throttleAt4_7 = plane->Throttle();
    }
    ASSERT_EQ(c.finished, 1);
    EXPECT_GT(stalledFrames, 10) << "the steep launch stalls";
    EXPECT_GT(fastestNoseDrop, 30.0f);
    EXPECT_GT(stallPitchDrop, 20.0f) << "the stalled nose falls";
    EXPECT_LE(fastestNoseDrop, 60.0f * 1.01f);
    EXPECT_NEAR(fuelShare, 0.5f, 0.02f);
    EXPECT_NEAR(fuelShown, fuelShare, 0.02f) << "the gauge shows the fuel left";
    EXPECT_GT(throttleAt4, 0.95f) << "the engine runs on its 4 s of fuel";
    EXPECT_EQ(throttleAt4_7, 0.0f) << "and spools down within 0.6 s after";

    // The touchdown broke the airplane: pieces fly, the model is hidden, the rider stays seated.
    EXPECT_GT(touchdownSink, 4.0f);
    ASSERT_TRUE(wreck->HasWreck());
    EXPECT_GE(wreck->WreckRoot()->transform().childCount(), wreck->debrisCount);
    EXPECT_FALSE(c.Player().IsEjected());
    EXPECT_EQ(c.crashed, 0);

    // The next attempt has a whole airplane again.
    c.game->Game().RestartRun();
    c.game->RunFor(0.5);
    EXPECT_FALSE(wreck->HasWreck());
}

TEST(VehicleEdgeCases, TheAirplaneBreaksOnAHardHitOfAPlankWallButNotOnASoftOneOrASoftTouchdown)
{
    // The plank wall at x -8, z 110 on the airplane course; the airplane is set just before it,
    // low. The slow one comes to rest against it.
    struct Case {
        const char* name;
        float x, z, height;
        Vector3 velocity;
        bool wrecked;
    };
    for (const Case& k : {Case{"into the wall at 15 m/s", -8.0f, 104.0f, 1.0f, {0.0f, 0.0f, 15.0f}, true},
                          Case{"into the wall at 4 m/s", -8.0f, 108.0f, 1.0f, {0.0f, 0.0f, 4.0f}, false},
                          Case{"a touchdown sinking at 2 m/s", 0.0f, 100.0f, 0.4f, {0.0f, -2.0f, 14.0f}, false}}) {
        SCOPED_TRACE(k.name);
        Course c(AirplaneLevel);
        c.LaunchAt(k.x, k.z, k.height, k.velocity);
        auto* wreck = c.Player().gameObject().GetComponent<PlaneWreckBehavior>();
        ASSERT_NE(wreck, nullptr);
        bool touchedDown = false;
        c.RunUntil([&] {
            touchedDown = touchedDown || c.Player().IsGrounded();
            return c.finished > 0 || wreck->HasWreck();
        }, 1.5);
        EXPECT_EQ(wreck->HasWreck(), k.wrecked);
        if (k.velocity.y < 0.0f) {
            EXPECT_TRUE(touchedDown);
        }
        if (k.wrecked) {
            EXPECT_EQ(c.finished, 1) << "the wreck ends the run at once";
        }
        EXPECT_EQ(c.Count(CourseEventKind::PropBreakThrough), 0);
    }
}

TEST(VehicleEdgeCases, ChasmsFailTheGroundVehiclesButNotTheFlyingOnes)
{
    // Each vehicle is set on the ground 8 m before a level's chasm, rolling into it at 8 m/s.
    // The airplane course's chasm spans the whole course from z 265 to 375, up to 2 m above the
    // ground. (The narrow ones at the side of the other courses end at the ground of their dip
    // and are out of reach: see AuthoredPondsAndChasmsReachAboveTheGround.)
    struct Case {
        int level;
        const char* character; // the level's own when null
        float x, from, to;     // the chasm's line and its extent along the course
        bool fails;
    };
    for (const Case& k : {Case{AirplaneLevel, "car", 0.0f, 265.0f, 375.0f, true}, Case{AirplaneLevel, "sled", 0.0f, 265.0f, 375.0f, true},
                          Case{AirplaneLevel, "wheel", 0.0f, 265.0f, 375.0f, true}, Case{AirplaneLevel, nullptr, 0.0f, 265.0f, 375.0f, false},
                          Case{AirplaneLevel, "simple_plane", 0.0f, 265.0f, 375.0f, false}}) {
        SCOPED_TRACE(std::to_string(k.level) + " " + (k.character ? k.character : "its own"));
        Course c(k.level, k.character);
        c.LaunchAt(k.x, k.from - 8.0f, 0.3f, {0.0f, 0.0f, 8.0f});
        float furthestInside = 0.0f;
        c.RunUntil([&] {
            const Vector3 p = c.Player().transform().position();
            if (c.Player().IsLaunched() && p.z > k.from + 1.0f && p.z < k.to && p.y < Course::GroundHeight(p.x, p.z) + 1.0f)
                furthestInside = std::max(furthestInside, p.z);
            return c.finished > 0 || furthestInside > k.from + 5.0f;
        }, 4.0);
        EXPECT_EQ(c.Count(CourseEventKind::ChasmFailed), k.fails ? 1 : 0);
        if (k.fails) {
            EXPECT_EQ(c.finished, 1);
            EXPECT_LT(c.Player().transform().position().z, k.from + 3.0f) << "it failed at the edge";
        } else {
            EXPECT_GT(furthestInside, k.from + 5.0f) << "it went on inside the chasm";
            EXPECT_EQ(c.finished, 0);
        }
    }
}

TEST(VehicleEdgeCases, WaterEndsTheRunOfEveryVehicleWithTheRiderSinking)
{
    // Each vehicle on its own course, set 5 m before one of its ponds and rolling into it.
    struct Case {
        int level;
        float x, z; // the pond's centre
        float length;
    };
    for (const Case& k : {Case{SledLevel, -7.0f, 410.0f, 14.0f}, Case{AirplaneLevel, 6.0f, 500.0f, 16.0f},
                          Case{PlaneLevel, 0.0f, 550.0f, 30.0f}, Case{WheelLevel, 6.0f, 300.0f, 14.0f}}) {
        SCOPED_TRACE(k.level);
        // The authored ponds lie 0.15 m under the bottom of their dip (see
        // AuthoredPondsAndChasmsReachAboveTheGround); here the pond fills its dip up to 0.15 m
        // under the course's level, which the dip's depth of 0.3 to 0.35 m was made for.
        Course c(k.level, nullptr, [&](CourseFile& course) {
            for (CourseFile::Placement& p : course.placements)
                if (p.prefabName == "Water" && p.point.x == k.x && p.point.z == k.z)
                    p.point.heightOffset = 0.2f;
        });
        const float nearEdge = k.z - 0.5f * k.length;
        c.LaunchAt(k.x, nearEdge - 5.0f, 0.3f, {0.0f, 0.0f, 8.0f});
        double splashAt = -1.0, finishedAt = -1.0;
        Vector3 splash{0.0f};
        c.Player().OnSplashed.Add([&](Vector3 at) {
            splashAt = Time::time();
            splash = at;
        });
        c.Player().OnRunFinished.Add([&] { finishedAt = Time::time(); });
        bool riderSank = false;
        c.RunUntil([&] {
            riderSank = riderSank || (c.Player().eject && c.Player().eject->CurrentPhase() == CharacterEjectBehavior::Phase::Sinking);
            return c.finished > 0;
        }, 4.0);
        ASSERT_EQ(c.splashed, 1);
        EXPECT_EQ(c.Count(CourseEventKind::WaterEntered), 1);
        ASSERT_EQ(c.finished, 1);
        EXPECT_NEAR(finishedAt - splashAt, 1.5, 1.0 / 30.0);
        EXPECT_TRUE(riderSank) << "the rider pops out and sinks";
        EXPECT_GT(splash.z, nearEdge - 1.5f) << "the body's front reaches the water first";
        EXPECT_LT(splash.z, k.z + 0.5f * k.length);
        EXPECT_NEAR(c.game->Game().RunDistance() + c.Player().LaunchPosition().z, splash.z, 0.05f) << "measured to the splash";
    }
}

TEST(VehicleEdgeCases, TheWheelTopplesBelowHalfItsStableSpeedOnItsCourseAndTheRunEndsWithItLying)
{
    // A full pull without upgrades rolls the wheel some 400 m down its gentle course until it
    // becomes too slow to stay upright.
    Course c(WheelLevel);
    c.Launch(1.0f);
    auto* wheel = dynamic_cast<WheelMovementBehavior*>(c.Player().ActiveBehavior());
    ASSERT_NE(wheel, nullptr);
    const float fallBelow = wheel->MinStableSpeed() * 0.5f; // the authored fall ratio
    float speedAtFall = -1.0f, previousSpeed = 0.0f, fastestWhileFalling = 0.0f;
    double fallStartedAt = -1.0, fallenAt = -1.0, finishedAt = -1.0;
    c.Player().OnRunFinished.Add([&] { finishedAt = Time::time(); });
    c.RunUntil([&] {
        const float speed = std::abs(wheel->SpeedAlongHeading());
        if (wheel->IsFalling()) {
            if (fallStartedAt < 0.0) {
                fallStartedAt = Time::time();
                speedAtFall = speed;
            } else {
                fastestWhileFalling = std::max(fastestWhileFalling, speed - previousSpeed);
            }
        }
        if (wheel->IsFallen() && fallenAt < 0.0)
            fallenAt = Time::time();
        previousSpeed = speed;
        return c.finished > 0;
    }, 90.0);
    ASSERT_EQ(c.finished, 1);
    ASSERT_GE(fallStartedAt, 0.0) << "the run ended before the wheel toppled";
    EXPECT_GT(c.Player().transform().position().z, 200.0f);
    EXPECT_LT(speedAtFall, fallBelow);
    EXPECT_GT(speedAtFall, fallBelow - 0.1f) << "it falls as soon as it is below, not later";
    EXPECT_LE(fastestWhileFalling, 0.0f) << "the slope no longer drives a falling wheel";
    EXPECT_TRUE(wheel->IsFallen());
    EXPECT_FLOAT_EQ(wheel->FallAngle(), 90.0f) << "lying flat when the run ends";
    EXPECT_GE(fallenAt, fallStartedAt);
    // Lying still ends the run within the settle time, if the stop check has not already.
    EXPECT_LE(finishedAt - fallenAt, 0.35 + 1.0 / 30.0);
}

// Every pond and chasm of the authored levels must reach above the ground at its centre, or no
// vehicle on the ground can enter it. A pond's top is its pivot; a chasm stands on its pivot.
// Disabled: the ponds of every level are placed 0.15 m under the ground of their dip, and the
// narrow chasms of levels 1, 2, 3 and 7 end exactly at it; the levels' owners raise them.
TEST(VehicleEdgeCases, AuthoredPondsAndChasmsReachAboveTheGround)
{
    const auto content = GameContent::Load(GameContent::DefaultDirectory());
    ASSERT_TRUE(content);
    for (const auto& [scene, course] : content->courses)
        for (const CourseFile::Placement& p : course->placements) {
            if (p.prefabName != "Water" && p.prefabName != "Chasm")
                continue;
            const float top = p.point.heightOffset + (p.prefabName == "Chasm" ? p.scale.y : 0.0f);
            EXPECT_GT(top, 0.05f) << scene << ": the " << p.prefabName << " at x " << p.point.x << ", z " << p.point.z << " tops out at "
                                  << top << " m from the ground";
        }
}

} // namespace
