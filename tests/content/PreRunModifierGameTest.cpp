// The pre-run modifiers in the authored game: bought from the start screen's popup with gems or a
// rewarded video, lifting the multipliers for their time, kept across a restart on the same data
// directory, and running out on the wall clock (which these tests set).
#include <gtest/gtest.h>

#include "ContentBoot.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/GameContent.h"
#include "content/PreRunModifierContent.h"
#include "platform/assets/ContentFile.h"
#include "economy/CurrencyController.h"
#include "game/boosters/PreRunModifierController.h"
#include "game/boosters/PreRunModifierSlot.h"
#include "game/flow/ProgressionController.h"
#include "persistence/PreRunModifiersSave.h"
#include "persistence/SaveController.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/io/PersistentData.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"
#include "platform/services/Advertising.h"
#include "platform/services/TestAdvertisingProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "support/TempDir.h"
#include "ui/pages/UIPreRunModifiersPopup.h"
#include "ui/pages/UIStartScreen.h"

using namespace Kestova;
using namespace Platform;

namespace {

// Plays the pre-run modifiers through the real screens: taps buy them, the multipliers show their
// effect, and the save entry holds their expiry. A Session boots the game on a given data
// directory and clock offset, and its destructor closes it, so sessions in a row over one
// directory act as restarts. The wall clock starts from this fixed time and moves on with the
// session, which makes expiry repeatable. The last test needs no engine and checks the modifier
// list and its loader directly.
constexpr double T0 = 1'800'000'000.0; // Unix s
constexpr const char* Popup = "UI/Pre-Run Modifiers";
constexpr const char* LaunchSlot = "UI/Pre-Run Modifiers/Panel/Launch Power";
constexpr const char* IncomeSlot = "UI/Pre-Run Modifiers/Panel/Income";

// Gives null both when the path finds no object and when the object lacks the component, so
// callers that use the result directly need a path that exists.
template <class T> T* At(std::string_view path)
{
    GameObject* object = FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// An object under an inactive parent counts as hidden, and so does a path that finds nothing.
bool Shown(const std::string& path)
{
    GameObject* object = FindByPath(path);
    return object && object->activeInHierarchy();
}

// The game booted on a data directory that outlives it, on a wall clock of T0 + `offset` + the
// session's own time: a restart is a new session over the same files, later on the clock.
struct Session {
    // Data path and clock are set before anything loads, so start-up already reads this session's
    // saves at this session's time. Scene 0 then runs the normal loading until the game scene is
    // reached.
    explicit Session(const std::string& dataDir, double offset)
    {
        previousData = PersistentData::Path();
        PersistentData::SetPath(dataDir);
        UnixClock::SetSource([offset] { return T0 + offset + Time::realtimeSinceStartupAsDouble(); });
        content = GameContent::Load(GameContent::DefaultDirectory());
        engine = std::make_unique<Engine>();
        Screen::SetResolution(1080, 1920);
        facade = std::make_unique<LogManager::Capture>();
        engine->Scenes().SetBuildList(content->BuildList());
        engine->Scenes().LoadScene(0);
        KestovaTest::RunUntilGameScene(*engine);
        RunFor(0.5);
    }
    // Closed as a phone app is: to the background, quit, gone.
    ~Session()
    {
        // The pause and quit notices need a living engine, so they come before the reset. Clock
        // and data path are put back only afterwards, so whatever is written while closing still
        // lands in this session's directory.
        engine->SetApplicationPause(true);
        engine->NotifyQuit();
        engine.reset();
        UnixClock::ResetSource();
        PersistentData::SetPath(previousData);
    }
    void RunFor(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 1.05 s gives 63 frames even if the product comes
        // out slightly below 63.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            engine->Tick(1.0 / 60.0);
    }
    void Tap(const std::string& path)
    {
        auto* rt = At<RectTransform>(path);
        // A failed assertion leaves only Tap, not the test that called it, hence the path in the
        // message.
        ASSERT_NE(rt, nullptr) << path;
        const Rect r = rt->screenRect();
        const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        EventSystem* events = EventSystem::EnsureCurrent();
        // Press and release use the same pointer id and fall in separate frames. The second frame
        // handles the release, so callers can check the result at once.
        events->InjectPointerDown(7, at);
        engine->Tick(1.0 / 60.0);
        events->InjectPointerUp(7, at);
        engine->Tick(1.0 / 60.0);
    }
    void OpenPopup()
    {
        Tap("UI/Start Screen/Safe Area/Modifiers Button");
        RunFor(0.5);
    }
    static std::string Timer(const std::string& slot) { return At<Text>(slot + "/Timer")->text(); }
    // For sale means both buy buttons show and the timer does not; a slot caught between the two
    // states fails.
    static bool ForSale(const std::string& slot) { return Shown(slot + "/Gems Button") && Shown(slot + "/Video Button") && !Shown(slot + "/Timer"); }

    std::string previousData;
    std::unique_ptr<GameContent> content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogManager::Capture> facade;
    // As a member it is constructed before the constructor's body runs, so it is in place for the
    // whole boot.
    LogCapture log;
};

} // namespace

TEST(PreRunModifierGame, BoughtWithGemsItCountsDownLiftsTheLaunchAndEndsOnTime)
{
    Testing::TempDir data;
    Session game(data.Path(), 0.0);
    // Read before the purchase, so the later checks measure the added 0.25 whatever the base is.
    const float base = ProgressionController::LauncherPowerMultiplier();
    game.OpenPopup();
    auto* popup = At<UIPreRunModifiersPopup>(Popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsPageDisplayed()) << "the start screen's modifiers button opens it";
    EXPECT_TRUE(Session::ForSale(LaunchSlot));
    EXPECT_EQ(At<Text>(std::string(LaunchSlot) + "/Gems Button/Cost")->text(), "10");

    // A new player's 3 gems do not pay 10: refused, nothing changes.
    game.Tap(std::string(LaunchSlot) + "/Gems Button");
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 3);
    EXPECT_TRUE(Session::ForSale(LaunchSlot));

