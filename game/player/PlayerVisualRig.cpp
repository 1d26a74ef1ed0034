/*
 * Places vehicle models under the visual anchor and sizes the collision capsule to whichever one
 * is shown. SetUp must run first: it finds the capsule, builds the ground sphere and records the
 * rest poses that the pose methods build on. SetPermanentVisual and SwapVisual then both end in
 * FitToVehicleVisual, which grounds the model, seats the rider, announces the change and refits
 * the capsule, or in ClearActiveVisual when there is no model. The flash runs apart from this,
 * stepped once per frame between Flash and StopFlash.
 */
#include "game/player/PlayerVisualRig.h"

#include <algorithm>

#include "economy/upgrades/BaseUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "game/player/CarVisualBehavior.h"
#include "game/player/PlayerController.h"
#include "game/player/VehicleVisualBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using Platform::Quaternion;
using Platform::Vector3;
namespace QM = Platform::QuaternionMath;

namespace {

// Null is ignored. The object lives on until the frame ends, so callers overwrite their own
// pointer right after the call.
void DropObject(Platform::Transform* t)
{
    if (!t)
        return;
    // Hidden at once; the object itself goes at the end of the frame.
    t->gameObject().SetActive(false);
    Platform::Object::Destroy(&t->gameObject());
}

} // namespace

// Leaves the stepper here as well as in OnDestroy, so that a rig going away in the middle of a
// flash is not stepped afterwards.
PlayerVisualRig::~PlayerVisualRig() { StopFlash(); }

void PlayerVisualRig::OnDestroy() { StopFlash(); }

void PlayerVisualRig::SetUp(PlayerController& owner)
{
    player = &owner;
    FrameStepper::Prepare(); // the flash's stepper, made before any run
    capsule = GetComponent<Platform::CapsuleCollider>();
    if (capsule) {
        Platform::GameObject* sphereObject = Platform::GameObject::Create("Ground Sphere", &transform());
        sphereObject->SetLayer(gameObject().layer());
        groundSphere = sphereObject->AddComponent<Platform::SphereCollider>();
        groundSphere->SetRadius(capsule->radius());
        // With its centre one radius up, the sphere's lowest point is exactly the player's origin,
        // while the capsule's bottom stays CapsuleGroundLift above it.
        groundSphere->SetCenter({0.0f, capsule->radius(), 0.0f});
        groundSphere->SetSharedMaterial(capsule->sharedMaterial());
        // Passes the capsule's present top edge, so the first fit keeps the top and only raises
        // the bottom. A centre at 1 m and a height of 2 m give a top of 2, hence a height of 1.95
        // and a centre at 1.025.
        FitCapsule(capsule->center().y + capsule->height() * 0.5f);
    }
    // The rest poses have to be read before any pose method runs, or a tilted pose would become
    // the base of all later ones.
    if (Platform::Transform* rider = Rider())
        characterRestRotation = rider->localRotation();
    if (visualAnchor)
        visualAnchorRestPosition = visualAnchor->localPosition();
    // Set directly, without OnVisualChanged: listeners hear only of later changes.
    activeVisual = defaultVisualRoot ? defaultVisualRoot->gameObject().GetComponent<VehicleVisualBehavior>() : nullptr;
}

Platform::Transform* PlayerVisualRig::Rider() const
{
    const PlayerController* owner = player.Get();
    return owner ? owner->characterVisual : nullptr;
}

bool PlayerVisualRig::IsRiderEjected() const
{
    const PlayerController* owner = player.Get();
    return owner && owner->IsEjected();
}

void PlayerVisualRig::NotifyVisualChanged()
{
    if (PlayerController* owner = player.Get())
        owner->OnVisualChanged.Invoke();
}

// The shown model's own rope point wins, and the rig's is the fallback. The answer can change with
// each model swap, which OnVisualChanged announces.
RopePointBehavior* PlayerVisualRig::RopePoint() const
{
    return activeVisual && activeVisual->ropePoint ? activeVisual->ropePoint : ropePoint;
}

