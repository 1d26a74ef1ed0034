#include "app/Autoplayer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/UiDriver.h"
#include "app/VehiclePilot.h"
#include "economy/CurrencyController.h"
#include "economy/upgrades/BaseUpgrade.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelSceneController.h"
#include "game/flow/StartPoint.h"
#include "game/launch/AimDragInput.h"
#include "game/launch/TouchMoveInput.h"
#include "game/player/PlayerController.h"
#include "game/world/AcceleratorPlatform.h"
#include "game/world/BoostRamp.h"
#include "game/world/Chasm.h"
#include "game/world/CoinPickup.h"
#include "game/world/Ring.h"
#include "game/world/SolidBreakableBehavior.h"
#include "game/world/Water.h"
#include "platform/core/Find.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/pages/UIGame.h"
#include "ui/pages/UILaunch.h"
#include "ui/pages/UILevelComplete.h"
#include "ui/pages/UIProgression.h"
#include "ui/pages/UIRunResult.h"
#include "ui/pages/UIStartScreen.h"
#include "ui/pages/UpgradeSlot.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr const char* TapToStartPath = "UI/Start Screen/Safe Area/Tap To Start";
constexpr const char* ProgressionBackPath = "UI/Progression/Safe Area/Back Button";
constexpr const char* AimDragPath = "UI/Launch/Aim Drag Input";
constexpr const char* TimingAimPath = "UI/Launch/Timing Aim Input";
constexpr const char* MoveInputPath = "UI/Game/Move Input";
constexpr float FallbackStickRadius = 80.0f; // px, when the stick shows no base

bool IsAdShowing()
{
    // The cast gives null both when no provider is set and when another kind is installed; either
    // way no advertisement counts as showing.
    const auto* provider = dynamic_cast<const TestAdvertisingProvider*>(Advertising::Provider());
    return provider && provider->IsShowing();
}

bool IsUsable(const Button* button)
{
    return button && button->gameObject().activeInHierarchy() && button->interactable();
}

bool IsActive(const GameObject* object)
{
    return object && object->activeInHierarchy();
}

// Nothing lies over the object at its centre (an overlay fading out, an advertisement).
bool IsUncovered(const GameObject& object)
{
    // Without a screen position or an event system the object counts as covered, so
    // WaitForStartScreen keeps waiting rather than letting a blind tap through.
    const auto centre = UiDriver::ScreenCentre(object);
    EventSystem* events = EventSystem::EnsureCurrent();
    if (!centre || !events)
        return false;

    GameObject* top = events->RaycastTop(*centre);
    // The topmost hit may be a child, such as a button's label, so the walk climbs the parents;
    // meeting the object on the way means it or a descendant is on top.
    for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &object)
            return true;
    return false;
}

PlayerController* Player()
{
    GameController* game = GameController::Instance();
    return game ? game->Character() : nullptr;
}

// The price a slot shows, as the player reads it; INT_MAX when it shows none.
int ShownPrice(const UpgradeSlot& slot)
{
    const Text* cost = slot.costText.Get();
    if (!cost)
        return INT_MAX;
    std::string digits;
    // Only digits are kept, so a price shown as "1,250" reads as 1250.
    for (char c : cost->text())
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Nine digits reach at most 999,999,999, which fits an int, so std::stoi cannot go out of
    // range; an empty string would make it throw too.
    if (digits.empty() || digits.size() > 9)
        return INT_MAX;
    return std::stoi(digits);
}

UIResultPageBase* ShownResultPage(UiDriver& driver)
{
    if (auto* page = driver.FindPage<UIRunResult>(); driver.IsPageReady(page))
        return page;
    if (auto* page = driver.FindPage<UILevelComplete>(); driver.IsPageReady(page))
        return page;
    return nullptr;
}

// What the steering looks at on the course, each kind in the order FindObjectsOfType gives.
struct CourseObjects {
    std::vector<const BoostRamp*> ramps;
    std::vector<const AcceleratorPlatform*> pads;
    std::vector<const SolidBreakableBehavior*> walls;
    std::vector<const Water*> waters;
    std::vector<const Chasm*> chasms;
    std::vector<const Ring*> rings;
    std::vector<const CoinPickup*> coins;
};

template <class T>
void Collect(std::vector<const T*>& out, Component* component)
{
    if (const T* t = GameObject::ComponentAs<T>(component))
        out.push_back(t);
}

