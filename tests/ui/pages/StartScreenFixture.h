/*
 * Assembles a complete start screen in SetUp: controller, page, two currency counters, cloud spawn
 * point and a shop with one slot for each registered upgrade line. Tests may still add slots,
 * buttons or visual targets; Start then initialises the controller and its pages, shows the screen
 * and waits out its fade. From there a test clicks buttons, steps time and reads balances, sounds,
 * particles and slot texts through the small query methods. Registered upgrades, the gem price and
 * the visual sequence are reached through static calls, so TearDown resets them for the next test.
 */
#pragma once
// A start screen with its counters and shop slots built by hand under a UI root, on the economy
// test world (engine, tweens, sound, save controller, wallet with 100 coins and 5 gems), with
// three registered upgrade lines and a particle service.
#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyFixture.h"
#include "economy/CurrencyUIPanelSimple.h"
#include "economy/cloud/CurrencyCloud.h"
#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "economy/upgrades/IncomeMultiplierUpgrade.h"
#include "economy/upgrades/LauncherPowerUpgrade.h"
#include "economy/upgrades/UpgradeGemPriceController.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/upgrades/VehicleEfficiencyUpgrade.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/services/ParticleService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "ui/UIController.h"
#include "ui/pages/UIStartScreen.h"
#include "ui/pages/UpgradeSlot.h"
#include "ui/pages/UpgradeVisualSequence.h"

namespace StartScreenTest {

// A stand-in for the launcher or the player: a body that bounces, one effect point, and a record
// of every look it was given, with the engine's unscaled time of the swap.
struct FakeVisualTarget : Platform::Behaviour, Kestova::IUpgradeVisualTarget {
    // Null until Create fills it. UpgradeScaleTargets hands it out as it is, so targets should be
    // made through Create.
    Platform::Transform* body = nullptr;
    std::vector<Platform::Transform*> fxPoints;
    // Grows in step with visualTimes: entry i of both belongs to the same swap.
    std::vector<std::string> visuals;
    std::vector<double> visualTimes;
    Platform::Engine* engine = nullptr;

    Platform::Transform* FocusPoint() override { return &transform(); }
    std::vector<Platform::Transform*> UpgradeFxPoints() override { return fxPoints; }
    std::vector<Platform::Transform*> UpgradeScaleTargets() override { return {body}; }
    float UpgradeFocusPadding() override { return 1.0f; }
    void SetPermanentVisual(const Platform::Prefab& prefab) override
    {
        visuals.push_back(prefab.name);
        // Without an engine the time is recorded as -1, which no real swap can have.
        visualTimes.push_back(engine ? engine->unscaledTime : -1.0);
    }

    static FakeVisualTarget* Create(Platform::Engine* engine)
    {
        auto* target = Platform::GameObject::Create("Launcher Stand-in")->AddComponent<FakeVisualTarget>();
        target->engine = engine;
        target->body = &Platform::GameObject::Create("Body", &target->transform())->transform();
        // A rest scale of 2 instead of 1 shows whether an animation multiplies the scale it found
        // and returns to it; code that went back to a fixed 1 would fail the tests.
        target->body->SetLocalScale(Platform::Vector3(2.0f));
        target->fxPoints.push_back(&Platform::GameObject::Create("Fx", &target->transform())->transform());
        return target;
    }
};

// Builds an upgrade line whose stage i costs priceStep * i and gives 10 * i percent. With five
// stages the prices are 0, 100, 200, 300 and 400. Stage 0 is the starting level, so the first
// purchase pays the price of stage 1. The highest level is stages - 1.
template <class U>
std::shared_ptr<U> Line(Kestova::Upgrades::UpgradeType type, const char* id, int stages, int priceStep = 100)
{
    auto upgrade = std::make_shared<U>();
    upgrade->upgradeType = type;
    upgrade->upgradeId = id;
    upgrade->title = id;
    for (int i = 0; i < stages; ++i) {
        // Takes the stage type from the upgrade's own vector, so one template serves lines with
        // different stage structs.
        typename decltype(upgrade->upgrades)::value_type stage;
        stage.bonusPercent = 10.0f * static_cast<float>(i);
        stage.price = priceStep * i;
        stage.previewSprite = {"stage_" + std::to_string(i), {}};
        upgrade->upgrades.push_back(stage);
    }
    return upgrade;
}

// Raw pointers to the widgets of one slot, so a test can read what the slot draws without going
// through the slot's own references. They are valid only while the slot's objects live.
struct SlotParts {
    Kestova::UpgradeSlot* slot = nullptr;
    Platform::Text* cost = nullptr;
    Platform::Text* level = nullptr;
    Platform::Image* costIcon = nullptr;
    Platform::Button* buy = nullptr;
    std::vector<Platform::Image*> pips;
};

struct StartScreenWorld : EconomyTest::EconomyWorld {
    using UpgradeType = Kestova::Upgrades::UpgradeType;