Platform::Transform* PlayerVisualRig::FocusPoint() const { return visualAnchor ? visualAnchor : &transform(); }

Platform::Transform* PlayerVisualRig::ModelInUse() const
{
    return activeVisualOverride ? activeVisualOverride : defaultVisualRoot;
}

// Carries the eight corners of each mesh's box through world space into the target frame and grows
// one box around them. For rotated parts the result can be larger than the mesh itself, but never
// smaller. A null model, or one without meshes, gives a default box.
Platform::Bounds PlayerVisualRig::GetLocalBounds(Platform::Transform* model, Platform::Transform* space) const
{
    if (!model)
        return {};
    const Platform::Transform& frame = space ? *space : transform();
    // Wheels posed while nothing looked still hold their turns: the fit measures them as drawn.
    for (CarVisualBehavior* car : model->gameObject().GetComponentsInChildren<CarVisualBehavior>())
        car->ApplyHeldPoses();
    bool any = false;
    Vector3 lo(0.0f), hi(0.0f);
    for (Platform::MeshFilter* filter : model->gameObject().GetComponentsInChildren<Platform::MeshFilter>()) {
        if (!filter->sharedMesh)
            continue;
        const Platform::Bounds& b = filter->sharedMesh->bounds;
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the index pick the side on x, y and z: corner 5 (binary 101)
            // is (+1, -1, +1).
            const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const Vector3 world = filter->transform().TransformPoint(b.center + sign * b.extents);
            const Vector3 local = frame.InverseTransformPoint(world);
            // The first corner seeds both limits. Starting from the zero vectors instead would
            // pull the frame's origin into every box.
            if (!any) {
                lo = hi = local;
                any = true;
            } else {
                lo = glm::min(lo, local);
                hi = glm::max(hi, local);
            }
        }
    }
    return any ? Platform::Bounds::FromMinMax(lo, hi) : Platform::Bounds{};
}

// Needs the model already active and in place, since the box is measured from its meshes as they
// stand. The order matters: grounding moves the seat, so the rider is placed and the capsule top
// worked out only afterwards.
void PlayerVisualRig::FitToVehicleVisual(Platform::Transform* model, bool characterVisible)
{
    if (!model)
        return;
    const Platform::Bounds b = GetLocalBounds(model);
    const float bottom = b.center.y - b.extents.y;
    // Shifts the model so that its lowest point lies at the player's origin height. A bottom at
    // -0.3 raises it by 0.3. The distance is local to the player, so it is turned into a world
    // vector first.
    model->SetPosition(model->position() - transform().TransformVector(Vector3(0.0f, bottom, 0.0f)));

    activeVisual = model->gameObject().GetComponent<VehicleVisualBehavior>();
    NotifyVisualChanged();

    // The bottom now sits at 0, so the box's full height is also its top.
    float top = 2.0f * b.extents.y;
    Platform::Transform* rider = Rider();
    if (rider && characterVisible && !IsRiderEjected() && activeVisual && activeVisual->seat) {
        Platform::Transform* seat = activeVisual->seat;
        rider->SetPositionAndRotation(seat->position(), seat->rotation());
        // The seat's rotation becomes the new rest pose, on which SetVisualPose adds the rider's
        // roll.
        characterRestRotation = rider->localRotation();
        // The capsule must cover the seated rider too: a seat at 0.6 m with a characterHeight of
        // 1.8 m gives at least 2.4 m, even on a lower model.
        top = std::max(top, transform().InverseTransformPoint(seat->position()).y + characterHeight);
    }
    FitCapsule(top);
}

void PlayerVisualRig::FitCapsule(float top)
{
    if (!capsule)
        return;
    // A capsule cannot be shorter than its two end caps, so a very flat model still gets a height
    // of twice the radius.
    const float height = std::max(top - CapsuleGroundLift, 2.0f * capsule->radius());
    capsule->SetHeight(height);
    capsule->SetCenter({0.0f, height * 0.5f + CapsuleGroundLift, 0.0f});
}