// The walk of FindObjectsOfType (active objects of every loaded scene, depth first, components
// in order, none destroyed), once for every kind.
void GatherCourse(CourseObjects& course)
{
    Engine* engine = Engine::Current();
    if (!engine)
        return;
    engine->Scenes().ForEachScene([&](const Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects())
            root->Walk(false, [&](const GameObject& object) {
                for (const auto& owned : object.Components()) {
                    Component* component = owned.get();
                    if (component->IsDestroyed())
                        continue;
                    Collect(course.ramps, component);
                    Collect(course.pads, component);
                    Collect(course.walls, component);
                    Collect(course.waters, component);
                    Collect(course.chasms, component);
                    Collect(course.rings, component);
                    Collect(course.coins, component);
                }
                return true;
            });
    });
}

} // namespace

// The driver is kept by reference and must outlive this object.
Autoplayer::Autoplayer(UiDriver& driver, std::uint32_t seed, AutoplayerSettings settings)
    : driver(driver), settings(settings), random(seed)
{
}

double Autoplayer::Uniform(double min, double max)
{
    // The distribution is built anew for each call, so no state but the generator's carries over.
    // The value is never below min, so a test like Uniform(0, 1) < chance cannot pass for a chance
    // of 0.
    return std::uniform_real_distribution<double>(min, max)(random);
}

bool Autoplayer::StartScreenReady()
{
    // The reward is in the wallet before its coins fly; the player still taps once they landed,
    // as a person does, which also keeps the pace (and so every seed's runs) as it was.
    return StartScreenMissing() == nullptr;
}

// What keeps the start screen from being ready, for the error of one that never comes.
const char* Autoplayer::StartScreenMissing()
{
    GameController* game = GameController::Instance();
    PlayerController* player = Player();
    UIStartScreen* start = driver.FindPage<UIStartScreen>();
    if (!game || !game->IsRunnable() || !game->IsLevelReady())
        return "the level is not ready";
    if (!player || player->State() != CharacterState::Idle)
        return "the player does not wait at the start";
    if (!driver.IsPageReady(start))
        return "the start screen is not shown";
    if (start->PendingCloudReward() != 0)
        return "the start screen's coins are still on their way";
    if (IsAdShowing())
        return "an advertisement is showing";
    if (!IsUsable(start->tapToStartButton.Get()))
        return "tap to start is not usable";
    if (!IsUncovered(start->tapToStartButton->gameObject()))
        return "something covers tap to start";
    return nullptr;
}

bool Autoplayer::WaitForStartScreen(double limit)
{
    // A new level opens the progression road first; a player watches the unlock, then goes back.
    const double until = driver.Now() + limit;
    startScreenProblem.clear();
    while (true) {
        const bool ready = driver.WaitUntil(until - driver.Now(), [&] {
            return StartScreenReady() || driver.IsPageReady(driver.FindPage<UIProgression>());
        });
        if (!ready) {
            const char* problem = StartScreenMissing();
            startScreenProblem = problem ? problem : "";
            return false;
        }
        if (StartScreenReady())
            return true;
        driver.WaitUntil(settings.progressionWatch, [&] { return StartScreenReady(); });
        std::string problem;
        if (driver.IsPageReady(driver.FindPage<UIProgression>()) && !driver.Press(ProgressionBackPath, problem))
            return false;
    }
}

bool Autoplayer::PlayAttempt(int number, std::string& error)
{
    startScreenProblem.clear();
    auto fail = [&](const std::string& what, double limit) {
        driver.ReleaseAll();
        error = fmt::format("attempt {}: {} within {:.0f} s of game time", number, what, limit);
        if (!startScreenProblem.empty())
            error += fmt::format(" ({})", startScreenProblem);
        return false;
    };
    if (!WaitForStartScreen(settings.startScreenLimit))
        return fail("the start screen did not become ready", settings.startScreenLimit);
    // A visit that shops buys what the wallet pays for, cheapest first, as a player saving for
    // the finish would; one stage a visit would make the pace, not the prices, set the progress.
    if (Uniform(0.0, 1.0) < settings.buyChance)
        for (int bought = 0; bought < settings.maxPurchasesPerVisit && MaybeBuyUpgrade(); ++bought)
            if (!WaitForStartScreen(settings.startScreenLimit))
                return fail("the start screen did not come back after the purchase", settings.startScreenLimit);

    std::string problem;
    if (!driver.Press(TapToStartPath, problem)) {
        error = fmt::format("attempt {}: cannot tap to start: {}", number, problem);
        return false;
    }
    if (!driver.WaitUntil(settings.launchLimit, [&] {
            PlayerController* player = Player();
            return player && player->State() == CharacterState::Aiming && driver.IsPageReady(driver.FindPage<UILaunch>());
        }))
        return fail("the launch page did not open after the tap", settings.launchLimit);

    std::string phase;
    if (!Aim(phase))
        return fail(phase, settings.launchLimit);
    if (!Steer())
        return fail("the run did not end", settings.runLimit);
    if (!FinishResult(phase))
        return fail(phase, settings.resultLimit);
    if (!WaitForStartScreen(settings.startScreenLimit))
        return fail("the start screen did not come back after the result", settings.startScreenLimit);
    return true;
}

