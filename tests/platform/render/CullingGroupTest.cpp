/*
 * Bounding spheres are sorted into distance bands and tested against a camera's view once per
 * engine tick, and differences from the previous pass are sent to a callback. The fixture records
 * those events, while Bands and Visible read the stored state between passes. Changes to spheres,
 * distances or the camera therefore show after the next tick. The later tests cover the order
 * within a frame, the lifetimes of group, camera, reference transform and engine, and refused
 * input.
 */
#include "platform/render/CullingGroup.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace Platform;

constexpr double Frame = 1.0 / 60.0;

// A camera at the origin looking along +Z; distances measured from the origin.
struct CullingScene : ::testing::Test {
    // The engine member is already constructed when this body runs, so the camera and group are
    // made under it and the group attaches to it.
    CullingScene()
    {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        group = std::make_unique<CullingGroup>();
        group->targetCamera = camera;
        group->onStateChanged = [this](const CullingGroupEvent& e) { events.push_back(e); };
    }
    std::vector<int> Bands() const
    {
        std::vector<int> out;
        for (int i = 0; i < group->BoundingSphereCount(); ++i)
            out.push_back(group->GetDistance(i));
        return out;
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> out;
        for (int i = 0; i < group->BoundingSphereCount(); ++i)
            out.push_back(group->IsVisible(i));
        return out;
    }

    // Declared before the group, so by default the group is destroyed first. It is held by pointer
    // so that a test can end the engine early or start a second one.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Camera* camera = nullptr;
    std::unique_ptr<CullingGroup> group;
    std::vector<CullingGroupEvent> events;
};

TEST_F(CullingScene, BandsUseTheNearestSurfacePointAndTheFarBandIsHidden)
{
    // Two distances make three bands: up to 10, up to 20, and beyond. The band follows from centre
    // distance minus radius, so the sphere at 21 with radius 2 counts as 19 and falls in band 1.
    group->SetBoundingDistances({10, 20});
    group->SetBoundingSpheres({
        {{0, 0, 5}, 1},   // 4 away
        {{0, 0, 12}, 1},  // 11 away
        {{0, 0, 21}, 2},  // centre past 20, surface at 19: the nearer band
        {{0, 0, 11}, 1},  // exactly on the first boundary: still band 0
        {{0, 0, 30}, 1},  // beyond the last distance
        {{0, 0, 0}, 5},   // around the reference point
        {{0, 0, -5}, 1},  // behind the camera
    });
    engine->Tick(Frame);
    EXPECT_EQ(Bands(), (std::vector<int>{0, 1, 1, 0, 2, 0, 0}));
    // Sphere 4 is straight ahead and hidden by distance alone; sphere 6 is near and hidden by the
    // view alone.
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true, false, true, false}));

    // +infinity as the last distance keeps far spheres visible.
    group->SetBoundingDistances({10, 20, std::numeric_limits<float>::infinity()});
    // Sphere 4 is 29 away and keeps band 2, but that band now has an upper end and is no longer
    // the hidden one beyond the last distance.
    engine->Tick(Frame);
    EXPECT_EQ(group->GetDistance(4), 2);
    EXPECT_TRUE(group->IsVisible(4));

    int indices[8];
    // With sphere 4 visible again, only the one behind the camera is left for the invisible query.
    const int n = group->QueryIndices(false, indices);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(indices[0], 6);
    // The overloads select by visibility, by band, or by both. Band 1 holds spheres 1 and 2;
    // visible in band 0 are 0, 3 and 5, while 6 is in that band but not visible.
    EXPECT_EQ(group->QueryIndices(1, indices), 2);
    EXPECT_EQ(group->QueryIndices(true, 0, indices), 3);
}

TEST_F(CullingScene, FirstPassReportsChangesFromInvisibleBandZero)
{
    group->SetBoundingDistances({10});
    group->SetBoundingSpheres({
        {{0, 0, 5}, 1},   // visible, band 0
        {{0, 0, -5}, 1},  // invisible, band 0: same as the initial state
        {{0, 0, -50}, 1}, // invisible, band 1
    });
    // Before any pass: invisible, band 0.
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Bands(), (std::vector<int>{0, 0, 0}));
    engine->Tick(Frame);
    // Three spheres give two events: sphere 1 is evaluated, but its result equals the state it
    // started with.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].index, 0);
    EXPECT_TRUE(events[0].hasBecomeVisible());
    EXPECT_EQ(events[0].previousDistance, 0);
    // This sphere is 49 away and never becomes visible; the band change from 0 to 1 is enough for
    // an event.
    EXPECT_EQ(events[1].index, 2);
    EXPECT_FALSE(events[1].isVisible);
    EXPECT_FALSE(events[1].wasVisible);
    EXPECT_EQ(events[1].previousDistance, 0);
    EXPECT_EQ(events[1].currentDistance, 1);
}