    CurrencyController::Set(CurrencyType::Gems, 25);
    game.Tap(std::string(LaunchSlot) + "/Gems Button");
    EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 15);
    EXPECT_FALSE(Shown(std::string(LaunchSlot) + "/Gems Button"));
    EXPECT_EQ(Session::Timer(LaunchSlot), "9:59") << "the first second is under way";
    EXPECT_FLOAT_EQ(ProgressionController::LauncherPowerMultiplier(), base + 0.25f);
    // 63 frames take the remaining time from just under 600 s to just under 599, and the label
    // drops the fraction: 9:58.
    game.RunFor(1.05); // the tick comes with the first frame past the second
    EXPECT_EQ(Session::Timer(LaunchSlot), "9:58");
    game.RunFor(3.0);
    EXPECT_EQ(Session::Timer(LaunchSlot), "9:55") << "one second at a time";

    // A quarter of a second before its end it still counts; at its end it is gone.
    const double end = SaveController::GetSaveObject<PreRunModifiersSave>("pre_run_modifiers")->entries.at(0).ExpiresAt;
    // The clock now stands still at this value however many frames run; the frames only let the
    // popup refresh its label, and 0.25 s left shows as 0:00.
    UnixClock::SetSource([end] { return end - 0.25; });
    game.RunFor(1.1);
    EXPECT_EQ(Session::Timer(LaunchSlot), "0:00");
    EXPECT_FLOAT_EQ(ProgressionController::LauncherPowerMultiplier(), base + 0.25f);
    UnixClock::SetSource([end] { return end; });
    // No frame has run since the clock moved, so the end has to take effect when the multiplier is
    // asked for. It also shows that a modifier is over at its expiry itself, not just after it.
    EXPECT_FLOAT_EQ(ProgressionController::LauncherPowerMultiplier(), base);
    EXPECT_TRUE(SaveController::GetSaveObject<PreRunModifiersSave>("pre_run_modifiers")->entries.empty());
    // The popup, unlike the multiplier, needs its next refresh to put the buttons back.
    game.RunFor(1.1);
    EXPECT_TRUE(Session::ForSale(LaunchSlot)) << "back on sale once its time is up";

    game.Tap(std::string(Popup) + "/Panel/Close Button");
    game.RunFor(0.5);
    EXPECT_FALSE(popup->IsPageDisplayed());
    EXPECT_TRUE(At<UIStartScreen>("UI/Start Screen")->IsPageDisplayed());
}