// Returns true once a buy button has been tapped; purchases counts the same taps. False means that
// nothing was touched.
bool Autoplayer::MaybeBuyUpgrade()
{
    UIStartScreen* start = driver.FindPage<UIStartScreen>();
    if (!start)
        return false;
    UpgradeSlot* cheapest = nullptr;
    int cheapestPrice = INT_MAX;
    for (UpgradeSlot* slot : start->UpgradeSlots()) {
        if (!slot || !IsActive(&slot->gameObject()) || !IsUsable(slot->buyButton.Get()))
            continue;
        // Gems are kept for what coins cannot buy: only a stage the wallet pays at its own price.
        const Upgrades::BaseUpgrade* upgrade = slot->Upgrade();
        const Upgrades::BaseUpgradeStage* next = upgrade ? upgrade->NextStage() : nullptr;
        if (!next || !CurrencyController::HasAmount(next->currencyType, next->price))
            continue;
        const int price = ShownPrice(*slot);
        // The null test lets the first payable slot in even when its price reads INT_MAX, which
        // the strict comparison would refuse. On a tie the earlier slot stays: prices 50, 30, 30
        // pick the second.
        if (!cheapest || price < cheapestPrice) {
            cheapest = slot;
            cheapestPrice = price;
        }
    }
    if (!cheapest)
        return false;
    const auto centre = UiDriver::ScreenCentre(cheapest->buyButton->gameObject());
    if (!centre)
        return false;
    driver.Tap(*centre);
    ++purchases;
    // The purchase's cinematic, when there is one, hides the start screen at once.
    driver.Wait(0.1);
    return true;
}

// Picks the method by which input object is active, the drag before the timing one, and returns
// true once the player has left Aiming. phase is written only on failure.
bool Autoplayer::Aim(std::string& phase)
{
    PlayerController* player = Player();
    GameObject* drag = UiDriver::Find(AimDragPath);
    GameObject* timing = UiDriver::Find(TimingAimPath);
    if (IsActive(drag)) {
        const auto* input = drag->GetComponent<AimDragInput>();
        const auto centre = UiDriver::ScreenCentre(*drag);
        if (!input || !centre) {
            phase = "the drag aim input has no place on the screen";
            return false;
        }
        const float full = input->maxPullPixels;
        // With a full pull of 200 px and the default settings, pull lies between 120 and 200 px
        // and side between -30 and 30 px.
        const float pull = full * static_cast<float>(Uniform(settings.minPull, settings.maxPull));
        const float side = full * static_cast<float>(Uniform(-settings.maxSide, settings.maxSide));
        Vector2 from = *centre;
        // A finger cannot pull past the bottom edge: start higher when the area is low.
        from.y = std::max(from.y, pull + 2.0f);
        // Pulling back lowers y: a centre at 90 with a pull of 150 starts at 152 and ends at 2.
        // The clamp keeps the end one pixel inside the left and right edges.
        const Vector2 to{std::clamp(from.x + side, 1.0f, static_cast<float>(Screen::width()) - 1.0f), from.y - pull};
        driver.Drag(from, to, Uniform(settings.minDragSeconds, settings.maxDragSeconds));
    } else if (IsActive(timing)) {
        const auto centre = UiDriver::ScreenCentre(*timing);
        if (!centre) {
            phase = "the timing aim input has no place on the screen";
            return false;
        }
        // This input takes a single tap, so the random wait is what varies one attempt from the
        // next.
        driver.Wait(Uniform(0.4, 1.6));
        driver.Tap(*centre);
    } else {
        phase = "no aim input is shown on the launch page";
        return false;
    }
    // Any state other than Aiming passes, so a run that is already over by the time of the check
    // still counts as launched.
    if (!driver.WaitUntil(settings.launchLimit, [&] { return player && player->State() != CharacterState::Aiming; })) {
        phase = "the release did not launch the vehicle";
        return false;
    }
    return true;
}

