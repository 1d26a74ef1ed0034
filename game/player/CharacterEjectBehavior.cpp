/*
 * Moves a thrown rider by hand, with raycasts for contact, through a small phase machine. Play and
 * PlayWater stop a running ejection, take the rider out of its hierarchy and set a start velocity
 * and phase. Step then integrates flying, sliding and sinking, while the lying delay, the getting
 * up and the wave are chained through one tween handle. A crash ends in the callback, but only
 * Stop puts the rider back; a splash goes on until Stop is called.
 */
#include "game/player/CharacterEjectBehavior.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/player/CharacterAnimationBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector3;
namespace Mathf = Platform::Mathf;
namespace QM = Platform::QuaternionMath;
namespace VM = Platform::VectorMath;

namespace {

const Vector3 WorldUp{0.0f, 1.0f, 0.0f};

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

float YawOf(Vector3 direction) { return Mathf::Repeat(QM::EulerAngles(QM::LookRotation(direction)).y, 360.0f); }

// The up speed that reaches height y at distance x with forward speed s.
float UpSpeedToReach(float y, float x, float s)
{
    // Zero means "no demand" and loses in the caller's max: the edge is already behind or below
    // the rider. It also keeps t above zero for the division.
    if (x <= 0.0f || y <= 0.0f || s <= 0.0f)
        return 0.0f;
    const float t = x / s;
    // Solves y = v*t - g*t*t/2 for v. With gravity 10, y = 1, x = 4 and s = 8, t is 0.5 and the
    // result (1 + 1.25) / 0.5 = 4.5.
    return (y + 0.5f * std::abs(Platform::Physics::gravity().y) * t * t) / t;
}

} // namespace

void CharacterEjectBehavior::Awake()
{
    cameraTarget = &Platform::GameObject::Create("Crash Camera Target", &transform())->transform();
    body = gameObject().GetComponentInParent<Platform::Rigidbody>();
}

// The tween callbacks capture this, so they must not outlive it.
void CharacterEjectBehavior::OnDestroy() { sequenceTweenCase.Kill(); }

void CharacterEjectBehavior::Update() { Step(Platform::Time::deltaTime()); }

void CharacterEjectBehavior::Step(float dt)
{
    if (!visual)
        return;
    switch (phase) {
    case Phase::Flying: Fly(dt); break;
    case Phase::Sliding: Slide(dt); break;
    case Phase::Sinking: Sink(dt); break;
    default: break;
    }
}

// The target is a child of this object, so it is moved to the rider's world position each frame,
// also in the tweened phase that Step skips.
void CharacterEjectBehavior::LateUpdate()
{
    if (phase != Phase::None && visual && cameraTarget)
        cameraTarget->SetPosition(visual->position());
}

bool CharacterEjectBehavior::Cast(Vector3 from, Vector3 to, Platform::RaycastHit& hit) const
{
    const Vector3 delta = to - from;
    const float length = glm::length(delta);
    if (length <= 1e-6f)
        return false;
    // The player's own colliders (the stopped vehicle) are never what the rider lands on.
    return Platform::Physics::Raycast(from, delta / length, hit, length, groundMask, Platform::QueryTriggerInteraction::Ignore, body);
}

// The parent and local pose are read before the reparenting, because Stop restores exactly these.
void CharacterEjectBehavior::Detach(Platform::Transform* rider, CharacterAnimationBehavior* animation)
{
    visual = rider;
    characterAnimation = animation;
    visualParent = rider->parent();
    visualLocalPosition = rider->localPosition();
    visualLocalRotation = rider->localRotation();
    rider->SetParent(transform().parent(), true);
}

Vector3 CharacterEjectBehavior::FlatFrom(Vector3 v) const
{
    const Vector3 flat = Flat(v);
    // The squared limit means 0.1 m/s. Slower impacts have no usable direction and take the
    // player's heading, or world z when that is vertical.
    if (glm::dot(flat, flat) > 0.01f)
        return glm::normalize(flat);
    const Vector3 forward = VM::Normalize(Flat(transform().forward()));
    return glm::dot(forward, forward) > 0.0f ? forward : Vector3(0.0f, 0.0f, 1.0f);
}

