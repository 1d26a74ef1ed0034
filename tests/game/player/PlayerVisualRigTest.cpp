/*
 * Exercises how a player's visual rig chooses, places, hides and replaces its models, and what
 * follows for the capsule, the seated rider, the camera target and the paint flash. Nearly all the
 * tests spawn a player with the shared fixture, drive it through PlayerController calls or the rig
 * itself, and read the resulting transforms, capsule sizes and colours. Models go under the visual
 * anchor, while the rider hangs from the player root, so a pose applied to the anchor does not
 * carry the rider along. Work that takes effect with the frame, such as upgrade visuals and
 * flashes, needs Steps() or a tick before it is checked.
 */
#include <memory>

#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenService.h"
#include "tests/game/player/PlayerFixture.h"

using namespace PlayerTest;
namespace QM = Platform::QuaternionMath;

namespace {

// Adds cleanup of the upgrade registry to the shared world, plus a shortcut for putting extra
// models on the player.
class PlayerVisualRigTest : public PlayerWorld {
protected:
    // UpgradesController is reached through static calls, so upgrades loaded by one test would
    // otherwise still be there when the next test spawns its player. The base TearDown must still
    // be called, because it unhooks the stepper and destroys the engine before the tween service.
    void TearDown() override
    {
        Kestova::Upgrades::UpgradesController::Clear();
        PlayerWorld::TearDown();
    }

    // Places the model under the visual anchor without making it the one in use; that takes a
    // FitToVehicleVisual call. `rig` is null until SpawnPlayer has run, so spawn first.
    Platform::Transform* Model(const Platform::Prefab& prefab)
    {
        return &Platform::Instantiate(prefab, rig->visualAnchor)->transform();
    }
};

// Nothing is stepped here: the sphere, the camera target and the fitted capsule must already exist
// when SpawnPlayer returns.
TEST_F(PlayerVisualRigTest, CreationBuildsGroundSphereAndCameraTargetAndFitsTheCapsule)
{
    SpawnPlayer();
    auto* capsule = player->Capsule();
    auto* sphere = player->GroundSphere();
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->gameObject().GetName(), "Ground Sphere");
    EXPECT_EQ(sphere->gameObject().layer(), 10);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.4f);
    // Centre height equals the radius taken from the capsule, so the bottom of the sphere touches
    // the player's origin at y = 0.
    EXPECT_EQ(sphere->center(), Vector3(0.0f, 0.4f, 0.0f));
    // The player's own transform must not stand in for the camera target; a separate object is
    // expected.
    ASSERT_NE(player->CameraTarget(), &player->transform());
    EXPECT_EQ(player->CameraTarget()->gameObject().GetName(), "Camera Target");
    // The capsule (0.5 high, top at 1.0) is lifted off the origin: height 0.95 from 0.05 up.
    EXPECT_NEAR(capsule->height(), 0.95f, 1e-5f);
    // Half of the 0.95 height above the 0.05 lift: 0.05 + 0.475 = 0.525. The rider is not counted
    // at this point, since the seat at 0.5 plus a 1.8 rider would give a height of 2.25.
    EXPECT_NEAR(capsule->center().y, 0.525f, 1e-5f);
    ASSERT_NE(player->ActiveVisual(), nullptr);
    EXPECT_EQ(&player->ActiveVisual()->transform(), rig->defaultVisualRoot);
    EXPECT_EQ(player->FocusPoint(), rig->visualAnchor);
    EXPECT_EQ(player->UpgradeScaleTargets(), std::vector<Platform::Transform*>{rig->visualAnchor});
}

