// The booster pieces that need no course: the weighted picks of spawners and boxes over the
// engine's seeded randomness, the spawner's roll, and the HUD's slots fed by the controller's
// events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/boosters/ActiveBoosterHUD.h"
#include "game/boosters/ActiveBoosterSlot.h"
#include "game/boosters/BoosterBoxPickup.h"
#include "game/boosters/BoosterController.h"
#include "game/boosters/BoosterCubeBehavior.h"
#include "game/boosters/BoosterPickup.h"
#include "game/boosters/BoosterSpawner.h"
#include "game/boosters/CoinsFeverBooster.h"
#include "game/boosters/TurboBooster.h"
#include "game/boosters/IronSkinBooster.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "support/TweenStepper.h"
#include "ui/UIPage.h"

using namespace Kestova;
using Platform::GameObject;

namespace {

// Exercises the booster pieces by direct calls: chosen values go into PickFor, ResetState stands
// for the reset between runs, and the HUD gets events raised by hand on the controller's static
// events. BoosterWorld supplies the engine and tween service and reseeds the random numbers before
// each test, so even the statistical checks give the same result on every run. Time moves only
// through Tick, in steps of 1/60 s, which lets the cube and HUD tests compute the expected blend
// and fill from frame counts. BarePage is a page with empty hooks, there because the HUD's Init
// takes one.
class BarePage : public UIPage {
public:
    void Init() override {}
    void OnShow() override {}
    void OnHide() override {}
};

// Makes a TurboBooster whatever the id, so tests tell boosters apart by pointer. The weight goes
// to dropWeight, which the box reads; a spawner has weights in its own entries. The icon name
// follows the id, so "turbo" gets "icon_turbo".
std::shared_ptr<Booster> Named(const std::string& id, float weight = 1.0f)
{
    auto booster = std::make_shared<TurboBooster>();
    booster->id = id;
    booster->dropWeight = weight;
    booster->icon = {"icon_" + id, {128.0f, 128.0f}};
    return booster;
}

class BoosterWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        // The random state is shared by the whole process; reseeding here keeps a test's draws
        // independent of which tests ran before it.
        Platform::Random::InitState(Platform::Random::DefaultSeed);
    }
    // The stepper is taken out while the engine still exists, and the tween service goes last so
    // that it outlives whatever the engine tears down.
    void TearDown() override
    {
        engine->RemoveSystem(&stepper);
        engine.reset();
        tweens.reset();
    }
    // Leaves pickup unset, which is enough for the pick functions; a test that calls ResetState
    // assigns one first.
    BoosterSpawner* Spawner(const std::vector<std::pair<std::shared_ptr<Booster>, float>>& entries)
    {
        auto* spawner = GameObject::Create("Spawner")->AddComponent<BoosterSpawner>();
        for (const auto& [booster, weight] : entries)
            spawner->entries.push_back({booster, weight});
        return spawner;
    }
    // Sixty frames make one second, the scale behind the frame counts in the tests.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine->Tick(1.0 / 60.0);
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
};