    Kestova::LogManager::Capture facade;
    std::unique_ptr<Platform::ParticleService> particles;
    // Kept as members so that a test can change prices, looks or the level of the same object that
    // was registered in SetUp.
    std::shared_ptr<Kestova::Upgrades::LauncherPowerUpgrade> power =
        Line<Kestova::Upgrades::LauncherPowerUpgrade>(UpgradeType::LauncherPower, "power", 5);
    std::shared_ptr<Kestova::Upgrades::IncomeMultiplierUpgrade> income =
        Line<Kestova::Upgrades::IncomeMultiplierUpgrade>(UpgradeType::IncomeMultiplier, "income", 5);

    Platform::RectTransform* ui = nullptr;
    Kestova::UIController* controller = nullptr;
    Kestova::UIStartScreen* screen = nullptr;
    Kestova::CurrencyUIPanelSimple* coinsPanel = nullptr;
    Platform::RectTransform* shop = nullptr;
    std::vector<SlotParts> slots;

    void SetUp() override
    {
        // The base goes first: everything below is created on the engine and services it brings
        // up.
        EconomyWorld::SetUp();
        particles = std::make_unique<Platform::ParticleService>();
        Platform::Screen::SetResolution(1080, 1920);
        // Only these two types are registered. VehicleEfficiency is left out, and the test for an
        // unregistered type depends on that.
        Kestova::Upgrades::UpgradesController::LoadUpgrades({power, income});

        ui = Platform::RectTransform::Create("UI");
        ui->gameObject().AddComponent<Platform::Canvas>();
        ui->gameObject().AddComponent<Platform::CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
        controller = ui->gameObject().AddComponent<Kestova::UIController>();

        Platform::RectTransform* page = Platform::RectTransform::Create("Start Screen", ui);
        page->Stretch();
        page->gameObject().AddComponent<Platform::Canvas>();
        screen = page->gameObject().AddComponent<Kestova::UIStartScreen>();
        Platform::RectTransform* safeArea = Platform::RectTransform::Create("Safe Area", page);
        screen->safeAreaRectTransform = safeArea;
        // The page's references are filled in by hand here, before Start initialises the pages.
        screen->tapToStartButton = Control<Platform::Button>("Tap To Start", safeArea);
        coinsPanel = Counter("Coins Panel", safeArea, Kestova::CurrencyType::Coins);
        screen->coinsPanel = coinsPanel;
        screen->gemsPanel = Counter("Gems Panel", safeArea, Kestova::CurrencyType::Gems);
        Platform::RectTransform* spawn = Platform::RectTransform::Create("Cloud Spawn", safeArea);
        spawn->SetAnchoredPosition({0.0f, -400.0f});
        screen->coinsCloudSpawnPoint = spawn;
        shop = Platform::RectTransform::Create("Shop", safeArea);
        // AddSlot does not touch this vector itself, so index 0 stays the launcher power slot and
        // index 1 the income slot even when a test adds more.
        slots.push_back(AddSlot("Launch Power", UpgradeType::LauncherPower));
        slots.push_back(AddSlot("Income", UpgradeType::IncomeMultiplier));
    }

    // Before Start: a test adds what it needs to the page first.
    void Start()
    {
        controller->Init();
        controller->InitPages();
        Kestova::UIController::ShowPage(screen);
        // 20 frames are 0.4 s at the 0.02 s step that Seconds counts with, enough for the fade-in
        // to end, so tests begin with a fully opened page.
        Frames(20);
    }