// Replaces the default model. While an override is shown the new default is made inactive and
// nothing is refitted; SwapVisual activates and fits it once the override ends. An empty prefab
// leaves no default at all.
void PlayerVisualRig::SetPermanentVisual(const Platform::Prefab& prefab)
{
    DropObject(defaultVisualRoot);
    defaultVisualRoot = nullptr;
    if (prefab && visualAnchor) {
        if (Platform::GameObject* root = Platform::Instantiate(prefab, visualAnchor)) {
            defaultVisualRoot = &root->transform();
            root->SetActive(activeVisualOverride == nullptr);
        }
    }
    if (!activeVisualOverride) {
        if (defaultVisualRoot)
            FitToVehicleVisual(defaultVisualRoot, true);
        else
            ClearActiveVisual();
    }
}

// Shows a temporary model in place of the default; an empty template ends the override and brings
// the default back. The default is switched on before the fit, which measures active meshes.
void PlayerVisualRig::SwapVisual(const Platform::Prefab& overrideTemplate, bool hideRider)
{
    DropObject(activeVisualOverride);
    activeVisualOverride = nullptr;
    if (defaultVisualRoot)
        defaultVisualRoot->gameObject().SetActive(!overrideTemplate);
    if (overrideTemplate && visualAnchor) {
        if (Platform::GameObject* model = Platform::Instantiate(overrideTemplate, visualAnchor))
            activeVisualOverride = &model->transform();
    }
    // The rider is hidden only if an override model was really created, so a failed creation does
    // not make him vanish.
    const bool riderShown = !(hideRider && activeVisualOverride);
    if (Platform::Transform* rider = Rider())
        rider->gameObject().SetActive(riderShown);
    Platform::Transform* model = ModelInUse();
    if (model)
        FitToVehicleVisual(model, riderShown);
    else
        ClearActiveVisual(); // the old override's component is going away
}

void PlayerVisualRig::ClearActiveVisual()
{
    if (!activeVisual)
        return;
    // Cleared before the notice goes out, so a listener that asks RopePoint during the call
    // already gets the rig's own point.
    activeVisual = nullptr;
    // Readers of the old model's points (the launcher's rope point) must let go of them.
    NotifyVisualChanged();
}

void PlayerVisualRig::SetVisualPose(float yaw, float vehicleRoll, float riderRoll, float pitch)
{
    if (visualAnchor)
        visualAnchor->SetLocalRotation(QM::Euler(pitch, yaw, vehicleRoll));
    Platform::Transform* rider = Rider();
    // Built from the rest rotation each time, so rolls do not add up from frame to frame. An
    // ejected rider is left alone, as he no longer follows the seat.
    if (rider && !IsRiderEjected())
        rider->SetLocalRotation(characterRestRotation * QM::Euler(0.0f, 0.0f, riderRoll));
}

// Turns the model about a pivot rather than the anchor's origin: the shift of pivot - rotation *
// pivot puts the pivot back where it was. With a pivot of (0, 1, 0) and a half turn of roll, the
// rotated pivot is (0, -1, 0), so the anchor moves up by 2.
void PlayerVisualRig::SetVisualRotation(Quaternion rotation, Vector3 pivot)
{
    if (!visualAnchor)
        return;
    visualAnchor->SetLocalRotation(rotation);
    visualAnchor->SetLocalPosition(visualAnchorRestPosition + pivot - rotation * pivot);
}

// Starts from the rest position, so it replaces the shift made by SetVisualRotation or an earlier
// offset instead of adding to it.
void PlayerVisualRig::SetVisualOffset(Vector3 offset)
{
    if (visualAnchor)
        visualAnchor->SetLocalPosition(visualAnchorRestPosition + offset);
}