TEST_F(BoosterWorld, AWeightedPickTakesTheFirstEntryWhoseRunningWeightReachesTheValue)
{
    const auto a = Named("a"), b = Named("b");
    struct Case {
        float weightA, weightB, r;
        const Booster* expected;
    };
    // Weights 3 and 1 give running sums 3 and 4. A value of 3.0 is still reached by the first sum
    // and takes a, while 3.01 needs the second and takes b.
    const Case cases[] = {
        {3.0f, 1.0f, 0.0f, a.get()},  {3.0f, 1.0f, 3.0f, a.get()}, {3.0f, 1.0f, 3.01f, b.get()},
        {3.0f, 1.0f, 4.0f, b.get()},  {3.0f, 1.0f, 9.0f, b.get()}, // past the total by rounding: the last
        {0.0f, 2.0f, 0.0f, a.get()},  // the running sum 0 already reaches 0
        {0.0f, 2.0f, 0.001f, b.get()},
    };
    for (const Case& c : cases) {
        BoosterSpawner* spawner = Spawner({{a, c.weightA}, {b, c.weightB}});
        EXPECT_EQ(spawner->PickFor(c.r).get(), c.expected) << c.weightA << ":" << c.weightB << " at " << c.r;

        // The spawner case above used entry weights, but the box uses the boosters' own
        // dropWeight. Both must be set before Awake, and each case needs a new box because later
        // changes would not reach it.
        a->dropWeight = c.weightA;
        b->dropWeight = c.weightB;
        auto* box = GameObject::Create("Box")->AddComponent<BoosterBoxPickup>();
        box->possibleBoosters = {a, b};
        box->Awake(); // the weights are taken when the box is made
        EXPECT_EQ(box->PickFor(c.r), c.expected) << "box " << c.weightA << ":" << c.weightB << " at " << c.r;
    }

    Platform::LogCapture log;
    // With every weight 0 there is no total to draw from, so the pick gives null and a warning
    // that ends with the spawner's object name.
    BoosterSpawner* none = Spawner({{a, 0.0f}, {b, 0.0f}});
    EXPECT_EQ(none->PickByWeight(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning, "[Booster Spawner]: All entry weights are 0, nothing to spawn. (Spawner)"));
    auto* emptyBox = GameObject::Create("Box")->AddComponent<BoosterBoxPickup>();
    // By the running sum alone a weight of 0 would already reach the value 0, as in the 0 and 2
    // case above. A box whose total is 0 has to give null instead.
    emptyBox->possibleBoosters = {Named("zero", 0.0f)};
    emptyBox->Awake();
    EXPECT_EQ(emptyBox->PickFor(0.0f), nullptr) << "a box of no weight gives nothing";
}

TEST_F(BoosterWorld, OverTheSeededRandomThePicksFollowTheWeightsAndRepeat)
{
    const auto a = Named("a"), b = Named("b");
    BoosterSpawner* spawner = Spawner({{a, 3.0f}, {b, 1.0f}});
    // Returns raw pointers, valid because a and b hold the boosters for the whole test.
    const auto draw = [&](int n) {
        std::vector<const Booster*> picks;
        for (int i = 0; i < n; ++i)
            picks.push_back(spawner->PickByWeight().get());
        return picks;
    };
    Platform::Random::InitState(1234u);
    const std::vector<const Booster*> first = draw(4000);
    // The state is set back to the same seed, because the first 4000 draws have moved it on.
    Platform::Random::InitState(1234u);
    EXPECT_EQ(draw(4000), first) << "the same seed picks the same boosters";
    const auto firsts = std::count(first.begin(), first.end(), a.get());
    // The expected share is 3 / (3 + 1) = 0.75, or 3000 of 4000 picks. The tolerance of 0.03
    // allows 120 picks either way, over four standard deviations.
    EXPECT_NEAR(static_cast<double>(firsts) / 4000.0, 0.75, 0.03);
}

TEST_F(BoosterWorld, ASpawnerShowsItsPickupOnlyInTheRunsItsChanceGivesAndRerollsAtTheReset)
{
    const auto a = Named("a"), b = Named("b");
    BoosterSpawner* spawner = Spawner({{a, 1.0f}, {b, 1.0f}});
    GameObject* pickupObject = GameObject::Create("Pickup", &spawner->gameObject());
    spawner->pickup = pickupObject->AddComponent<BoosterPickup>();

    // A chance of 0 must both hide the pickup and leave no picked booster behind.
    spawner->spawnChance = 0.0f;
    spawner->ResetState();
    EXPECT_FALSE(pickupObject->activeSelf());
    EXPECT_EQ(spawner->Picked(), nullptr);

    spawner->spawnChance = 1.0f;
    std::set<const Booster*> seen;
    // With equal weights, missing one of the two boosters in 40 independent picks has a chance of
    // about 2 in 2^40, so both are expected to turn up.
    for (int i = 0; i < 40; ++i) {
        spawner->ResetState();
        ASSERT_TRUE(pickupObject->activeSelf());
        ASSERT_NE(spawner->Picked(), nullptr);
        // The pickup must carry the very booster the spawner reports, otherwise the player would
        // see one and receive another.
        EXPECT_EQ(spawner->pickup->CurrentBooster(), spawner->Picked());
        EXPECT_FALSE(spawner->pickup->IsCollected());
        seen.insert(spawner->Picked().get());
    }
    EXPECT_EQ(seen.size(), 2u) << "later resets may show another booster";

    // With the default chance about one run in five shows it.
    spawner->spawnChance = 0.2f;
    int shown = 0;
    for (int i = 0; i < 2000; ++i) {
        spawner->ResetState();
        shown += pickupObject->activeSelf();
    }
    // About 400 of the 2000 resets should show the pickup, with 60 either way allowed.
    EXPECT_NEAR(shown / 2000.0, 0.2, 0.03);
}

