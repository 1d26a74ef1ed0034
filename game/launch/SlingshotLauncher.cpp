/*
 * Turns a tension, angle and side into a launch velocity and a pull-back offset, and animates the
 * band between the two anchors. SetAim stores the clamped aim; PullOffset, GetLaunchVelocity and
 * the band's tautness all read that one copy, so it has to outlive Release. Each watched frame
 * LateUpdate fills the goal shape, then either lays the points on it (SeedRope) or steps them
 * towards it (SimulateRope), and hands them to the renderer. Clearing isRopeSimulated is how the
 * other methods ask for a fresh seed after the target, the visual or the point count has changed.
 */
#include "game/launch/SlingshotLauncher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/launch/RopePointBehavior.h"
#include "game/launch/SlingshotVisualBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"

namespace Kestova {

namespace {

using Platform::Vector3;

// NaN falls to the low end: a broken aim must not become a broken launch.
float ClampAim(float value, float min, float max)
{
    // Infinity takes the same path as NaN, so +inf gives min and not max.
    return std::isfinite(value) ? Platform::Mathf::Clamp(value, min, max) : min;
}

} // namespace

SlingshotLauncher::~SlingshotLauncher()
{
    stretchLoop.Stop();
}

void SlingshotLauncher::Awake()
{
    Launcher::Awake();
    // The member starts at a fixed 20 degrees, while minAngle is a setting that may differ, so it
    // is taken over here before any aim arrives.
    angle = minAngle;
    // The default look supplies the anchors and the band's material. If Start later puts in an
    // upgrade visual, SetPermanentVisual runs this again and replaces them.
    OnVisualChanged(defaultVisual);
    AllocateRope();
}

void SlingshotLauncher::OnDisable()
{
    StopStretchLoop();
}

void SlingshotLauncher::OnDestroy()
{
    StopStretchLoop();
    Launcher::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Aim and launch

void SlingshotLauncher::Load(RopePointBehavior* target)
{
    loadedTarget = target;
    // The angle is left as it was; with zero tension the next SetAim is what gives it meaning
    // again.
    tension = 0.0f;
    yaw = 0.0f;
    StopStretchLoop();
    if (!rope)
        return;
    // The goal shape changes from a straight line to one wrapped round the target, so the band is
    // laid on it afresh instead of being swung there by the springs.
    isRopeSimulated = false;
    if (target && target->arcSegments != arcSegments) {
        arcSegments = target->arcSegments;
        AllocateRope();
    }
}

void SlingshotLauncher::SetAim(float tension01, float angle01, float side)
{
    tension = ClampAim(tension01, 0.0f, 1.0f);
    // With the default limits, angle01 = 0.5 gives 20 + 25 * 0.5 = 32.5 degrees.
    angle = minAngle + (maxAngle - minAngle) * ClampAim(angle01, 0.0f, 1.0f);
    // A side that is not finite becomes 0, straight ahead. ClampAim would return its low end, -1,
    // which is full yaw to one side.
    yaw = (std::isfinite(side) ? Platform::Mathf::Clamp(side, -1.0f, 1.0f) : 0.0f) * maxYaw;
    // SetAim runs on every aim change, so a loop that is already playing is left alone instead of
    // being started again over itself.
    if (tension <= 0.0f)
        StopStretchLoop();
    else if (!stretchLoop.IsPlaying())
        stretchLoop = Platform::SoundService::PlayLoop(StretchSound, 1.0f, 1.0f);
}

void SlingshotLauncher::Release()
{
    // Dropping the target unpins the arc and turns the goal into a straight line, which lets the
    // band snap back. Tension, angle and yaw stay untouched because GetLaunchVelocity is read
    // after this call.
    loadedTarget.Reset();
    // The last SetAim before the launch may have started the loop again, so it must end here.
    StopStretchLoop();
}

void SlingshotLauncher::StopStretchLoop()
{
    stretchLoop.Stop();
    stretchLoop = {};
}

Platform::Quaternion SlingshotLauncher::AimRotation() const
{
    return transform().rotation() * Platform::QuaternionMath::AngleAxis(yaw, {0.0f, 1.0f, 0.0f});
}

Vector3 SlingshotLauncher::PullOffset() const
{
    // Backwards along the yawed aim and level with the launcher: elevation plays no part. Tension
    // 0.5 with maxPullBack 1.5 draws the player back 0.75 m.
    return AimRotation() * Vector3(0.0f, 0.0f, -1.0f) * (tension * maxPullBack);
}

Vector3 SlingshotLauncher::GetLaunchVelocity() const
{
    const Platform::Quaternion rotation = AimRotation();
    // Yaw is already in the two axes, and ComputeVelocity adds the elevation between them, so
    // neither is applied twice.
    return ComputeVelocity(rotation * Vector3(0.0f, 0.0f, 1.0f), rotation * Vector3(0.0f, 1.0f, 0.0f), angle,
                           tension);
}

// ---------------------------------------------------------------------------------------------
// Visuals

std::vector<Platform::Transform*> SlingshotLauncher::UpgradeFxPoints()
{
    Platform::Transform* left = leftRopeAnchor.Get();
    Platform::Transform* right = rightRopeAnchor.Get();
    if (left && right)
        return {left, right};
    return {};
}

std::vector<Platform::Transform*> SlingshotLauncher::UpgradeScaleTargets()
{
    // hasPoles only records that the visual came with both poles. The references are weak and can
    // be empty by now, hence the second check and the fallback to the base's target.
    if (hasPoles) {
        Platform::Transform* left = poles[0].Get();
        Platform::Transform* right = poles[1].Get();
        if (left && right)
            return {left, right};
    }
    return Launcher::UpgradeScaleTargets();
}

void SlingshotLauncher::OnVisualChanged(Platform::GameObject* visual)
{
    // Without a visual, or without the look component on it, the previous anchors are kept. They
    // are weak, so once their object is gone LateUpdate stops drawing new shapes.
    if (!visual)
        return;
    auto* look = visual->GetComponentInChildren<SlingshotVisualBehavior>(true);
    if (!look)
        return;
    leftRopeAnchor = look->leftRopeAnchor;
    rightRopeAnchor = look->rightRopeAnchor;
    hasPoles = look->leftPole && look->rightPole;
    poles = hasPoles ? std::array<Platform::Ref<Platform::Transform>, 2>{look->leftPole, look->rightPole}
                     : std::array<Platform::Ref<Platform::Transform>, 2>{};
    if (!rope)
        return;
    rope->sharedMaterial = look->ropeMaterial;
    rope->startWidth = look->ropeWidth;
    rope->endWidth = look->ropeWidth;
    isRopeSimulated = false;
}

// ---------------------------------------------------------------------------------------------
// The band

void SlingshotLauncher::RebuildRope()
{
    // Needed after sideSegments or arcSegments is changed from outside: LateUpdate skips the band
    // while the array sizes disagree with RopePointCount.
    if (!rope)
        return;
    if (RopePointBehavior* target = loadedTarget.Get())
        arcSegments = target->arcSegments;
    AllocateRope();
}

void SlingshotLauncher::AllocateRope()
{
    if (!rope)
        return;
    // Both counts are divisors in the goal and rest-length formulas, so they are raised to 1
    // before the point count is taken from them.
    if (arcSegments < 1 || sideSegments < 1) {
        Platform::Debug::LogError("[SlingshotLauncher]: The band needs at least one arc and one side segment; got " +
                                  std::to_string(arcSegments) + " and " + std::to_string(sideSegments) + ".");
        arcSegments = std::max(arcSegments, 1);
        sideSegments = std::max(sideSegments, 1);
    }
    const auto count = static_cast<std::size_t>(RopePointCount());
    for (auto* band : {&ropeGoals, &ropePreviousGoals, &ropePoints, &ropeVelocities, &ropeForces})
        band->assign(count, Vector3(0.0f));
    rope->SetPositionCount(RopePointCount());
    isRopeSimulated = false;
}

void SlingshotLauncher::LateUpdate()
{
    if (!rope)
        return;
    // The band is only for the eye: while nothing looks at what is drawn (headless) it is not
    // stepped, and the first frame something looks again lays it on its goals.
    const Platform::RenderSystem* render = Platform::RenderSystem::Current();
    if (!render || !render->Watched()) {
        isRopeSimulated = false;
        isRopeResting = false;
        return;
    }
    if (!leftRopeAnchor || !rightRopeAnchor || ropePoints.size() != static_cast<std::size_t>(RopePointCount()))
        return;
    FillRopeGoals();
    // A loaded band is never skipped, since its tension can change while its goals stand still.
    // The comparison is exact: the slightest anchor movement wakes a resting band.
    if (isRopeResting && !loadedTarget && isRopeSimulated && ropeGoals == ropePreviousGoals)
        return;
    isRopeResting = false;
    // Only the left end is compared. At release the middle goals jump from the arc to the straight
    // line while this end stays put, so the snap is simulated and not seeded away.
    const Vector3 jump = ropeGoals[0] - ropePreviousGoals[0];
    if (isRopeSimulated && glm::dot(jump, jump) < teleportDistance * teleportDistance)
        SimulateRope(Platform::Time::deltaTime());
    else
        SeedRope();
    PushRopeToRenderer();
}

void SlingshotLauncher::FillRopeGoals()
{
    const int n = RopePointCount();
    Platform::Transform* leftAnchor = leftRopeAnchor.Get();
    Platform::Transform* rightAnchor = rightRopeAnchor.Get();
    if (!leftAnchor || !rightAnchor || ropeGoals.size() != static_cast<std::size_t>(n))
        return;
    const Vector3 left = leftAnchor->position();
    const Vector3 right = rightAnchor->position();
    RopePointBehavior* target = loadedTarget.Get();
    if (!target) {
        for (int i = 0; i < n; ++i)
            ropeGoals[i] = left + (right - left) * (static_cast<float>(i) / static_cast<float>(n - 1));
        return;
    }
    const Vector3 origin = target->transform().position();
    const Platform::Quaternion rotation = target->transform().rotation();
    const float radius = target->radius;
    const Vector3 arcStart = RopePointBehavior::GetArcPoint(origin, rotation, radius, 0.0f);
    const Vector3 arcEnd = RopePointBehavior::GetArcPoint(origin, rotation, radius, 1.0f);
    const float sides = static_cast<float>(sideSegments);
    // With 6 side and 10 arc segments there are 23 points: 0 to 5 run along the left side, 6 to 16
    // along the arc, 17 to 22 along the right. Each joint is written once, by the arc loop, and
    // IsPinned relies on the same layout.
    for (int i = 0; i < sideSegments; ++i)
        ropeGoals[i] = left + (arcStart - left) * (static_cast<float>(i) / sides);
    for (int j = 0; j <= arcSegments; ++j)
        ropeGoals[sideSegments + j] = RopePointBehavior::GetArcPoint(
            origin, rotation, radius, static_cast<float>(j) / static_cast<float>(arcSegments));
    for (int k = 1; k <= sideSegments; ++k)
        ropeGoals[sideSegments + arcSegments + k] = arcEnd + (right - arcEnd) * (static_cast<float>(k) / sides);
}

bool SlingshotLauncher::IsPinned(int index) const
{
    if (index == 0 || index == RopePointCount() - 1)
        return true;
    return loadedTarget && index >= sideSegments && index <= sideSegments + arcSegments;
}

void SlingshotLauncher::SeedRope()
{
    std::copy(ropeGoals.begin(), ropeGoals.end(), ropePoints.begin());
    std::copy(ropeGoals.begin(), ropeGoals.end(), ropePreviousGoals.begin());
    std::fill(ropeVelocities.begin(), ropeVelocities.end(), Vector3(0.0f));
    isRopeSimulated = true;
}

void SlingshotLauncher::SimulateRope(float deltaTime)
{
    const int n = RopePointCount();
    // On a frame without elapsed time the previous goals are kept as well, so the anchors'
    // movement is carried into the next step.
    if (!(deltaTime > 0.0f) || n < 2 || ropePoints.size() != static_cast<std::size_t>(n))
        return;
    const float dt = std::min(deltaTime, RopeMaxDeltaTime);
    // The tolerance keeps float noise from adding a step: 1/60 s is 4 sub-steps, 0.05 s is 12.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / RopeStepTime - 1e-3f)));
    const float h = dt / static_cast<float>(steps);

    const float span = glm::length(ropeGoals[n - 1] - ropeGoals[0]);
    // Anchors 2.2 m apart with 22 segments give a rest length of 2.2 * 0.6 / 22 = 0.06 m against
    // 0.1 m on the straight line, so the free band is always under tension.
    const float arcRest = span * restLengthRatio / static_cast<float>(n - 1);

    const bool loaded = static_cast<bool>(loadedTarget);
    float k = 0.0f;
    if (loaded) {
        // Smoothstep from tautStart to tautFull: tension 0.525 gives x = 0.5 and k = 0.5. Equal
        // limits would divide by zero and leave k at 0.
        const float x = tautStart == tautFull ? 0.0f : Platform::Mathf::Clamp01((tension - tautStart) / (tautFull - tautStart));
        k = x * x * (3.0f - 2.0f * x);
    }
    float leftRest = arcRest;
    float rightRest = arcRest;
    if (loaded) {
        // At k = 0 a side is 0.75% longer than the straight distance and can sag; at k = 1 it is
        // exactly that distance.
        const float q = (slackLengthRatio + k * (1.0f - slackLengthRatio)) / static_cast<float>(sideSegments);
        leftRest = q * glm::length(ropeGoals[0] - ropeGoals[sideSegments]);
        rightRest = q * glm::length(ropeGoals[arcSegments + sideSegments] - ropeGoals[n - 1]);
    }
    // The exponent makes the pull independent of the sub-step size: over TautBlendTime the
    // distance to the goal shrinks by the factor 1 - k. At k = 1 the blend is 1 and points sit on
    // the goal; unloaded it is 0 and only the springs act.
    const float blend = Platform::Mathf::Clamp01(1.0f - std::pow(1.0f - k, h / TautBlendTime));
    // Dividing by 1 + h * airDrag can slow a point but never reverse it, however large the drag.
    const float air = 1.0f / (h * airDrag + 1.0f);
    const Vector3 weight(0.0f, -gravity, 0.0f);

    for (int step = 1; step <= steps; ++step) {
        const float g = static_cast<float>(step) / static_cast<float>(steps);
        // All forces are gathered before any point moves, so every spring sees the same state.
        // With unit mass a force is also an acceleration.
        std::fill(ropeForces.begin(), ropeForces.end(), weight);
        for (int j = 0; j < n - 1; ++j) {
            const float rest = j < sideSegments ? leftRest : (j < arcSegments + sideSegments ? arcRest : rightRest);
            const Vector3 delta = ropePoints[j + 1] - ropePoints[j];
            const float length = glm::length(delta);
            // Springs only pull: a compressed band pushes nothing.
            if (!(length > rest) || length <= 0.0f)
                continue;
            const Vector3 e = delta / length;
            const float f = (length - rest) * bandStiffness + bandDamping * glm::dot(ropeVelocities[j + 1] - ropeVelocities[j], e);
            ropeForces[j] += e * f;
            ropeForces[j + 1] -= e * f;
        }
        for (int i = 0; i < n; ++i) {
            const Vector3 goalStep = ropeGoals[i] - ropePreviousGoals[i];
            const Vector3 goal = ropePreviousGoals[i] + g * goalStep;
            if (IsPinned(i)) {
                // The velocity a pinned point needs to reach its goal is stored so that the
                // damping of the neighbouring springs feels the anchor's motion.
                ropeVelocities[i] = (goal - ropePoints[i]) / h;
                ropePoints[i] = goal;
                continue;
            }
            // Velocity first, then position from the new velocity; this order keeps a stiff spring
            // stable at this step size. A much larger bandStiffness or bandDamping would need a
            // shorter RopeStepTime.
            ropeVelocities[i] = air * (ropeVelocities[i] + h * ropeForces[i]);
            ropePoints[i] += h * ropeVelocities[i];
            if (blend > 0.0f) {
                ropePoints[i] += blend * (goal - ropePoints[i]);
                ropeVelocities[i] += blend * (goalStep / dt - ropeVelocities[i]);
            }
        }
    }
    // Rest is judged only for a free band with still anchors; LateUpdate clears the flag before
    // each simulation, so it has to be earned again.
    if (!loaded && ropeGoals == ropePreviousGoals) {
        float fastest = 0.0f;
        for (const Vector3& v : ropeVelocities)
            fastest = std::max(fastest, glm::dot(v, v));
        isRopeResting = fastest < RopeRestSpeed * RopeRestSpeed;
    }
    std::copy(ropeGoals.begin(), ropeGoals.end(), ropePreviousGoals.begin());
}

void SlingshotLauncher::PushRopeToRenderer()
{
    rope->SetPositions(ropePoints);
}

} // namespace Kestova