// The video buys it too (the placeholder's video lasts 3 s); the income it lifts is still lifted
// after the game is closed and opened again, and the popup counts on from the saved expiry.
TEST(PreRunModifierGame, BoughtByVideoItSurvivesARestartAndRunsOutOnTheWallClock)
{
    Testing::TempDir data;
    float base = 0.0f;
    {
        // The braces matter: the session closes at the end of its block, before the next one opens
        // the same directory.
        Session game(data.Path(), 0.0);
        base = ProgressionController::IncomeMultiplier();
        game.OpenPopup();
        game.Tap(std::string(IncomeSlot) + "/Video Button");
        EXPECT_FALSE(PreRunModifierController::IsActive(UpgradeType::IncomeMultiplier)) << "not before the video has been watched";
        // 3.5 s covers the 3 s video and leaves about half a second, so the timer is still in its
        // first second.
        game.RunFor(3.5);
        EXPECT_TRUE(PreRunModifierController::IsActive(UpgradeType::IncomeMultiplier));
        EXPECT_EQ(Session::Timer(IncomeSlot), "9:59");
        EXPECT_FLOAT_EQ(ProgressionController::IncomeMultiplier(), base + 0.25f);
        EXPECT_EQ(CurrencyController::Get(CurrencyType::Gems), 3) << "the video costs no gems";
    }
    {
        Session game(data.Path(), 300.0); // five minutes later
        EXPECT_FLOAT_EQ(ProgressionController::IncomeMultiplier(), base + 0.25f);
        game.OpenPopup();
        // Counted from the saved expiry: five minutes gone, and the seconds the first session
        // spent loading and watching before the purchase.
        const double left = SaveController::GetSaveObject<PreRunModifiersSave>("pre_run_modifiers")->entries.at(0).ExpiresAt -
                            UnixClock::NowSeconds();
        // The expiry lies 600 s after the purchase and this session started at 300. With equal
        // loading times about 300 s remain plus the 3 s of video, so the window runs from 300 to
        // 310.
        EXPECT_GT(left, 300.0);
        EXPECT_LT(left, 310.0);
        // Uses the game's own formatter on the computed rest, because the exact second depends on
        // how long loading took.
        EXPECT_EQ(Session::Timer(IncomeSlot), PreRunModifierSlot::FormatRemaining(static_cast<float>(left)));
        EXPECT_TRUE(Session::ForSale(LaunchSlot));
    }
    {
        // 700 s is past the 600 s duration plus the few seconds before the purchase, so the entry
        // must have gone without the popup being opened.
        Session game(data.Path(), 700.0);
        EXPECT_FLOAT_EQ(ProgressionController::IncomeMultiplier(), base);
        EXPECT_TRUE(SaveController::GetSaveObject<PreRunModifiersSave>("pre_run_modifiers")->entries.empty());
    }
}

TEST(PreRunModifierContent, TheAuthoredListSellsEachLineOnceAndBadFilesNameTheirField)
{
    auto authored = LoadPreRunModifierDatabase(GameContent::DefaultDirectory(), PRE_RUN_MODIFIERS_FILE);
    ASSERT_EQ(authored->modifiers.size(), 3u);
    // Three entries with all three types found leave no room for a duplicate or a stray type.
    for (UpgradeType type : {UpgradeType::LauncherPower, UpgradeType::VehicleEfficiency, UpgradeType::IncomeMultiplier}) {
        const PreRunModifierData* data = authored->Find(type);
        ASSERT_NE(data, nullptr) << Upgrades::UpgradeTypeName(type);
        // Stricter than the loader, which accepts a cost of 0: an authored modifier must cost
        // something.
        EXPECT_GT(data->gemsCost, 0);
        EXPECT_FALSE(data->icon.name.empty());
    }

    // The numbers sit just outside their ranges: 0 where 1 is the least, -1 where 0 is. A repeated
    // type is reported at the later entry, index 1.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"modifiers": [{"modifierType": "Turbo"}]})",
         "content/data/PreRunModifiers.json: modifiers[0].modifierType: expected \"LauncherPower\", \"VehicleEfficiency\" or "
         "\"IncomeMultiplier\", got \"Turbo\""},
        {R"({"modifiers": [{"modifierType": "None"}]})",
         "content/data/PreRunModifiers.json: modifiers[0].modifierType: expected \"LauncherPower\", \"VehicleEfficiency\" or "
         "\"IncomeMultiplier\", got \"None\""},
        {R"({"modifiers": [{"modifierType": "IncomeMultiplier"}, {"modifierType": "IncomeMultiplier"}]})",
         "content/data/PreRunModifiers.json: modifiers[1].modifierType: \"IncomeMultiplier\" is listed twice; only the first could ever be sold"},
        {R"({"modifiers": [{"modifierType": "LauncherPower", "duration": 0}]})",
         "content/data/PreRunModifiers.json: modifiers[0].duration: expected a number from 1 to 86400"},
        {R"({"modifiers": [{"modifierType": "LauncherPower", "gemsCost": -1}]})",
         "content/data/PreRunModifiers.json: modifiers[0].gemsCost: expected a whole number from 0 to 1000000"},
    };
    for (const auto& c : cases) {
        Testing::TempDir dir;
        std::filesystem::create_directories(dir.File("data"));
        // Only this one file is written, because the list's own loader is called and not the whole
        // content load.
        dir.Write(PRE_RUN_MODIFIERS_FILE, c.text);
        std::string thrown;
        try {
            LoadPreRunModifierDatabase(dir.Path(), PRE_RUN_MODIFIERS_FILE);
        } catch (const ContentError& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, c.message);
    }
}