bool Autoplayer::Steer()
{
    GameController* game = GameController::Instance();
    PlayerController* player = Player();
    if (!game || !player)
        return false;
    auto ended = [&] {
        const UIPage* result = driver.FindPage<UIRunResult>();
        const UIPage* complete = driver.FindPage<UILevelComplete>();
        return (result && result->IsPageDisplayed()) || (complete && complete->IsPageDisplayed()) || game->IsLevelCompleted() ||
               player->State() == CharacterState::Idle;
    };
    GameObject* stickObject = UiDriver::Find(MoveInputPath);
    const auto stickCentre = stickObject ? UiDriver::ScreenCentre(*stickObject) : std::nullopt;
    const TouchMoveInput* stick = stickObject ? stickObject->GetComponent<TouchMoveInput>() : nullptr;
    const LevelSceneController* scene = game->LevelScene();
    const Transform* startPoint = scene && scene->startPoint ? &scene->startPoint->transform() : nullptr;

    // What a player aims for: the boosts (ramps, pads, rings) and the coins, as places on the
    // course; gathered once, as they stay where they are during the run.
    struct Target {
        Vector3 at;
        bool boost;
    };
    // One walk over the loaded scenes instead of one per kind; each kind keeps the order its own
    // search would give.
    CourseObjects course;
    GatherCourse(course);
    std::vector<Target> targets;
    for (const auto* ramp : course.ramps)
        if (ramp->acceleration > 0.0f)
            targets.push_back({ramp->transform().position(), true});
    for (const auto* pad : course.pads)
        targets.push_back({pad->transform().position(), true});
    // And what a player keeps clear of: a plank wall stops a car that is not fast.
    std::vector<Vector3> walls;
    for (const auto* wall : course.walls)
        walls.push_back(wall->transform().position());
    // And the ponds, and the chasms of a vehicle that cannot fly over them, by their extent.
    struct Hazard {
        Vector3 at;
        float halfWidth, halfLength;
    };
    std::vector<Hazard> hazards;
    auto addHazard = [&](const Behaviour& hazard) {
        if (const Collider* volume = hazard.gameObject().GetComponent<Collider>()) {
            const Bounds box = volume->bounds();
            if (box.extents.x <= settings.maxHazardHalfWidth)
                hazards.push_back({box.center, box.extents.x, box.extents.z});
        }
    };
    for (const auto* water : course.waters)
        addHazard(*water);
    if (!player->CanFly())
        for (const auto* chasm : course.chasms)
            addHazard(*chasm);
    for (const auto* ring : course.rings)
        targets.push_back({ring->transform().position(), true});
    for (const auto* coin : course.coins)
        targets.push_back({coin->transform().position(), false});

    int finger = 0;
    float lastLateral = 0.0f;
    bool haveLast = false;
    Vector2 fingerAt{0.0f};
    const double end = driver.Now() + settings.runLimit;
    while (!ended()) {
        if (driver.Now() >= end || driver.engine().quitRequested) {
            if (finger)
                driver.Up(finger);
            return false;
        }
        const bool steering = settings.steer && stickCentre && startPoint && player->State() == CharacterState::Launched &&
                              driver.IsPageReady(driver.FindPage<UIGame>());
        if (!steering) {
            if (finger) {
                driver.Up(finger);
                finger = 0;
            }
            driver.Step();
            continue;
        }
        if (!finger) {
            finger = driver.Down(*stickCentre);
            fingerAt = *stickCentre;
        }
        // What a person sees: how far the car is off the course's middle and where it drifts.
        Vector3 forward = player->CourseForward();
        forward.y = 0.0f;
        if (glm::dot(forward, forward) < 1e-6f)
            forward = Vector3(0.0f, 0.0f, 1.0f);
        forward = glm::normalize(forward);
        const Vector3 right = glm::normalize(glm::cross(Vector3(0.0f, 1.0f, 0.0f), forward));
        const float lateral = glm::dot(player->transform().position() - startPoint->position(), right);
        const float drift = haveLast ? (lateral - lastLateral) / static_cast<float>(driver.FrameDt()) : 0.0f;
        lastLateral = lateral;
        haveLast = true;
        // The nearest boost a little ahead, else the nearest coin, within reach of the stick;
        // with none, the middle of the course.
        const Vector3 here = player->transform().position();
        float aim = 0.0f;
        bool aiming = false;
        float best = 1e9f;
        // A slow car turned on the ground scrubs off what little speed it has: it only keeps
        // straight then.
        const bool fastEnough = player->Speed() >= settings.minTargetSpeed;
        for (const bool boosts : {true, false}) {
            if (!fastEnough)
                break;
            for (const Target& target : targets) {
                if (target.boost != boosts)
                    continue;
                const Vector3 to = target.at - here;
                const float ahead = glm::dot(to, forward);
                const float side = glm::dot(target.at - startPoint->position(), right);
                const float reach = boosts ? settings.boostLookAhead : settings.coinLookAhead;
                if (ahead < settings.minTargetAhead || ahead > reach || std::abs(side - lateral) > settings.maxTargetSide ||
                    ahead >= best)
                    continue;
                best = ahead;
                aim = side;
                aiming = true;
            }
            if (aiming)
                break;
        }
        for (const Vector3& wall : walls) {
            const float ahead = glm::dot(wall - here, forward);
            const float side = glm::dot(wall - startPoint->position(), right);
            if (ahead < 0.0f || ahead > settings.wallLookAhead || std::abs(side - aim) >= settings.wallClearance)
                continue;
            // Pass it on the side of the middle of the course.
            aim = side > 0.0f ? side - settings.wallClearance : side + settings.wallClearance;
            aiming = true;
        }
        bool avoiding = false;
        for (const Hazard& hazard : hazards) {
            const float ahead = glm::dot(hazard.at - here, forward);
            const float side = glm::dot(hazard.at - startPoint->position(), right);
            const float clearance = hazard.halfWidth + settings.hazardMargin;
            if (ahead < -hazard.halfLength || ahead > settings.wallLookAhead + hazard.halfLength || std::abs(side - aim) >= clearance)
                continue;
            aim = side > 0.0f ? side - clearance : side + clearance;
            aiming = true;
            avoiding = true;
        }
        const float off = lateral + drift * settings.steerLookAhead - aim;
        const float dead = aiming ? settings.targetDeadMetres : settings.steerDeadMetres;
        const float beyond = std::max(std::abs(off) - dead, 0.0f);
        const float span = std::max(settings.steerFullMetres - dead, 0.1f);
        const float most = aiming && !avoiding ? settings.targetMaxStick : 1.0f; // a pond is worth the whole stick
        const float want = off > 0.0f ? -std::min(beyond / span, most) : std::min(beyond / span, most);
        float radius = FallbackStickRadius;
        if (stick && stick->background && stick->background->gameObject().activeInHierarchy())
            radius = std::max(stick->background->screenRect().width * 0.5f, 1.0f);
        // A finger that stays put sends no moves; under half a pixel is staying put.
        const Vector2 to = *stickCentre + VehiclePilot::Stick(*player, want) * radius;
        if (glm::distance(to, fingerAt) >= 0.5f) {
            driver.MoveNow(finger, to);
            fingerAt = to;
        }
        driver.Step();
    }
    if (finger)
        driver.Up(finger);
    return true;
}

