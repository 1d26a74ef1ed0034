/*
 * Checks where a Composer places its target on screen by running frames and projecting the target
 * back through the output camera. Each expectation is a screen fraction, so the measurement passes
 * through the brain as well as the virtual camera. MakeAiming must come before the settings and
 * the settings before the first frame, because that frame snaps instead of damping.
 */
#include "platform/camera/Composer.h"

#include <cmath>

#include "tests/platform/camera/CameraTestSupport.h"

namespace {

using namespace CameraTest;

class ComposerTest : public CameraScene {
protected:
    // A cut gives the output camera the new pose within the same frame; during a blend
    // ScreenFraction would measure a mixture of two cameras.
    ComposerTest() { brain->defaultBlend = {CameraBlendDefinition::Style::Cut, 0.0f}; }

    Composer* MakeAiming(Transform* target)
    {
        // Every camera made here has priority 10, so the former one is switched off to leave a
        // single candidate for the output.
        if (current)
            current->SetEnabled(false);
        current = MakeVcam("Aim");
        current->SetLookAt(target);
        return current->SetAim<Composer>();
    }

    VirtualCamera* current = nullptr;
};

// Screen x of a point at (x, 0, z) seen from the origin looking along +Z, 60 degrees, square.
float SeenX(float x, float z) { return 0.5f + 0.5f * (x / z) / std::tan(0.5235988f); }

TEST_F(ComposerTest, AnInvalidPreviousStateSnapsToTheCentreOrTheDeadZoneEdge)
{
    struct Case {
        float screenX, screenY, deadW, deadH;
        bool centerOnActivate;
        Vector3 target;
        Vector2 expected;
        const char* why;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f, 0.0f, true, {3, 1, 10}, {0.5f, 0.5f}, "centred"},
        {0.7f, 0.25f, 0.0f, 0.0f, true, {-4, 2, 8}, {0.7f, 0.25f}, "off-centre screen point, y downwards"},
        {0.5f, 0.5f, 0.2f, 0.2f, false, {3, 0, 10}, {0.6f, 0.5f}, "to the nearest dead-zone edge"},
        {0.5f, 0.5f, 0.2f, 0.2f, false, {0.5f, 0, 10}, {SeenX(0.5f, 10), 0.5f}, "already in the dead zone"},
    };
    // Each case gets a new camera, whose previous state is still invalid, so one frame is enough
    // to reach the expected place. In the third case the target starts at 0.76, right of a dead
    // zone of 0.4..0.6, and ends on 0.6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Transform* target = MakeTarget(c.target);
        Composer* aim = MakeAiming(target);
        aim->screenX = c.screenX;
        aim->screenY = c.screenY;
        aim->deadZoneWidth = c.deadW;
        aim->deadZoneHeight = c.deadH;
        aim->centerOnActivate = c.centerOnActivate;
        Frames();
        const Vector2 seen = ScreenFraction(target->position());
        EXPECT_NEAR(seen.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(seen.y, c.expected.y, 1e-3f);
    }

    // Declared invalid later: the next update snaps again instead of damping.
    Transform* target = MakeTarget({0, 0, 10});
    MakeAiming(target);
    Frames();
    // From the old aim this point lies off screen, at about x = -0.08, so a damped frame could not
    // bring it to the centre.
    target->SetPosition({-6, 3, 9});
    current->InvalidatePreviousState();
    Frames();
    const Vector2 seen = ScreenFraction(target->position());
    EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.5f, 1e-3f);
}

TEST_F(ComposerTest, HoldsInTheDeadZoneDampsTowardsItAndNeverLeavesTheSoftZone)
{
    Transform* target = MakeTarget({0, 0, 10});
    Composer* aim = MakeAiming(target);
    aim->deadZoneWidth = 0.2f; // dead 0.4..0.6, soft 0.1..0.9
    aim->deadZoneHeight = 0.2f;
    Frames();

    target->SetPosition({1, 0, 10});
    Frames(10);
    EXPECT_NEAR(ScreenFraction(target->position()).x, SeenX(1, 10), 1e-3f) << "inside the dead zone: no turn";
    EXPECT_LT(QuaternionMath::Angle(current->State().rotation, QuaternionMath::Identity()), 0.01f);

    target->SetPosition({3, 0, 10}); // seen at 0.76: between the zones
    const float before = ScreenFraction(target->position()).x;
    Frames();
    const float after = ScreenFraction(target->position()).x;
    EXPECT_LT(after, before - 0.005f) << "turned towards it";
    EXPECT_GT(after, 0.6f) << "but damped";

    // Without a turn this would be seen near x = 3.1; the soft zone overrides damping and forces
    // it to 0.9 in one frame.
    target->SetPosition({30, 0, 10}); // far right of the soft zone
    Frames();
    EXPECT_NEAR(ScreenFraction(target->position()).x, 0.9f, 1e-3f) << "held at the soft-zone edge";
    Frames(300);
    const Vector2 settled = ScreenFraction(target->position());
    EXPECT_NEAR(settled.x, 0.6f, 2e-3f) << "settles on the dead-zone edge";
    EXPECT_NEAR(settled.y, 0.5f, 1e-3f);
}

TEST_F(ComposerTest, AimsAtTheOffsetInTheTargetsFrame)
{
    // Yaw 90 takes +Z to +X, so the offset (0, 0, 4) lands at (4, 0, 10); taken in world axes it
    // would give (0, 0, 14).
    Transform* target = MakeTarget({0, 0, 10}, QuaternionMath::Euler(0, 90, 0));
    Composer* aim = MakeAiming(target);
    aim->trackedObjectOffset = {0, 0, 4}; // 4 ahead of a target facing +X
    Frames();
    ExpectNear(aim->TrackedPoint(), {4, 0, 10});
    const Vector2 seen = ScreenFraction({4, 0, 10});
    EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.5f, 1e-3f);
}

} // namespace