// A cube of two boosters shows each alone for 0.75 s and cross-fades into the next over the last
// 0.25 s of its second, its frame's colour following; a cube of one never fades.
TEST_F(BoosterWorld, ACubeCyclesItsIconsAndFrameColoursOutOfStepWithOtherCubes)
{
    const auto red = Named("red"), blue = Named("blue");
    red->frameMaterial = std::make_shared<Platform::Material>();
    red->frameMaterial->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    blue->frameMaterial = std::make_shared<Platform::Material>();
    blue->frameMaterial->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // Builds the model with separate glass and frame renderers, since icons and shine are read
    // from one property block and the colour from the other. The boosters are set before the chunk
    // is activated.
    const auto makeCube = [](const std::vector<std::shared_ptr<Booster>>& boosters) {
        GameObject* root = GameObject::Create("Cube");
        auto* cube = root->AddComponent<BoosterCubeBehavior>();
        cube->model = &GameObject::Create("Model", root)->transform();
        cube->glassRenderer = GameObject::Create("Glass", &cube->model->gameObject())->AddComponent<Platform::MeshRenderer>();
        cube->frameRenderer = GameObject::Create("Frame", &cube->model->gameObject())->AddComponent<Platform::MeshRenderer>();
        cube->SetBoosters(boosters);
        cube->OnChunkActivated();
        return cube;
    };
    BoosterCubeBehavior* two = makeCube({red, blue});
    BoosterCubeBehavior* one = makeCube({red});
    // The cube's own offset into the cycle. Added to the engine time it gives the clock from which
    // the loop below predicts icon and blend.
    const float phase = two->GlassBlock().GetFloat(BoosterCubeBehavior::ShinePhase);
    EXPECT_NE(phase, one->GlassBlock().GetFloat(BoosterCubeBehavior::ShinePhase));
    // Drawn as in a window (headless, nothing looks and the cubes keep still).
    Platform::RenderSystem& render = Platform::RenderSystem::For(*engine);
    // These ticks run without a Drawn call, so the model must keep its identity rotation.
    Tick(2);
    EXPECT_EQ(two->model->localRotation(), Platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) << "still while nothing looks";
    bool faded = false, alone = false;
    // Drawn is called before each tick to count as a viewer, and its result is not needed. The 150
    // frames last 2.5 s, longer than the two-second cycle, so both fades, red to blue and back,
    // come by whatever the phase.
    for (int frame = 0; frame < 150; ++frame) {
        (void)render.Drawn();
        Tick();
        // For example, t = 1.9 gives index 1 and blend (0.9 - 0.75) / 0.25 = 0.6: blue is showing
        // and 60% faded into red, so towardsBlue is 0.4. At t = 0.5 the clamp keeps the blend at 0
        // and the frame fully red.
        const float t = Platform::Time::time() + phase;
        const int index = static_cast<int>(std::floor(t)) % 2;
        const float blend = std::clamp((t - std::floor(t) - 0.75f) / 0.25f, 0.0f, 1.0f);
        ASSERT_EQ(two->CurrentIconIndex(), index) << t;
        ASSERT_NEAR(two->GlassBlock().GetFloat(BoosterCubeBehavior::IconBlend), blend, 1e-4f) << t;
        const Platform::Color frameColor = two->FrameBlock().GetColor(BoosterCubeBehavior::ColorProperty);
        const float towardsBlue = index == 0 ? blend : 1.0f - blend;
        ASSERT_NEAR(frameColor.b, towardsBlue, 1e-4f) << t;
        ASSERT_NEAR(frameColor.r, 1.0f - towardsBlue, 1e-4f) << t;
        // Records that the loop met both a fade in progress and an icon standing alone, so the
        // comparisons cannot pass on one of the two phases only.
        faded |= blend > 0.0f && blend < 1.0f;
        alone |= blend == 0.0f;
        EXPECT_EQ(one->CurrentIconIndex(), 0);
        EXPECT_EQ(one->GlassBlock().GetFloat(BoosterCubeBehavior::IconBlend), 0.0f);
    }
    EXPECT_TRUE(faded && alone);
    EXPECT_FALSE(one->FrameBlock().HasProperty(BoosterCubeBehavior::ColorProperty)) << "a single booster keeps its frame material";
}

