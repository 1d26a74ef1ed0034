/*
 * Exercises the page controller through its static calls, with recording pages standing in for
 * animated ones. Showing or hiding a page has two phases: the call switches the page and starts
 * its animation, and the page's own report then completes it, raising events and running the
 * closed callback. The tests stop between these phases to check what has happened so far. They
 * also cover popups, the shared time scale, pages built from prefabs, misuse, and the conversion
 * from world to screen positions. Events and time scale are global, so each test works on its own
 * root.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "PageFixtures.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/GraphicRaycaster.h"
#include "ui/UIControllerHelper.h"

using namespace Kestova;
using namespace Platform;
using namespace PagesTest;

namespace {

// Writes page and popup events into one list, which makes their order relative to each other
// testable.
struct Journal {
    std::vector<std::string> lines;
    // The handlers capture this, so the journal must stay where it is while pages open and close.
    Journal()
    {
        UIController::PageOpened().Add([this](UIPage* p, std::type_index t) { lines.push_back("opened " + p->gameObject().GetName() + " " + PageTypeName(t)); });
        UIController::PageClosed().Add([this](UIPage* p, std::type_index t) { lines.push_back("closed " + p->gameObject().GetName() + " " + PageTypeName(t)); });
        UIController::PopupOpened().Add([this](UIPage* p) { lines.push_back("popup opened " + p->gameObject().GetName()); });
        UIController::PopupClosed().Add([this](UIPage* p) { lines.push_back("popup closed " + p->gameObject().GetName()); });
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(UIController, ShowAndHideAreTwoPhase)
{
    UIRoot ui;
    auto* home = ui.AddPage<HomePage>("Home");
    auto* element = RectTransform::Create("Badge", &home->gameObject().transform())->gameObject().AddComponent<RecordingElement>();
    ui.Start();
    Journal journal;
    EXPECT_EQ(home->inits, 1);
    EXPECT_EQ(element->inits, 1);
    EXPECT_FALSE(home->Canvas()->enabled()); // prepared pages start hidden

    UIController::ShowPage<HomePage>();
    EXPECT_EQ(home->shows, 1);
    EXPECT_TRUE(home->IsPageDisplayed());
    EXPECT_TRUE(home->Canvas()->enabled());
    ASSERT_NE(home->GraphicRaycaster(), nullptr);
    EXPECT_TRUE(home->GraphicRaycaster()->enabled());
    // Elements hear of the change as soon as showing begins, earlier than the event listeners.
    EXPECT_EQ(element->states, std::vector<bool>{true});
    EXPECT_TRUE(journal.lines.empty()); // nothing is announced before the animation has finished
    home->FinishShow();
    EXPECT_EQ(journal.lines, Lines{"opened Home HomePage"});

    int closed = 0;
    UIController::HidePage<HomePage>([&] { ++closed; });
    EXPECT_EQ(home->hides, 1);
    // Input stops at the start of hiding, while the canvas stays on so that the closing animation
    // can be seen.
    EXPECT_FALSE(home->GraphicRaycaster()->enabled());
    EXPECT_TRUE(home->IsPageDisplayed()); // still hiding
    EXPECT_TRUE(home->Canvas()->enabled());
    // Ignored rather than queued: OnShow is not called again and the hide goes on to its end.
    UIController::ShowPage<HomePage>(); // a hiding page still counts as displayed
    EXPECT_EQ(home->shows, 1);
    EXPECT_EQ(closed, 0);

    home->FinishHide();
    EXPECT_FALSE(home->IsPageDisplayed());
    EXPECT_FALSE(home->Canvas()->enabled());
    // The element got one false for the whole hide, although the page passed through two phases.
    EXPECT_EQ(element->states, (std::vector<bool>{true, false}));
    EXPECT_EQ(journal.lines, (Lines{"opened Home HomePage", "closed Home HomePage"}));
    EXPECT_EQ(closed, 1);
    home->FinishHide(); // a stray second report runs no callback again
    EXPECT_EQ(closed, 1);
}

TEST(UIController, ClosedCallbacks)
{
    UIRoot ui;
    auto* home = ui.AddPage<HomePage>("Home");
    ui.Start();

    int early = 0;
    // With nothing to animate, OnHide is skipped and the callback runs before the call returns.
    UIController::HidePage<HomePage>([&] { ++early; }); // not displayed: at once
    EXPECT_EQ(early, 1);
    EXPECT_EQ(home->hides, 0);

    UIController::ShowPage(home);
    home->FinishShow();
    int first = 0, second = 0;
    UIController::HidePage(home, [&] { ++first; });
    // A page holds one pending callback. The first is discarded, not run, so a caller that hides a
    // page already on its way out takes over the notification.
    UIController::HidePage(home, [&] { ++second; }); // replaces the pending one
    home->FinishHide();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(UIController, PopupBookkeeping)
{
    UIRoot ui;
    auto* home = ui.AddPage<HomePage>("Home");
    auto* settings = ui.AddPage<SettingsPopup>("Settings");
    ui.Start();
    Journal journal;

    home->instant = true;
    UIController::ShowPage<HomePage>();
    EXPECT_FALSE(UIController::IsPopupOpened());

    UIController::ShowPage<SettingsPopup>();
    EXPECT_FALSE(UIController::IsPopupOpened()); // open once its animation has finished
    settings->FinishShow();
    // The page event is raised again, as the list below shows, but the popup is entered once. One
    // hide is therefore enough to clear it.
    settings->FinishShow(); // a repeated report does not open it twice
    EXPECT_TRUE(UIController::IsPopupOpened());

    UIController::HidePage<SettingsPopup>();
    settings->FinishHide();
    EXPECT_FALSE(UIController::IsPopupOpened());
    // The page event comes before the popup event, both on opening and on closing.
    EXPECT_EQ(journal.lines, (Lines{"opened Home HomePage", "opened Settings SettingsPopup", "popup opened Settings",
                                    "opened Settings SettingsPopup", "closed Settings SettingsPopup", "popup closed Settings"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f); // plain popups leave the time scale alone
}

TEST(UIController, PausePopupsFreezeTimeOnlyWhenAllowed)
{
    for (const bool usePause : {true, false}) {
        SCOPED_TRACE(usePause ? "usePausePopups" : "pause popups off");
        UIRoot ui;
        ui.controller->usePausePopups = usePause;
        auto* a = ui.AddPage<PausePopup>("A");
        auto* b = ui.AddPage<OtherPausePopup>("B");
        ui.Start();
        a->instant = b->instant = true;
        // With the option off, pause popups are still tracked and listed, but the time scale is
        // never touched.
        const float frozen = usePause ? 0.0f : 1.0f;

        UIController::ShowPage(a);
        UIController::ShowPage(b);
        EXPECT_TRUE(UIController::IsPausePopupOpened());
        // The list keeps the order of opening.
        EXPECT_EQ(ui.controller->PausePopups(), (std::vector<UIPage*>{a, b}));
        EXPECT_FLOAT_EQ(Time::timeScale(), frozen);
        UIController::HidePage(a);
        // Time starts again when the list becomes empty, not when a popup closes.
        EXPECT_FLOAT_EQ(Time::timeScale(), frozen); // one is still open
        Time::SetTimeScale(0.5f);                  // something else changed it meanwhile
        UIController::HidePage(b);
        EXPECT_FALSE(UIController::IsPausePopupOpened());
        // Closing the last pause popup sets the scale to 1 instead of restoring an earlier value,
        // so the 0.5 is overwritten. With the option off it survives.
        EXPECT_FLOAT_EQ(Time::timeScale(), usePause ? 1.0f : 0.5f);
    }
}

TEST(UIController, DuplicateScenePageWarnsAndTheFirstStays)
{
    UIRoot ui;
    auto* first = ui.AddPage<HomePage>("Home");
    auto* second = ui.AddPage<HomePage>("Home (1)");
    // Created before Start, because the duplicate is reported while the pages are being collected.
    LogCapture log;
    ui.Start();
    EXPECT_EQ(log.Count(LogType::Warning,
                        "[UI Controller] Page HomePage is already added to the UIController. Please remove the duplicate "
                        "object to resolve this issue."),
              1);
    EXPECT_EQ(UIController::GetPage<HomePage>(), first);
    EXPECT_EQ(ui.controller->Pages(), std::vector<UIPage*>{first});
    // The duplicate is left out entirely: it is neither listed nor initialised.
    EXPECT_EQ(second->inits, 0);
}

TEST(UIController, CachedPagesAreMadeOnDemand)
{
    UIRoot ui;
    // Two records share a type, and the prefab name and the order 40 checked below show which one
    // was used. The false on the shop record turns autoDestroy off.
    ui.controller->cachedPages.pages = {
        PageData::For<SettingsPopup>(UIRoot::PagePrefab<SettingsPopup>("SettingsPrefab", 40)),
        PageData::For<SettingsPopup>(UIRoot::PagePrefab<SettingsPopup>("Ignored")), // the first record wins
        PageData::For<ShopPage>(UIRoot::PagePrefab<ShopPage>("ShopPrefab"), false),
    };
    ui.Start();
    // Records alone create nothing; an instance is built when its type is first asked for.
    EXPECT_TRUE(ui.controller->Pages().empty());

    // autoDestroy: every opening is a fresh, initialised instance, destroyed when it closes.
    auto* popup = UIController::GetPage<SettingsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().GetName(), "SettingsPrefab");
    EXPECT_TRUE(popup->IsCached());
    EXPECT_EQ(popup->inits, 1);
    EXPECT_EQ(&popup->transform().parent()->gameObject(), ui.root);
    EXPECT_FALSE(popup->Canvas()->overrideSorting());
    ui.Frames(1);
    // A test or caller that reads the sorting order right after creation would still see the
    // canvas without its override.
    EXPECT_TRUE(popup->Canvas()->overrideSorting()); // the template's order, a frame later
    EXPECT_EQ(popup->Canvas()->sortingOrder(), 40);

    // A Ref turns false once its object is destroyed, which a plain pointer cannot show.
    Ref<SettingsPopup> firstPopup(popup);
    popup->instant = true;
    UIController::ShowPage<SettingsPopup>();
    int closed = 0;
    UIController::HidePage<SettingsPopup>([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    // The type is unlinked as soon as the page closes, while the object itself goes with the next
    // frame. A lookup in between therefore cannot return the dying instance.
    EXPECT_EQ(ui.controller->PagesLink().count(typeid(SettingsPopup)), 0u);
    ui.Frames(1);
    EXPECT_FALSE(firstPopup);
    auto* again = UIController::GetPage<SettingsPopup>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->inits, 1);
    // Compared through Ref, because the plain pointer to the first popup refers to a destroyed
    // object by now.
    EXPECT_NE(Ref<SettingsPopup>(again), firstPopup);

    // Shown again from its own closed callback, the page stays, registered and on screen.
    again->instant = true;
    UIController::ShowPage<SettingsPopup>();
    // The callback runs while the page is being closed. Showing it there must call off the
    // destruction that autoDestroy would bring with the next frame.
    UIController::HidePage<SettingsPopup>([] { UIController::ShowPage<SettingsPopup>(); });
    ui.Frames(1);
    Ref<SettingsPopup> reopened(again);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(again->IsPageDisplayed());
    EXPECT_EQ(UIController::GetPage<SettingsPopup>(), again);
    // The rescue holds for that one closing; an ordinary hide destroys the page again.
    UIController::HidePage<SettingsPopup>();
    ui.Frames(1);
    EXPECT_FALSE(reopened);

    // Without autoDestroy the instance stays and is reused.
    auto* shop = UIController::GetPage<ShopPage>();
    ASSERT_NE(shop, nullptr);
    shop->instant = true;
    UIController::ShowPage<ShopPage>();
    UIController::HidePage<ShopPage>();
    ui.Frames(1);
    EXPECT_EQ(UIController::GetPage<ShopPage>(), shop);
    // Reuse does not repeat Init, so state set up there lasts from one opening to the next.
    EXPECT_EQ(shop->inits, 1);
}

TEST(UIController, MisuseIsReportedAndCallbacksStillRun)
{
    const std::string notInitialized =
        "[UIController]: Controller is not initialized. Make sure the component exists in the scene and that the Init "
        "and InitPages methods have been called!";
    {
        // The inner scope has an engine but no controller, and it ends that engine before UIRoot
        // creates another.
        Engine engine;
        LogCapture log;
        int closed = 0;
        UIController::ShowPage<HomePage>();
        UIController::HidePage<HomePage>([&] { ++closed; });
        EXPECT_EQ(UIController::GetPage<HomePage>(), nullptr);
        EXPECT_FALSE(UIController::IsPopupOpened());
        EXPECT_FALSE(UIController::IsPausePopupOpened());
        // The callback runs even though the hide failed, so code waiting for it is not left
        // hanging.
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(log.Count(LogType::Error, notInitialized), 4); // IsPausePopupOpened is silent
    }

    UIRoot ui;
    // Two bad records: one prefab has no build function, the other builds a HomePage although it
    // is registered as a SettingsPopup.
    ui.controller->cachedPages.pages = {PageData::For<ShopPage>(Prefab{"Empty", {}}),
                                        PageData::For<SettingsPopup>(UIRoot::PagePrefab<HomePage>("WrongType"))};
    ui.Start();
    LogCapture log;
    int closed = 0;
    UIController::ShowPage<HomePage>();
    UIController::HidePage<HomePage>([&] { ++closed; });
    UIController::ShowPage(nullptr);
    UIController::HidePage(static_cast<UIPage*>(nullptr), [&] { ++closed; });
    EXPECT_EQ(UIController::GetPage<ShopPage>(), nullptr);
    EXPECT_EQ(UIController::GetPage<SettingsPopup>(), nullptr);
    // One from the unregistered type and one from the null page.
    EXPECT_EQ(closed, 2);
    const std::vector<std::string> expected = {
        "[UIController]: Page HomePage not found in the scene and not linked as a cached page. Ensure it's instantiated or "
        "registered before showing.",
        "[UIController]: Page type HomePage was not found in the registered pages!",
        "[UIController]: Provided page reference cannot be null!",
        "[UIController]: Provided page reference cannot be null!",
        "[UIController]: Cached page ShopPage has been registered, but the linked prefab reference is missing!",
        "[UIController]: Cached page SettingsPopup: its prefab \"WrongType\" does not build a page of that type!",
    };
    std::vector<std::string> errors;
    // Other levels are filtered out, and the remaining errors must match in number and in call
    // order.
    for (const LogEntry& e : log.Entries())
        if (e.type == LogType::Error)
            errors.push_back(e.message);
    EXPECT_EQ(errors, expected);
}

TEST(UIController, ResetPagesSwitchesOffWithoutNotifications)
{
    UIRoot ui;
    auto* home = ui.AddPage<HomePage>("Home");
    auto* shop = ui.AddPage<ShopPage>("Shop");
    ui.Start();
    UIController::ShowPage(home);
    home->FinishShow();
    int closed = 0;
    // The page is now between its phases with a callback pending, which is the hardest state for a
    // reset.
    UIController::HidePage(home, [&] { ++closed; }); // left hiding
    Journal journal;
    UIController::ResetPages();
    // A page that is still hiding counts as displayed, so it gets OnUnload while the shop does
    // not.
    EXPECT_EQ(home->unloads, 1);
    EXPECT_EQ(shop->unloads, 0); // was not displayed
    EXPECT_FALSE(home->IsPageDisplayed());
    EXPECT_FALSE(home->Canvas()->enabled());
    EXPECT_TRUE(journal.lines.empty());
    // The pending callback is not run by a reset, unlike in a failed hide, so callers must not
    // rely on it here.
    EXPECT_EQ(closed, 0);
}

TEST(UIController, ScaleFactorFollowsTheNarrowerRatio)
{
    struct Case {
        int width, height;
        float scale, match;
    };
    // The smaller of width/1080 and height/1920 wins. For 1536 x 2048 these are 1.422 and 1.067,
    // so height decides and the match is 1. For 720 x 1280 both are 0.667, and a tie matches by
    // width.
    for (const Case c : {Case{1080, 2400, 1.0f, 0.0f}, Case{1536, 2048, 2048.0f / 1920.0f, 1.0f},
                         Case{720, 1280, 720.0f / 1080.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UIRoot ui(c.width, c.height);
        ui.Start();
        EXPECT_FLOAT_EQ(UIController::ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(ui.scaler->matchWidthOrHeight(), c.match);
        EXPECT_EQ(UIController::MainCanvas(), ui.canvas);
        EXPECT_EQ(UIController::CanvasScaler(), ui.scaler);
    }
}

TEST(UIController, FixUIElementToWorldKeepsPointsOnTheCameraSide)
{
    UIRoot ui; // 1080 x 1920
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The controller finds its camera by this tag.
    cameraObject->SetTag(Camera::MainCameraTag);
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 90.0f; // at depth d the view is 2d high
    cameraObject->transform().SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    ui.Start();
    EXPECT_EQ(UIController::MainCamera(), camera);

    struct Case {
        const char* what;
        // With a half height of d at depth d, y becomes 960 + 960 * y / d. The first point has y 2
        // at depth 10, giving 1152. The second is 10 units behind and is moved to depth 1, giving
        // 960 + 4800 = 5760. The third is at depth 0.5 and also moves to 1, giving 1440.
        Vector3 target, offset, screen;
    } cases[] = {
        {"in front, with offset", {0, 0, 5}, {0, 2, 0}, {540, 1152, 0}},
        // Behind the camera: moved onto the plane one unit ahead, so it stays above the centre
        // instead of being mirrored below it.
        {"behind", {0, 5, -15}, {0, 0, 0}, {540, 5760, 0}},
        {"closer than one unit", {0, 0.5f, -4.5f}, {0, 0, 0}, {540, 1440, 0}},
    };
    GameObject* target = GameObject::Create("Target");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->transform().SetPosition(c.target);
        const Vector3 p = UIController::FixUIElementToWorld(target->transform(), c.offset);
        EXPECT_NEAR(p.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(p.y, c.screen.y, 1e-2f);
        // The depth is dropped, so the result can be used directly as a position on the screen.
        EXPECT_EQ(p.z, 0.0f);
    }

    LogCapture log;
    Object::Destroy(cameraObject);
    // Destruction takes effect with the frame, so the camera has to be gone before the next call.
    ui.Frames(1);
    // Without a camera the result is the zero vector, which is also a valid screen corner; the
    // logged error is what tells them apart.
    EXPECT_EQ(UIController::FixUIElementToWorld(target->transform(), Vector3(0.0f)), Vector3(0.0f));
    EXPECT_TRUE(log.Contains(LogType::Error, "[UIController]: FixUIElementToWorld needs a camera tagged MainCamera; none is enabled."));
}

TEST(UIController, DestroyingTheRootLetsGo)
{
    UIRoot ui;
    auto* pause = ui.AddPage<PausePopup>("Pause");
    ui.Start();
    pause->instant = true;
    UIController::ShowPage(pause);
    // The popup stays open from here on, so the root is destroyed while time is frozen.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    int opened = 0;
    UIController::PageOpened().Add([&](UIPage*, std::type_index) { ++opened; });
    Object::Destroy(ui.root);
    ui.Frames(1);
    EXPECT_EQ(UIController::Instance(), nullptr);
    // Without this release the whole game would stay frozen after its UI had gone.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Handlers added from outside are dropped too, so captured references cannot be called by a
    // later controller.
    EXPECT_TRUE(UIController::PageOpened().Empty());
}

TEST(UIControllerHelper, WaitsForPopupsToClose)
{
    UIRoot ui;
    auto* settings = ui.AddPage<SettingsPopup>("Settings");
    ui.Start();

    int immediate = 0;
    // With no popup open, the callback runs inside the call and the returned tween is already
    // inactive, so there is nothing to cancel.
    EXPECT_FALSE(UIControllerHelper::WaitForPopupsClose([&] { ++immediate; }).IsActive());
    EXPECT_EQ(immediate, 1);

    settings->instant = true;
    UIController::ShowPage(settings);
    Time::SetTimeScale(0.0f); // the wait runs on unscaled time
    int calls = 0;
    // Declared before it is assigned so that the callback can capture it and kill it. That works
    // because an open popup keeps the callback from running during the call itself.
    TweenCase wait;
    wait = UIControllerHelper::WaitForPopupsClose([&] {
        ++calls;
        if (calls == 2)
            wait.Kill();
    });
    ui.Frames(3);
    EXPECT_EQ(calls, 0);
    UIController::HidePage(settings);
    ui.Frames(4);
    // Four frames pass but the second call kills the wait. An owner that never kills it would be
    // called again with each further frame.
    EXPECT_EQ(calls, 2); // every frame until its owner cancels it
    EXPECT_FALSE(wait.IsActive());
}