TEST_F(CullingScene, CallbackRunsOnlyForSpheresThatChanged)
{
    group->SetBoundingDistances({10, 20});
    group->SetBoundingSpheres({{{0, 0, 5}, 1}, {{0, 0, 8}, 1}});
    engine->Tick(Frame);
    // The first pass reports both spheres as they become visible; those events must not count for
    // the still frame.
    events.clear();
    engine->Tick(Frame);
    EXPECT_TRUE(events.empty()) << "nothing moved";

    // The steps build on one another: each expected previous value is the state left by the step
    // before. A band of -1 marks a step that must give no event, and its other expected values are
    // not read.
    struct Step {
        const char* what;
        BoundingSphere sphere1;
        bool visible, wasVisible;
        int band, previousBand;
    } steps[] = {
        {"moves into band 1", {{0, 0, 15}, 1}, true, true, 1, 0},
        {"moves within band 1", {{0, 0, 16}, 1}, false, false, -1, -1},
        {"goes behind the camera", {{0, 0, -16}, 1}, false, true, 1, 1},
        {"goes beyond the last band", {{0, 0, 40}, 1}, false, false, 2, 1},
        {"comes back near", {{0, 0, 3}, 1}, true, false, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        events.clear();
        // Writes straight into the group's own storage without calling a setter; the next pass
        // must still notice it.
        group->BoundingSpheres()[1] = s.sphere1;
        engine->Tick(Frame);
        if (s.band < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].index, 1);
        EXPECT_EQ(events[0].isVisible, s.visible);
        EXPECT_EQ(events[0].wasVisible, s.wasVisible);
        EXPECT_EQ(events[0].currentDistance, s.band);
        EXPECT_EQ(events[0].previousDistance, s.previousBand);
    }

    // Turning the camera away changes visibility only.
    events.clear();
    // The reference point is separate from the camera's rotation, so both spheres lose visibility
    // while their bands stay.
    camera->transform().SetRotation(QuaternionMath::Euler(0, 180, 0));
    engine->Tick(Frame);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].hasBecomeInvisible());
    EXPECT_EQ(events[0].currentDistance, events[0].previousDistance);
}

// Moves its sphere into view in the late update, and the camera in a system of the camera slot.
struct LateMover : Behaviour {
    CullingGroup* group = nullptr;
    // Runs in each frame's late update and puts sphere 0 in front of the camera, wherever it was
    // before.
    void LateUpdate() override { group->SetBoundingSphere(0, {{0, 0, 5}, 1}); }
};
struct CameraSlot : EngineSystem {
    Camera* camera = nullptr;
    bool turn = false;
    void LateFrameUpdate(float, float) override
    {
        if (turn)
            camera->transform().SetRotation(QuaternionMath::Euler(0, 180, 0));
    }
    // The culling pass has to come after systems of this priority, or the turn made here would
    // count one frame late.
    int Priority() const override { return 100; }
};

TEST_F(CullingScene, EvaluatedAfterLateUpdatesAndCamerasWithTheWholePassDone)
{
    // Sphere 0 starts behind the camera. It can only be seen in the first frame if the late update
    // has moved it before the pass.
    group->SetBoundingSpheres({{{0, 0, -5}, 1}, {{0, 0, 6}, 1}});
    GameObject::Create("Mover")->AddComponent<LateMover>()->group = group.get();
    CameraSlot slot;
    slot.camera = camera;
    engine->AddSystem(&slot);
    // Inside the callback, the other sphere already has this pass's result.
    std::vector<bool> otherSeen;
    // With two spheres, 1 - index is the other one. If results were stored one by one between
    // callbacks, the first call would still see sphere 1 as invisible and record false.
    group->onStateChanged = [&](const CullingGroupEvent& e) { otherSeen.push_back(group->IsVisible(1 - e.index)); };
    engine->Tick(Frame);
    EXPECT_TRUE(group->IsVisible(0)) << "the late update's move counts this frame";
    EXPECT_EQ(otherSeen, (std::vector<bool>{true, true}));

    slot.turn = true;
    engine->Tick(Frame);
    EXPECT_FALSE(group->IsVisible(0)) << "the camera system's move counts this frame";
    // The slot is a local variable and the engine belongs to the fixture, so it must be taken out
    // before it goes out of scope.
    engine->RemoveSystem(&slot);
}