bool Autoplayer::FinishResult(std::string& phase)
{
    UIResultPageBase* page = nullptr;
    // The condition stores the page it finds, so the steps below work on the very page that ended
    // the wait.
    if (!driver.WaitUntil(settings.resultLimit, [&] { return (page = ShownResultPage(driver)) != nullptr; })) {
        phase = "no result page opened after the run";
        return false;
    }
    // A person waits for the count and the buttons before choosing.
    if (!driver.WaitUntil(settings.resultLimit, [&] { return page->IsRevealed() && IsUsable(page->continueButton.Get()); })) {
        phase = "the result page did not offer continue";
        return false;
    }
    driver.Wait(Uniform(0.2, 0.6));
    // The chance is drawn only when the button is usable, so how many numbers a seed has used
    // depends on what the page offered.
    if (IsUsable(page->doubleButton.Get()) && Uniform(0.0, 1.0) < settings.doubleChance) {
        const auto centre = UiDriver::ScreenCentre(page->doubleButton->gameObject());
        if (centre) {
            driver.Tap(*centre);
            ++doublings;
            if (!driver.WaitUntil(settings.resultLimit, [&] { return !IsAdShowing(); })) {
                phase = "the rewarded video did not end";
                return false;
            }
            // The doubled count runs after the video.
            if (page->IsDoubled())
                driver.Wait(UIResultPageBase::DoubleCountDuration + 0.2);
        }
    }
    // The position is taken only now, after a possible doubling, so the tap goes where the button
    // is at this moment.
    const auto centre = page->continueButton ? UiDriver::ScreenCentre(page->continueButton->gameObject()) : std::nullopt;
    if (!centre) {
        phase = "the continue button has no place on the screen";
        return false;
    }
    driver.Tap(*centre);
    // The level complete page goes with the game scene's reload: hold it weakly.
    const Ref<UIResultPageBase> held(page);
    // An emptied reference counts as success, because the page left with its scene. It has to be
    // tested first, and through held, since the plain page pointer would dangle by then.
    if (!driver.WaitUntil(settings.resultLimit, [&] { return !held || held->IsContinued(); })) {
        phase = "continue was not taken";
        return false;
    }
    return true;
}

} // namespace Kestova