void CharacterEjectBehavior::SetFlatDirection(Vector3 direction)
{
    flatDirection = direction;
    const Quaternion look = QM::LookRotation(direction);
    // Lying on the back: the model's up axis points against the direction of travel and its
    // forward axis points up.
    lyingRotation = QM::AngleAxis(-90.0f, look * Vector3(1.0f, 0.0f, 0.0f)) * look;
}

float CharacterEjectBehavior::ClearingUpSpeed(Platform::Collider* obstacle, float forwardSpeed) const
{
    if (!obstacle)
        return upSpeed;
    const Platform::Bounds b = obstacle->bounds();
    const Vector3 p = visual->position();
    const Vector3 f = flatDirection;
    const float d = glm::dot(f, b.center - p);
    // Half the box's depth along the flight direction, so d - w and d + w are the distances to its
    // near and far edges.
    const float w = b.extents.x * std::abs(f.x) + b.extents.z * std::abs(f.z);
    const float top = b.center.y + b.extents.y - p.y;
    const float nearFace = UpSpeedToReach(top + NearFaceClearance, d - w, forwardSpeed);
    const float farFace = UpSpeedToReach(top + obstacleClearance, d + w, forwardSpeed);
    // With gravity 10, forward speed 4, a top 1 m above the rider and edges at 2 m and 4 m, the
    // near edge needs 4.7 and the far one 6.5, so 6.5 is used. The upper clamp wins over clearing
    // a tall obstacle.
    return std::clamp(std::max(nearFace, farFace), upSpeed, maxUpSpeed);
}

void CharacterEjectBehavior::Play(Platform::Transform* rider, CharacterAnimationBehavior* animation, Vector3 impactVelocity,
                                  Platform::Collider* obstacle, std::function<void()> finished)
{
    if (!rider)
        return;
    // Stop has to come first: it clears onFinished, and it reseats a rider still in flight so that
    // Detach records the seat pose and not a pose in mid-air.
    Stop();
    onFinished = std::move(finished);
    Platform::SoundService::PlaySound("car_crash_soft", 1.0f);
    Detach(rider, animation);
    SetFlatDirection(FlatFrom(impactVelocity));
    launchDirection = flatDirection;
    // With the default values an impact at 10 m/s throws at 6 m/s, and one at 5 m/s is raised from
    // 3 to 4.
    const float forwardSpeed = std::max(minForwardSpeed, glm::length(Flat(impactVelocity)) * forwardSpeedMultiplier);
    velocity = flatDirection * forwardSpeed + WorldUp * ClearingUpSpeed(obstacle, forwardSpeed);
    flightTime = 0.0f;
    if (cameraTarget)
        cameraTarget->SetPosition(rider->position());
    phase = Phase::Flying;
}