TEST_F(CullingScene, ReferenceTransformIsFollowedAndForgottenSafely)
{
    group->SetBoundingDistances({10});
    group->SetBoundingSpheres({{{0, 0, 30}, 1}});
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 0, 25});
    // The car at 25 is 4 from the sphere's surface, band 0. At the origin it is 29 away, band 1,
    // and at 28 it is 1 away, band 0 again.
    group->SetDistanceReferencePoint(&car->transform());
    engine->Tick(Frame);
    EXPECT_EQ(group->GetDistance(0), 0);
    car->transform().SetPosition({0, 0, 0});
    engine->Tick(Frame);
    EXPECT_EQ(group->GetDistance(0), 1);
    car->transform().SetPosition({0, 0, 28});
    Object::Destroy(car);
    engine->Tick(Frame); // still there this frame
    EXPECT_EQ(group->GetDistance(0), 0);
    engine->Tick(Frame); // gone: its last position stays the reference
    // Band 0 proves that 28 was kept: falling back to the origin would put the sphere 29 away, in
    // band 1.
    EXPECT_EQ(group->GetDistance(0), 0);
    group->SetDistanceReferencePoint(Vector3(0, 0, -100));
    engine->Tick(Frame);
    EXPECT_EQ(group->GetDistance(0), 1);
}

TEST_F(CullingScene, DestroyedOrMissingCameraSeesNothing)
{
    group->SetBoundingSpheres({{{0, 0, 5}, 1}});
    engine->Tick(Frame);
    EXPECT_TRUE(group->IsVisible(0));
    // Immediate destruction clears the group's camera pointer at once, before any tick. The next
    // pass then reports the sphere as having become invisible.
    Object::DestroyImmediate(&camera->gameObject());
    EXPECT_EQ(group->targetCamera, nullptr);
    events.clear();
    engine->Tick(Frame);
    EXPECT_FALSE(group->IsVisible(0));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].hasBecomeInvisible());
}

TEST_F(CullingScene, GroupAndEngineMayEndInEitherOrder)
{
    group->SetBoundingSpheres({{{0, 0, 5}, 1}});
    engine->Tick(Frame);
    ASSERT_TRUE(group->IsAttached());
    EXPECT_EQ(RenderSystem::Current()->CullingGroupCount(), 1);

    // A group deleted from its own callback, while another group is still to be evaluated.
    auto doomed = std::make_unique<CullingGroup>();
    doomed->targetCamera = camera;
    // Both spheres become visible in the same pass, so two events are due when the first callback
    // deletes the group. The second must not be delivered, hence one call.
    doomed->SetBoundingSpheres({{{0, 0, 5}, 1}, {{0, 0, 6}, 1}});
    int calls = 0;
    doomed->onStateChanged = [&](const CullingGroupEvent&) {
        // The count comes before the reset because the reset destroys the group that holds this
        // callback.
        ++calls;
        doomed.reset();
    };
    engine->Tick(Frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doomed, nullptr);

    // The engine goes first: the group stays usable, just no longer evaluated.
    engine.reset();
    EXPECT_FALSE(group->IsAttached());
    // The result of the last pass stays readable after the engine has gone.
    EXPECT_TRUE(group->IsVisible(0));
    group->SetBoundingSpheres({{{0, 0, 9}, 1}});
    group->Dispose();
    // A second Dispose must do nothing.
    group->Dispose();
    EXPECT_TRUE(group->IsDisposed());

    // A group made later belongs to the next engine; ending the group first is fine too.
    engine = std::make_unique<Engine>();
    auto next = std::make_unique<CullingGroup>();
    EXPECT_TRUE(next->IsAttached());
    next->SetBoundingSpheres({{{0, 0, 5}, 1}});
    engine->Tick(Frame);
    EXPECT_FALSE(next->IsVisible(0)); // no target camera
    next.reset();
    // One more tick shows that the engine no longer reaches for the group that has just ended.
    engine->Tick(Frame);
}

TEST_F(CullingScene, MisuseIsRefusedWithAMessage)
{
    group->SetBoundingDistances({10, 20});
    group->SetBoundingSpheres({{{0, 0, 15}, 1}, {{0, 0, 5}, 1}});
    LogCapture log;
    // The pair is refused as a whole. The proof comes after the tick below: sphere 0 is 14 away
    // and gets band 1 under the old 10 and 20, where a first boundary of 20 would give band 0.
    group->SetBoundingDistances({20, 10});
    EXPECT_TRUE(log.Contains(LogType::Error, "CullingGroup: bounding distances must be positive and increasing (distance 1 is not); the old distances are kept."));
    group->SetBoundingSphereCount(5);
    EXPECT_TRUE(log.Contains(LogType::Error, "CullingGroup: bounding sphere count 5 is outside the 2 spheres set; using 2."));
    // An index out of range gives false as well as the error.
    EXPECT_FALSE(group->IsVisible(2));
    EXPECT_TRUE(log.Contains(LogType::Error, "CullingGroup::IsVisible: index 2 is out of range (2 spheres)."));
    engine->Tick(Frame);
    EXPECT_EQ(group->GetDistance(0), 1);

    // Only the used spheres are evaluated; dropped ones return to the initial state.
    group->SetBoundingSphereCount(1);
    engine->Tick(Frame);
    EXPECT_FALSE(group->IsVisible(1));
    EXPECT_EQ(group->GetDistance(1), 0);
}

} // namespace