// The HUD as the run page holds it: two slots, fed by the controller's events.
TEST_F(BoosterWorld, TheHudGivesEachTimedBoosterASlotThatDrainsAndRestartsOnARefresh)
{
    GameObject* page = GameObject::Create("Page");
    auto* uiPage = page->AddComponent<BarePage>();
    auto* hud = GameObject::Create("Active Boosters", page)->AddComponent<ActiveBoosterHUD>();
    std::vector<ActiveBoosterSlot*> slots;
    // The local list keeps the same order as the HUD's, so the checks can name a slot by its
    // index.
    for (int i = 0; i < 2; ++i) {
        GameObject* slotObject = GameObject::Create("Slot", &hud->gameObject());
        auto* slot = slotObject->AddComponent<ActiveBoosterSlot>();
        slot->icon = GameObject::Create("Icon", slotObject)->AddComponent<Platform::Image>();
        slot->timerFill = GameObject::Create("Timer", slotObject)->AddComponent<Platform::Image>();
        hud->slots.push_back(slot);
        slots.push_back(slot);
    }
    // The slots are in place before Init, which must leave them hidden until an event arrives.
    hud->Init(*uiPage);
    EXPECT_FALSE(slots[0]->IsShown());
    EXPECT_FALSE(slots[1]->IsShown());

    const auto turbo = Named("turbo");
    auto iron = std::make_shared<IronSkinBooster>();
    iron->id = "iron_skin";
    auto third = Named("third");
    auto fever = std::make_shared<CoinsFeverBooster>();
    // The events are static, so the test can raise them without a controller object. The second
    // argument of an activation is the duration in seconds.
    auto& activated = BoosterController::OnBoosterActivated();
    auto& deactivated = BoosterController::OnBoosterDeactivated();

    activated.Invoke(*fever, 0.0f);
    EXPECT_EQ(hud->ShownCount(), 0) << "an instant booster has no slot";

    activated.Invoke(*turbo, 5.0f);
    ASSERT_EQ(hud->SlotOf(*turbo), slots[0]);
    EXPECT_TRUE(slots[0]->IsShown());
    EXPECT_EQ(slots[0]->icon->sprite(), "icon_turbo");
    Tick(150); // 2.5 s
    // 2.5 s of a 5 s booster leave half the fill.
    EXPECT_NEAR(slots[0]->timerFill->fillAmount(), 0.5f, 0.02f);

    // A repeated activation must reuse the booster's slot rather than take the second one, and the
    // fill is back at 1 before any frame passes.
    activated.Invoke(*turbo, 5.0f); // taken again
    EXPECT_EQ(hud->ShownCount(), 1);
    EXPECT_FLOAT_EQ(slots[0]->timerFill->fillAmount(), 1.0f);
    Tick(60);
    // One second of five is gone, so 1 - 1/5 = 0.8. Had the timer not restarted, 3.5 s would have
    // passed and the fill would be 0.3.
    EXPECT_NEAR(slots[0]->timerFill->fillAmount(), 0.8f, 0.02f) << "the fill drains from full again";

    activated.Invoke(*iron, 6.0f);
    EXPECT_EQ(hud->SlotOf(*iron), slots[1]);
    Platform::LogCapture log;
    // Both slots are taken by now, so the third booster gets none and the HUD only warns.
    activated.Invoke(*third, 5.0f);
    EXPECT_EQ(hud->SlotOf(*third), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning,
                             "[ActiveBoosterHUD]: No free slot for a newly activated booster \xE2\x80\x94 add another slot in the Inspector."));

    deactivated.Invoke(*turbo);
    // The slot stays empty after the turbo ends: the booster turned away earlier was not queued
    // and needs a new activation.
    EXPECT_FALSE(slots[0]->IsShown());
    EXPECT_EQ(hud->SlotOf(*turbo), nullptr);
    activated.Invoke(*third, 5.0f);
    EXPECT_EQ(hud->SlotOf(*third), slots[0]) << "a freed slot takes the next booster";
    // Iron skin keeps the second slot; freeing the first does not move the others up.
    EXPECT_TRUE(slots[1]->IsShown());
}

} // namespace