void CharacterEjectBehavior::Fly(float dt)
{
    flightTime += dt;
    if (flightTime >= MaxFlightTime) {
        // Thrown over nothing: the rider gets up where it is.
        groundPoint = visual->position();
        GetUp();
        return;
    }
    velocity += Platform::Physics::gravity() * dt;
    const Vector3 position = visual->position();
    Vector3 target = position + velocity * dt;
    Platform::RaycastHit hit;
    if (Cast(position, target, hit)) {
        // A normal with y of 0.5 is a 60 degree slope; anything steeper counts as a wall.
        if (hit.normal.y >= GroundNormalY) {
            Land(hit.point);
            return;
        }
        const Vector3 tangent = VM::Normalize(glm::cross(WorldUp, hit.normal));
        const float along = glm::dot(tangent, launchDirection);
        float side;
        // An oblique hit goes on along the wall the way it was heading. A nearly head-on one has
        // no such side, so it turns towards the end of the obstacle nearer to the hit point.
        if (std::abs(along) > 0.1f)
            side = Mathf::Sign(along);
        else
            side = Mathf::Sign(glm::dot(tangent, hit.point - (hit.collider ? hit.collider->bounds().center : hit.point)));
        // Built from the fixed launch direction, so repeated hits don't turn the rider further and
        // further. Head-on this gives 45 degrees to the wall.
        const Vector3 glance = VM::Normalize(side * tangent + launchDirection);
        // Any upward speed is dropped, so the rider falls from the wall instead of climbing it.
        velocity = {glance.x * glanceSpeed, std::min(velocity.y, 0.0f), glance.z * glanceSpeed};
        const Vector3 halfway = VM::Normalize(flatDirection + glance);
        if (glm::dot(halfway, halfway) > 0.0f)
            SetFlatDirection(halfway);
        // Kept 5 cm off the surface so that the next cast starts outside it.
        target = hit.point + hit.normal * 0.05f;
    }
    visual->SetPosition(target);
    TurnRider(tumbleSpeed * dt);
}

void CharacterEjectBehavior::TurnRider(float degrees)
{
    // Positive degrees tip the head forward along the travel direction; Sink passes negative ones
    // to lean back.
    const Vector3 axis = VM::Normalize(glm::cross(WorldUp, flatDirection));
    if (glm::dot(axis, axis) > 0.0f)
        visual->SetRotation(QM::AngleAxis(degrees, axis) * visual->rotation());
}

void CharacterEjectBehavior::Land(Vector3 point)
{
    // From here groundPoint carries the motion, and the rider is placed lyingHeight above it.
    groundPoint = point;
    velocity.y = 0.0f;
    visual->SetPosition(point + WorldUp * lyingHeight);
    phase = Phase::Sliding;
}

void CharacterEjectBehavior::Slide(float dt)
{
    const float speed = Mathf::MoveTowards(glm::length(velocity), 0.0f, slideFriction * dt);
    if (speed > 0.0f) {
        velocity = glm::normalize(velocity) * speed;
        Vector3 next = groundPoint + velocity * dt;
        Platform::RaycastHit hit;
        // Probed above the ground so that small bumps don't count as walls; any hit ends the slide
        // on the spot.
        if (Cast(groundPoint + WorldUp * WallProbeHeight, next + WorldUp * WallProbeHeight, hit)) {
            velocity = Vector3(0.0f);
        } else {
            Platform::RaycastHit down;
            // Follows the ground up to 1 m up or down; with nothing in that range the slide keeps
            // its height.
            if (Cast(next + WorldUp * GroundSnapHeight, next - WorldUp * GroundSnapHeight, down))
                next = down.point;
            groundPoint = next;
        }
    } else {
        velocity = Vector3(0.0f);
    }
    visual->SetPosition(groundPoint + WorldUp * lyingHeight);
    visual->SetRotation(QM::Slerp(visual->rotation(), lyingRotation, Mathf::SmoothingShare(lieSharpness, dt)));
    // The phase stays Sliding while the rider lies still, so this is reached every step; the
    // active check keeps the delay from being started again.
    if (velocity == Vector3(0.0f) && !sequenceTweenCase.IsActive())
        sequenceTweenCase = Platform::TweenService::DelayedCall(lieDuration, [this] { GetUp(); }, false);
}