// Only a rigidbody, a capsule and the controller are supplied, so the visual rig and the camera
// target found afterwards were added by the player's own set-up.
TEST_F(PlayerVisualRigTest, APlayerBuiltWithoutItsPresentationComponentsGetsThemInTheSetUpOrder)
{
    Platform::Prefab bare{"Bare Player", [&](Platform::GameObject& root) {
                              root.AddComponent<Platform::Rigidbody>();
                              root.AddComponent<Platform::CapsuleCollider>()->SetRadius(0.4f);
                              player = root.AddComponent<Kestova::PlayerController>();
                              player->defaultVehicle = vehicle;
                          }};
    Platform::Instantiate(bare);
    // The fixture's `rig` stays null here because SpawnPlayer is not used; the component has to be
    // looked up on the player.
    auto* added = player->GetComponent<Kestova::PlayerVisualRig>();
    auto* target = player->GetComponent<Kestova::PlayerCameraTarget>();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(player->VisualRig(), added);
    EXPECT_EQ(player->CameraTargetBehavior(), target);
    // The objects the set-up creates keep the order they had when one component made them all.
    ASSERT_EQ(player->transform().childCount(), 2);
    EXPECT_EQ(player->transform().GetChild(0)->gameObject().GetName(), "Ground Sphere");
    EXPECT_EQ(player->transform().GetChild(1), player->CameraTarget());
    EXPECT_EQ(player->GroundSphere(), added->GroundSphere());
    EXPECT_EQ(player->FocusPoint(), &player->transform()) << "no anchor: the player itself";
    EXPECT_EQ(player->ActiveVisual(), nullptr);
}