Vector3 PlayerVisualRig::GetVisualCenter() const
{
    if (!visualAnchor || !activeVisual)
        return Vector3(0.0f);
    return GetLocalBounds(&activeVisual->transform(), visualAnchor).center;
}

// Looks for the model of the highest stage reached, stepping down past stages without one. With 5
// stages and a level of 7 the search starts at stage 4; if 4 and 3 have no prefab and 2 has, stage
// 2's model is shown. With no stages, or no prefab at or below the level, the default model stays.
void PlayerVisualRig::ApplyPermanentUpgradeVisual()
{
    for (const auto& upgrade : Upgrades::UpgradesController::ActiveUpgrades()) {
        if (!upgrade || upgrade->GetUpgradeType() != Upgrades::UpgradeType::VehicleEfficiency)
            continue;
        const int count = upgrade->UpgradesCount();
        const int level = std::clamp(static_cast<int>(upgrade->UpgradeLevel()), 0, std::max(count - 1, 0));
        for (int i = level; i >= 0 && i < count; --i) {
            const auto* visual = dynamic_cast<const Upgrades::IVisualUpgradeStage*>(upgrade->GetBaseStage(i));
            if (visual && visual->VisualPrefab()) {
                const Platform::Prefab prefab = visual->VisualPrefab();
                SetPermanentVisual(prefab);
                return;
            }
        }
        // Only the first vehicle-efficiency upgrade in the list counts, even when it offers no
        // model.
        return;
    }
}

void PlayerVisualRig::Flash()
{
    Platform::Renderer* renderer = effectFlashRenderer.Get();
    if (!renderer)
        return;
    // Done on the first flash only. Reading the original colour again during a later flash could
    // pick up a half-blended one and keep it for good.
    if (!effectFlashMaterial) {
        renderer->material();
        effectFlashMaterial = renderer->sharedMaterial;
        if (!effectFlashMaterial)
            return;
        effectFlashOriginalColor = effectFlashMaterial->GetColor("_Color");
    }
    // A flash taken during another starts over from the original colour, not from the present
    // blend.
    StopFlash();
    effectFlashMaterial->SetColor("_Color", effectFlashOriginalColor);
    // Without a tween service nothing would step a tween either: the flash stays off.
    if (!Platform::TweenService::Instance())
        return;
    flashLeg = 1;
    flashElapsed = 0.0;
    FrameStepper::Join(*this);
}

void PlayerVisualRig::StopFlash()
{
    flashLeg = 0;
    FrameStepper::Leave(*this);
}

// Advances the current leg and writes its blended colour. At 60 frames per second the way out ends
// on the sixth frame; on the fifth the time share is about 0.83, which OutQuad eases to about
// 0.97.
void PlayerVisualRig::FrameStep(double deltaTime)
{
    if (flashLeg == 0 || !effectFlashMaterial) {
        StopFlash();
        return;
    }
    // The same sums as an eased colour tween: 0.1 s out to the flash colour, 0.2 s back.
    const bool out = flashLeg == 1;
    const double duration = static_cast<double>(out ? 0.1f : 0.2f);
    const Platform::Color from = out ? effectFlashOriginalColor : effectFlashColor;
    const Platform::Color to = out ? effectFlashColor : effectFlashOriginalColor;
    flashElapsed += deltaTime;
    constexpr double Tolerance = 1e-5; // s, the tweens' own
    // The tolerance lets a sum of frame times that falls just short of the duration count as
    // finished. The share is then exactly 1, so the leg ends on its target colour.
    const bool done = flashElapsed + Tolerance >= duration;
    const float eased = Platform::Evaluate(Platform::Ease::OutQuad, done ? 1.0f : static_cast<float>(flashElapsed / duration));
    effectFlashMaterial->SetColor("_Color", Platform::VectorMath::LerpUnclamped(from, to, eased));
    if (!done)
        return;
    if (out) {
        flashLeg = 2; // from the next frame on, as a tween begun on completion would
        flashElapsed = 0.0;
    } else {
        StopFlash();
    }
}

} // namespace Kestova