void CharacterEjectBehavior::GetUp()
{
    if (!visual)
        return;
    phase = Phase::Sequence;
    Vector3 facing = -flatDirection;
    if (const Platform::Camera* camera = Platform::Camera::main())
        facing = Flat(camera->transform().position() - groundPoint);
    // With the camera within 0.1 m horizontally there is no direction to face, so the rider looks
    // back the way it came.
    if (glm::dot(facing, facing) < 0.01f)
        facing = -flatDirection;
    getUpStartPosition = visual->position();
    getUpStartYaw = YawOf(flatDirection);
    getUpTargetYaw = YawOf(facing);
    sequenceTweenCase.Kill();
    sequenceTweenCase = Platform::TweenService::DoFloat(0.0f, 1.0f, getUpDuration,
                                                        [this](float p) {
                                                            if (!visual)
                                                                return;
                                                            visual->SetPosition(getUpStartPosition + (groundPoint - getUpStartPosition) * p);
                                                            // Turns the short way round: from 350 to 10 degrees
                                                            // is +20, not -340. The clamp stops an overshooting
                                                            // ease from turning too far.
                                                            const float yaw = getUpStartYaw + Mathf::Clamp01(p) * Mathf::DeltaAngle(getUpStartYaw, getUpTargetYaw);
                                                            // The pitch goes from -90, which matches
                                                            // lyingRotation, through -45 at half way to upright
                                                            // at 0.
                                                            visual->SetRotation(QM::Euler(0.0f, yaw, 0.0f) * QM::Euler(p * 90.0f - 90.0f, 0.0f, 0.0f));
                                                        })
                            .SetEase(getUpEase)
                            .OnComplete([this] { Wave(); });
}

void CharacterEjectBehavior::Wave()
{
    if (characterAnimation)
        characterAnimation->PlayWave();
    sequenceTweenCase = Platform::TweenService::DelayedCall(waveHoldDuration, [this] { Finish(); }, false);
}

// The phase stays Sequence afterwards, so the ejection remains active until Stop is called.
void CharacterEjectBehavior::Finish()
{
    // The callback may reset the player, which stops this ejection: call a copy.
    const std::function<void()> callback = onFinished;
    if (callback)
        callback();
}

void CharacterEjectBehavior::PlayWater(Platform::Transform* rider, CharacterAnimationBehavior* animation, Vector3 entryVelocity)
{
    if (!rider)
        return;
    Stop();
    Detach(rider, animation);
    SetFlatDirection(FlatFrom(entryVelocity));
    launchDirection = flatDirection;
    waterTilt = 0.0f;
    velocity = Flat(entryVelocity) * waterDriftMultiplier + WorldUp * waterPopSpeed;
    if (cameraTarget)
        cameraTarget->SetPosition(rider->position());
    phase = Phase::Sinking;
}

void CharacterEjectBehavior::Sink(float dt)
{
    // Zero velocity marks a rider resting on the bottom; its tilt stops there too.
    if (glm::dot(velocity, velocity) < 1e-10f)
        return;
    // The drift and the upward pop fade into a straight descent at waterSinkSpeed.
    velocity += (-WorldUp * waterSinkSpeed - velocity) * Mathf::SmoothingShare(waterDrag, dt);
    const Vector3 position = visual->position();
    Vector3 next = position + velocity * dt;
    Platform::RaycastHit hit;
    if (Cast(position, next, hit)) {
        velocity = Vector3(0.0f);
        next = hit.point + hit.normal * lyingHeight;
    }
    visual->SetPosition(next);
    // Limited to what is left, so the tilt ends exactly at the maximum: 70 degrees at 40 per
    // second takes 1.75 s.
    const float step = std::min(waterTiltSpeed * dt, waterMaxTilt - waterTilt);
    waterTilt += step;
    TurnRider(-step);
}

void CharacterEjectBehavior::Stop()
{
    if (phase == Phase::None)
        return;
    // Killed before the rider is reseated, so no pending step can move it or call back later.
    sequenceTweenCase.Kill();
    if (visual) {
        // The parent comes first because the saved position and rotation are local to it.
        visual->SetParent(visualParent, false);
        visual->SetLocalPosition(visualLocalPosition);
        visual->SetLocalRotation(visualLocalRotation);
    }
    if (characterAnimation)
        characterAnimation->ResetPose();
    phase = Phase::None;
    visual = nullptr;
    characterAnimation = nullptr;
    onFinished = nullptr;
}

} // namespace Kestova