// Fitting moves the model so that its lowest mesh point sits at the origin, then seats the rider
// and sizes the capsule from the moved model. The order matters: the seat height that counts is
// 1.5, after the move, not the original 3.5.
TEST_F(PlayerVisualRigTest, FitLowersTheModelToTheOriginSeatsTheRiderAndIsIdempotent)
{
    SpawnPlayer();
    // Mesh from y 2 to 4 above the model's pivot, seat at 3.5.
    Platform::Transform* model = Model(ModelPrefab("High", {1.0f, 2.0f, 1.0f}, {0.0f, 3.0f, 0.0f}, true, {0.0f, 3.5f, 0.0f}));
    auto* seat = model->gameObject().GetComponent<Kestova::VehicleVisualBehavior>()->seat;
    seat->SetLocalRotation(QM::Euler(0.0f, 30.0f, 0.0f));
    int changes = 0;
    // Subscribed after spawning, so the fit done at creation is not counted and one explicit fit
    // must give exactly one notification.
    player->OnVisualChanged.Add([&changes] { ++changes; });

    player->FitToVehicleVisual(model, true);
    EXPECT_NEAR(model->localPosition().y, -2.0f, 1e-5f);
    const Platform::Bounds b = player->GetLocalBounds(model);
    EXPECT_NEAR(b.center.y - b.extents.y, 0.0f, 1e-5f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(player->ActiveVisual(), model->gameObject().GetComponent<Kestova::VehicleVisualBehavior>());
    EXPECT_NEAR(player->characterVisual->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(QM::Angle(player->characterVisual->rotation(), seat->rotation()), 0.0f, 1e-2f);
    // Seat 1.5 + rider 1.8 = 3.3 over the model's 2 m.
    EXPECT_NEAR(player->Capsule()->height(), 3.25f, 1e-5f);

    // The mesh bottom is already at 0, so a second fit has nothing left to lower; subtracting the
    // original 2 m again would put the model at -4.
    player->FitToVehicleVisual(model, true);
    EXPECT_NEAR(model->localPosition().y, -2.0f, 1e-5f);
    EXPECT_NEAR(player->Capsule()->height(), 3.25f, 1e-5f);

    // Without the rider only the model counts.
    player->FitToVehicleVisual(model, false);
    // The model's own 2 m less the 0.05 lift gives 1.95.
    EXPECT_NEAR(player->Capsule()->height(), 1.95f, 1e-5f);

    // The rider's rest rotation is the seated one; poses roll it from there.
    const Quaternion seated = seat->rotation();
    // The arguments are anchor yaw, anchor roll, rider roll and anchor pitch, as the two checks
    // below show. The seat turns with the anchor, so its rotation had to be saved before this call
    // to serve as the rider's rest rotation.
    player->SetVisualPose(10.0f, 5.0f, 20.0f, -3.0f);
    EXPECT_NEAR(QM::Angle(player->characterVisual->rotation(), seated * QM::Euler(0.0f, 0.0f, 20.0f)), 0.0f, 1e-2f);
    EXPECT_NEAR(QM::Angle(rig->visualAnchor->localRotation(), QM::Euler(-3.0f, 10.0f, 5.0f)), 0.0f, 1e-2f);
}

// Covers models that offer no mesh bounds: they are left at their height, and the capsule is sized
// from its radius or from the seat.
TEST_F(PlayerVisualRigTest, ModelWithoutMeshesStaysAndTheCapsuleFallsBackToRadiusOrSeat)
{
    SpawnPlayer();
    Platform::Prefab noMesh{"Empty", [](Platform::GameObject& root) { root.AddComponent<Kestova::VehicleVisualBehavior>(); }};
    Platform::Transform* bare = Model(noMesh);
    bare->SetLocalPosition({0.0f, 0.7f, 0.0f});
    const Platform::Bounds b = player->GetLocalBounds(bare);
    EXPECT_EQ(b.center, Vector3(0.0f));
    EXPECT_EQ(b.extents, Vector3(0.0f));
    player->FitToVehicleVisual(bare, true);
    EXPECT_NEAR(bare->localPosition().y, 0.7f, 1e-6f);
    // With neither mesh nor seat the height falls back to twice the radius: 2 x 0.4 = 0.8.
    EXPECT_NEAR(player->Capsule()->height(), 0.8f, 1e-6f);

    Platform::Prefab seatOnly{"Seat Only", [](Platform::GameObject& root) {
                                  auto* visual = root.AddComponent<Kestova::VehicleVisualBehavior>();
                                  auto* seat = Platform::GameObject::Create("Seat", &root.transform());
                                  seat->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
                                  visual->seat = &seat->transform();
                              }};
    player->FitToVehicleVisual(Model(seatOnly), true);
    // The seat alone sets the top: 0.5 + 1.8 for the rider - 0.05 lift = 2.25.
    EXPECT_NEAR(player->Capsule()->height(), 2.25f, 1e-5f);

    // Inactive meshes and filters without a mesh do not count.
    Platform::Transform* model = Model(ModelPrefab("Hidden", {1.0f, 1.0f, 1.0f}, {0.0f, 3.0f, 0.0f}, false));
    // Child 0 is the prefab's only mesh object, so switching it off leaves the model without
    // bounds, and the empty filter added next must not bring any in.
    model->GetChild(0)->gameObject().SetActive(false);
    Platform::GameObject::Create("No Mesh", model)->AddComponent<Platform::MeshFilter>();
    EXPECT_EQ(player->GetLocalBounds(model).extents, Vector3(0.0f));
}

// The player is moved and turned first, so bounds measured in world axes would fail. The result
// has to be expressed in the player's frame by default, or in the frame passed as second argument.
TEST_F(PlayerVisualRigTest, BoundsCoverEveryMeshInTheRequestedFrame)
{
    SpawnPlayer();
    Platform::Prefab two{"Two", [](Platform::GameObject& root) {
                             auto* a = Platform::GameObject::Create("A", &root.transform());
                             a->AddComponent<Platform::MeshFilter>()->sharedMesh = BoxMesh({2.0f, 2.0f, 2.0f});
                             auto* b = Platform::GameObject::Create("B", &root.transform());
                             b->transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
                             b->transform().SetLocalRotation(QM::Euler(0.0f, 0.0f, 90.0f));
                             b->AddComponent<Platform::MeshFilter>()->sharedMesh = BoxMesh({1.0f, 3.0f, 1.0f});
                         }};
    player->transform().SetPositionAndRotation({10.0f, 0.0f, 0.0f}, QM::Euler(0.0f, 90.0f, 0.0f));
    Platform::Transform* model = Model(two);
    const Platform::Bounds local = player->GetLocalBounds(model);
    // A spans x -1..1, B (turned on its side) 2.5..5.5.
    EXPECT_NEAR(local.min().x, -1.0f, 1e-4f);
    EXPECT_NEAR(local.max().x, 5.5f, 1e-4f);
    // A reaches y = 1. B reaches only 0.5 once its 3 m side lies along x; ignoring its rotation
    // would give 1.5 here and 4.5 for the largest x.
    EXPECT_NEAR(local.max().y, 1.0f, 1e-4f);
    const Platform::Bounds inModel = player->GetLocalBounds(model, model);
    EXPECT_NEAR(inModel.max().x, 5.5f, 1e-4f);
}

// The second argument asks for the rider to be hidden, but it counts only while an override is
// actually shown. An empty prefab removes the override and brings back the default model, and the
// rider with it, even though the flag is still true.
TEST_F(PlayerVisualRigTest, SwapVisualShowsTheOverrideAndHidesTheRiderOnlyWhenOneExists)
{
    SpawnPlayer();
    const Platform::Prefab other = ModelPrefab("Other", {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, false);

    player->SwapVisual(other, true);
    ASSERT_NE(player->ActiveVisualOverride(), nullptr);
    EXPECT_EQ(&player->ActiveVisual()->transform(), player->ActiveVisualOverride());
    EXPECT_FALSE(rig->defaultVisualRoot->gameObject().activeSelf());
    EXPECT_FALSE(player->characterVisual->gameObject().activeSelf());

    // Back to the default model: the rider shows again.
    player->SwapVisual(Platform::Prefab{}, true);
    EXPECT_EQ(player->ActiveVisualOverride(), nullptr);
    EXPECT_TRUE(rig->defaultVisualRoot->gameObject().activeSelf());
    EXPECT_TRUE(player->characterVisual->gameObject().activeSelf());
    EXPECT_EQ(&player->ActiveVisual()->transform(), rig->defaultVisualRoot);
    // The children are counted after a full frame, so the check does not depend on the override
    // leaving the hierarchy during the swap itself.
    Steps(1);
    EXPECT_EQ(rig->visualAnchor->childCount(), 1) << "the old override is destroyed";
}

// Leaving out the anchor also leaves out the default model, which the fixture builds beneath it.
// The swap then has nowhere to put an override, so hiding the rider would leave nothing to see.
TEST_F(PlayerVisualRigTest, SwapWithoutAnAnchorLeavesTheRiderShown)
{
    PlayerOptions options;
    options.anchor = false;
    SpawnPlayer(options);
    player->SwapVisual(ModelPrefab("Other", {1.0f, 1.0f, 1.0f}, {}, false), true);
    EXPECT_EQ(player->ActiveVisualOverride(), nullptr);
    EXPECT_TRUE(player->characterVisual->gameObject().activeSelf());
    EXPECT_EQ(player->ActiveVisual(), nullptr);
    EXPECT_EQ(player->FocusPoint(), &player->transform());
}

TEST_F(PlayerVisualRigTest, PermanentVisualFromTheHighestUpgradeStageWithAModel)
{
    auto upgrade = std::make_shared<Kestova::Upgrades::VehicleEfficiencyUpgrade>();
    upgrade->upgradeType = Kestova::Upgrades::UpgradeType::VehicleEfficiency;
    upgrade->upgradeId = "efficiency";
    // Four stages, 0 to 3, with models only on 1 and 3. At level 2 the search has to pass over the
    // unreached stage 3 and the empty stage 2 and settle on stage 1.
    upgrade->upgrades.resize(4);
    upgrade->upgrades[1].visualPrefab = ModelPrefab("Stage 1", {1.0f, 1.0f, 1.0f}, {0.0f, 2.0f, 0.0f}, false);
    upgrade->upgrades[3].visualPrefab = ModelPrefab("Stage 3", {1.0f, 1.0f, 1.0f}, {}, false);
    upgrade->SetUpgradeLevel(2);
    Kestova::Upgrades::UpgradesController::LoadUpgrades({upgrade});

    SpawnPlayer();
    Platform::Transform* oldRoot = rig->defaultVisualRoot;
    Steps(1); // the upgrade visual goes on before the first frame update
    ASSERT_NE(rig->defaultVisualRoot, oldRoot);
    EXPECT_EQ(rig->defaultVisualRoot->gameObject().GetName(), "Stage 1");
    // The 1 m box is centred at y = 2, so its bottom is at 1.5 and the fit lowers it by that much.
    EXPECT_NEAR(rig->defaultVisualRoot->localPosition().y, -1.5f, 1e-5f) << "fitted";
    EXPECT_EQ(&player->ActiveVisual()->transform(), rig->defaultVisualRoot);
    EXPECT_EQ(rig->visualAnchor->childCount(), 1);

    // Under an override a new permanent model waits hidden.
    player->SwapVisual(ModelPrefab("Override", {1.0f, 1.0f, 1.0f}, {}, false), false);
    // The new model replaces defaultVisualRoot at once but stays inactive, and ActiveVisual()
    // keeps answering with the override.
    player->SetPermanentVisual(ModelPrefab("Bought", {1.0f, 1.0f, 1.0f}, {}, false));
    EXPECT_FALSE(rig->defaultVisualRoot->gameObject().activeSelf());
    EXPECT_EQ(&player->ActiveVisual()->transform(), player->ActiveVisualOverride());
}

// Each hook computes the anchor position from the rest position, not from the current one, so the
// 0.2 offset set first is gone after the rotation; the pivot check would fail if it added up.
TEST_F(PlayerVisualRigTest, AnchorPoseHooksStayRelativeToTheRestPosition)
{
    SpawnPlayer();
    // Rest position taken at creation.
    player->SetVisualOffset({0.0f, 0.2f, 0.0f});
    EXPECT_NEAR(rig->visualAnchor->localPosition().y, 0.2f, 1e-6f);
    player->SetVisualRotation(QM::Euler(0.0f, 90.0f, 0.0f), {0.0f, 0.0f, 1.0f});
    const Vector3 p = rig->visualAnchor->localPosition();
    // The position is the pivot minus the rotated pivot: a 90 degree yaw takes (0, 0, 1) to (1, 0,
    // 0), and (0, 0, 1) - (1, 0, 0) = (-1, 0, 1).
    EXPECT_NEAR(p.x, -1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    // The pivot stays where it was in the player's frame.
    EXPECT_NEAR(glm::length(rig->visualAnchor->TransformPoint({0.0f, 0.0f, 1.0f}) - Vector3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);

    player->SetVisualRotation(QM::Identity(), {});
    // The default model: 1 x 1 x 2 box from the origin up.
    const Vector3 center = player->GetVisualCenter();
    EXPECT_NEAR(center.y, 0.5f, 1e-5f);
}

// A flash rises for 0.1 s and falls back for 0.2 s. The second activation arrives at the peak,
// where taking the shown colour as the new base would leave the paint red for good.
TEST_F(PlayerVisualRigTest, EffectFlashPeaksAndReturnsToTheBaseColour)
{
    SpawnPlayer();
    auto* renderer = rig->defaultVisualRoot->GetChild(0)->gameObject().AddComponent<Platform::MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Platform::Material>();
    renderer->sharedMaterial->SetColor("_Color", {0.2f, 0.2f, 0.2f, 1.0f});
    rig->effectFlashRenderer = renderer;
    rig->effectFlashColor = {1.0f, 0.0f, 0.0f, 1.0f};

    player->OnEffectActivated("turbo");
    Steps(5); // 0.1 s up
    EXPECT_NEAR(renderer->material().GetColor("_Color").r, 1.0f, 0.05f);
    player->OnEffectActivated("turbo"); // restarts from the base colour, not from the peak
    // 30 steps are 0.6 s, twice the length of a whole flash, so the colour must have settled.
    Steps(30);
    EXPECT_NEAR(renderer->material().GetColor("_Color").r, 0.2f, 1e-4f);
    EXPECT_NEAR(renderer->material().GetColor("_Color").g, 0.2f, 1e-4f);
    EXPECT_EQ(renderer->sharedMaterial->GetColor("_Color").r, renderer->material().GetColor("_Color").r);

}

// A flash aimed at a renderer that went away with its model must run without it, and the rig's
// reference must read as empty afterwards.
TEST_F(PlayerVisualRigTest, FlashRendererOnAReplacedModelIsForgotten)
{
    // The scene wires the flash to a renderer of the default model, which a bought model replaces
    // before the first flash.
    SpawnPlayer();
    rig->effectFlashRenderer = rig->defaultVisualRoot->GetChild(0)->gameObject().AddComponent<Platform::MeshRenderer>();
    player->SetPermanentVisual(ModelPrefab("Bought", {1.0f, 1.0f, 1.0f}, {}, false));
    Steps(1);
    player->OnEffectActivated("turbo");
    Steps(20);
    EXPECT_FALSE(rig->effectFlashRenderer);
}

// An empty permanent prefab removes the default model with no override to take its place.
// Listeners need the notification to drop points they read from that model; RopePoint() then
// answers with the rig's own ropePoint.
TEST_F(PlayerVisualRigTest, LosingTheModelInUseIsReportedSoRopePointReadersLetGo)
{
    SpawnPlayer();
    int changes = 0;
    player->OnVisualChanged.Add([&changes] { ++changes; });
    player->SetPermanentVisual(Platform::Prefab{});
    EXPECT_EQ(player->ActiveVisual(), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(player->RopePoint(), rig->ropePoint);
}

// The flash is stepped without tweens, but frame for frame as the two colour tweens it stands for:
// started between frames, from inside a tween callback, and again before it ended.
TEST_F(PlayerVisualRigTest, TheFlashColoursThePaintFrameForFrameAsItsTwoTweensWould)
{
    // The paint sits on its own object and starts at the same colour as the oracle material, which
    // real tweens drive. Both are flashed together and compared after each frame.
    SpawnPlayer();
    auto* paint = Platform::GameObject::Create("Paint")->AddComponent<Platform::MeshRenderer>();
    paint->sharedMaterial = std::make_shared<Platform::Material>("Paint");
    paint->sharedMaterial->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    rig->effectFlashRenderer = paint;
    rig->effectFlashColor = {1.0f, 0.9f, 0.3f, 1.0f};

    Platform::Material oracle("Oracle");
    const Platform::Color base{0.2f, 0.4f, 0.6f, 1.0f};
    Platform::TweenCase leg;
    auto oracleFlash = [&] {
        // Ends the leg still in progress, so that it cannot go on writing to the oracle beside the
        // new flash.
        leg.Kill();
        oracle.SetColor("_Color", base);
        auto set = [&](Platform::Color c) { oracle.SetColor("_Color", c); };
        leg = Platform::TweenService::DoColor(base, rig->effectFlashColor, 0.1f, set);
        // `set` is captured by copy because it is local to oracleFlash and gone by the time the
        // rise completes; `leg` is captured by reference so that a later Kill() reaches the fall
        // as well.
        leg.OnComplete([&, set] { leg = Platform::TweenService::DoColor(rig->effectFlashColor, base, 0.2f, set); });
    };
    auto expectSame = [&](int frames, const char* when) {
        // Uneven frame lengths make the rise end in the middle of a frame, and the zero-length
        // frame must leave both colours in step too. The sequence starts over with each call.
        const double dts[] = {1.0 / 60.0, 0.033, 0.02, 0.05, 0.0};
        for (int i = 0; i < frames; ++i) {
            engine->Tick(dts[i % 5]);
            const Platform::Color shown = rig->effectFlashRenderer->sharedMaterial->GetColor("_Color");
            // Compared exactly, without a tolerance, so the rig has to match the tweens' easing
            // and rounding. A failure leaves only this lambda; the test body carries on.
            ASSERT_EQ(shown, oracle.GetColor("_Color")) << when << ", frame " << i;
        }
    };

    rig->Flash();
    oracleFlash();
    // The four frames add up to about 0.12 s, past the 0.1 s rise but short of the full 0.3 s, so
    // the next flash interrupts the fall.
    expectSame(4, "between frames");
    rig->Flash();
    oracleFlash();
    expectSame(30, "again before the end");
    EXPECT_NEAR(oracle.GetColor("_Color").r, base.r, 1e-6f) << "back to the paint's own colour";
    // The oracle's tweens have finished by now, so a nonzero count would mean the rig had started
    // tweens of its own.
    EXPECT_EQ(tweens->ActiveCount(), 0);

    // Starts both flashes while the tween service is running its callbacks, where it matters
    // whether the current frame's time already counts towards the new flash. The callback runs
    // during the ticks below, while the locals it refers to are still alive.
    Platform::TweenService::NextFrame([&] {
        rig->Flash();
        oracleFlash();
    });
    expectSame(30, "from a tween callback");
}

} // namespace