    // Clears the static state while the world still exists: the running sequence first, then the
    // registered upgrades and the raised gem price. The particle service was created after the
    // base set up and is released after the base is torn down, so it is still there for anything
    // the base destroys.
    void TearDown() override
    {
        Kestova::UpgradeVisualSequence::Unload();
        Kestova::Upgrades::UpgradesController::Clear();
        Kestova::Upgrades::UpgradeGemPriceController::ResetPurchases();
        EconomyWorld::TearDown();
        particles.reset();
    }

    template <class T> static T* Control(const char* name, Platform::RectTransform* parent)
    {
        return Platform::RectTransform::Create(name, parent)->gameObject().AddComponent<T>();
    }

    static Kestova::CurrencyUIPanelSimple* Counter(const char* name, Platform::RectTransform* parent,
                                                   Kestova::CurrencyType type)
    {
        Platform::RectTransform* rect = Platform::RectTransform::Create(name, parent);
        rect->SetAnchoredPosition({300.0f, 800.0f});
        auto* panel = rect->gameObject().AddComponent<Kestova::CurrencyUIPanelSimple>();
        panel->currencyType = type;
        panel->text = Control<Platform::Text>("Amount", rect);
        panel->icon = Control<Platform::Image>("Icon", rect);
        return panel;
    }

    // Creates one slot under the shop and wires its widgets. Call it before Start so that the slot
    // is initialised with the page. The result is a plain copy of pointers that the caller keeps.
    // With pips at 0 the slot has no stage images.
    SlotParts AddSlot(const char* name, UpgradeType type, int pips = 0, bool withMaxText = false)
    {
        Platform::RectTransform* rect = Platform::RectTransform::Create(name, shop);
        SlotParts parts;
        parts.slot = rect->gameObject().AddComponent<Kestova::UpgradeSlot>();
        parts.slot->upgradeType = type;
        parts.slot->titleText = Control<Platform::Text>("Title", rect);
        parts.cost = Control<Platform::Text>("Cost", rect);
        parts.slot->costText = parts.cost;
        parts.costIcon = Control<Platform::Image>("Cost Icon", rect);
        parts.slot->costIcon = parts.costIcon;
        parts.level = Control<Platform::Text>("Level", rect);
        parts.slot->levelText = parts.level;
        parts.slot->previewImage = Control<Platform::Image>("Preview", rect);
        parts.buy = Control<Platform::Button>("Buy Button", rect);
        parts.slot->buyButton = parts.buy;
        // The slot treats the max label as optional: without one it writes the word into the cost
        // text, with one it hides the cost and shows the label. Tests cover both.
        if (withMaxText)
            parts.slot->maxText = Control<Platform::Text>("Max", rect);
        for (int i = 0; i < pips; ++i) {
            parts.pips.push_back(Control<Platform::Image>("Pip", rect));
            // Added in creation order, so pips[i] and stageImages[i] are the same image.
            parts.slot->stageImages.emplace_back(parts.pips.back());
        }
        return parts;
    }

    void Seconds(double seconds)
    {
        // Rounds to whole frames of 0.02 s: 0.1 s gives int(5.5), so 5 frames. The added half
        // keeps a quotient just under a whole number from losing a frame.
        const int frames = static_cast<int>(seconds / 0.02 + 0.5);
        Frames(frames);
    }

    bool ScreenShown() const { return screen->IsPageDisplayed(); }
    int Coins() const { return Kestova::CurrencyController::Get(Kestova::CurrencyType::Coins); }
    int Gems() const { return Kestova::CurrencyController::Get(Kestova::CurrencyType::Gems); }
    // Counts all plays of the clip since the sound service began recording, so expected numbers
    // add up over a test.
    int Played(const std::string& clip) const
    {
        int n = 0;
        for (const Platform::SoundRecord& r : sound->Played())
            n += r.clip == clip;
        return n;
    }
    // Names in the order the effects were played, repeats included, which lets a test compare the
    // whole sequence.
    std::vector<std::string> Particles() const
    {
        std::vector<std::string> names;
        for (const Platform::ParticleRecord& r : particles->Played())
            names.push_back(r.name);
        return names;
    }
};

} // namespace StartScreenTest
