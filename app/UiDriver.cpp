/*
 * Turns taps, drags, presses and waits into pointer events for the event system, and runs the
 * engine frame by frame so the game can react. Frames run through Step, which ticks the engine by
 * frameDt, forgets pages that are no longer displayed and then calls the frame observers. `held`
 * maps each pressed pointer to its last position, from which Move and Up go on. Page notifications
 * fill `openedPages`, which IsPageReady consults.
 */
#include "app/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

namespace Kestova {

using namespace Platform;

namespace {
EventSystem* Events()
{
    return EventSystem::EnsureCurrent();
}
} // namespace

UiDriver::UiDriver(Engine& engine, double frameDt) : engineRef(engine), frameDt(frameDt)
{
    FollowPages();
    // A UI root that goes clears the page notifications, so a reload of the game scene (the next
    // level) would leave the driver blind: subscribe again once the new scene is built, before
    // its pages start and open.
    engine.Scenes().sceneLoaded.Add([this](Scene&, LoadSceneMode) { FollowPages(); }, this);
}

UiDriver::~UiDriver()
{
    // The callbacks capture `this`, so they must be gone before the driver is.
    UIController::PageOpened().RemoveAll(this);
    UIController::PageClosed().RemoveAll(this);
    engineRef.Scenes().sceneLoaded.RemoveAll(this);
}

void UiDriver::FollowPages()
{
    // Removing first keeps one subscription per event, however often this is called; a double one
    // would run each handler twice.
    UIController::PageOpened().RemoveAll(this);
    UIController::PageClosed().RemoveAll(this);
    UIController::PageOpened().Add([this](UIPage* page, std::type_index) { OnPageOpened(page); }, this);
    UIController::PageClosed().Add([this](UIPage* page, std::type_index) { OnPageClosed(page); }, this);
}

double UiDriver::Now() const
{
    return engineRef.unscaledTime;
}

void UiDriver::Step()
{
    engineRef.Tick(frameDt);
    ++frames;
    // A page switched off without its hide animation (a reset) reports nothing: forget it here,
    // so its next show counts as animating until it reports opened again.
    std::erase_if(openedPages, [](const auto& entry) {
        const UIPage* page = entry.second.Get();
        return !page || !page->IsPageDisplayed();
    });
    for (const auto& observer : frameObservers)
        observer();
}

// The condition is tested before the first frame, so one that already holds costs no time. An
// empty `until` makes this a plain wait that returns true, even when a quit cuts it short.
bool UiDriver::WaitUntil(double seconds, const std::function<bool()>& until)
{
    const double end = Now() + seconds;
    while (!engineRef.quitRequested) {
        if (until && until())
            return true;
        // The slack absorbs rounding in the clock: if ten frames of 0.1 s add up to
        // 0.9999999999999999, a 1 s wait ends there and not a frame later.
        if (Now() >= end - 1e-9)
            break;
        Step();
    }
    // Asked once more because a quit leaves the loop before the last frame's result has been
    // tested.
    return until ? until() : true;
}

void UiDriver::Wait(double seconds)
{
    WaitUntil(seconds, {});
}

std::optional<Vector2> UiDriver::ScreenCentre(const GameObject& object)
{
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect)
        return std::nullopt;
    return ScreenCentre(*rect);
}

std::optional<Vector2> UiDriver::ScreenCentre(const RectTransform& rect)
{
    const Rect r = rect.screenRect();
    const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return std::nullopt;
    return c;
}

// Looks at the object and all its parents; one switched-off canvas is enough to fail. An object
// with no canvas above it passes.
bool UiDriver::IsOnShownCanvas(const GameObject& object)
{
    // A hidden page keeps its objects active and switches its canvas off.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>(); canvas && !canvas->enabled())
            return false;
    return true;
}

UIPage* UiDriver::FindPageByName(const std::string& name)
{
    CachedPage& slot = pageByName[name];
    // The name is compared again, so a page renamed since the search is not returned under its old
    // name.
    if (UIPage* cached = slot.page.Get(); cached && cached->gameObject().GetName() == name)
        return cached;
    // A wait asks for its page every frame, so a name that was not found is searched for again
    // only after RetryFrames frames. `searched` lets the first call through.
    if (slot.searched && frames - slot.missFrame < RetryFrames)
        return nullptr;
    slot.page = nullptr;
    for (UIPage* page : FindObjectsOfType<UIPage>(true))
        if (page->gameObject().GetName() == name) {
            slot.page = page;
            break;
        }
    slot.searched = true;
    slot.missFrame = frames;
    return slot.page.Get();
}

// Being displayed is not enough: the page must also have reported opened and not closed since, so
// one still playing its show animation is not ready.
bool UiDriver::IsPageReady(const UIPage* page) const
{
    if (!page || !page->IsPageDisplayed())
        return false;
    const auto found = openedPages.find(page->GetInstanceId());
    return found != openedPages.end() && found->second.Get() == page;
}

void UiDriver::OnPageOpened(UIPage* page)
{
    if (page)
        openedPages[page->GetInstanceId()] = page;
}

void UiDriver::OnPageClosed(UIPage* page)
{
    if (page)
        openedPages.erase(page->GetInstanceId());
}

void UiDriver::Tap(Vector2 at)
{
    const int id = Down(at);
    Up(id);
}

void UiDriver::Drag(Vector2 from, Vector2 to, double seconds)
{
    const int id = Down(from);
    Move(id, to, seconds);
    Up(id);
}

// Runs one frame before returning, so the game sees the press before any move or release; a Tap
// therefore takes two frames. Ids are not reused.
int UiDriver::Down(Vector2 at)
{
    const int id = nextPointerId++;
    held[id] = at;
    if (EventSystem* events = Events())
        events->InjectPointerDown(id, at);
    Step();
    return id;
}

void UiDriver::Move(int pointerId, Vector2 to, double seconds)
{
    auto found = held.find(pointerId);
    if (found == held.end())
        return;
    const Vector2 from = found->second;
    // 0.3 s at 1/60 s a frame gives 18 steps; the 1e-6 keeps a quotient a hair above 18 from
    // becoming 19. A zero duration still takes one step.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frameDt - 1e-6)));
    for (int s = 1; s <= steps; ++s) {
        const float k = static_cast<float>(s) / static_cast<float>(steps);
        // Moved before the frame runs, so that frame sees the new position. At the last step k is
        // 1 and the pointer reaches `to`.
        MoveNow(pointerId, from + (to - from) * k);
        Step();
    }
}

void UiDriver::MoveNow(int pointerId, Vector2 to)
{
    // Looked up afresh at each step, because code run during a frame may have released the
    // pointer.
    auto found = held.find(pointerId);
    if (found == held.end())
        return;
    found->second = to;
    if (EventSystem* events = Events())
        events->InjectPointerMove(pointerId, to);
}

void UiDriver::Up(int pointerId)
{
    auto found = held.find(pointerId);
    if (found == held.end())
        return;
    // Copied before the erase, which makes `found` invalid.
    const Vector2 at = found->second;
    held.erase(found);
    if (EventSystem* events = Events())
        events->InjectPointerUp(pointerId, at);
    Step();
}

void UiDriver::ReleaseAll()
{
    // Up erases the entry it is given, so the loop ends; each release takes a frame.
    while (!held.empty())
        Up(held.begin()->first);
}

// The checks go from missing to inactive to hidden, so the message gives the first reason that
// applies. True means the tap was sent, not that the object reacted to it.
bool UiDriver::Press(std::string_view path, std::string& error)
{
    GameObject* object = Find(path);
    if (!object) {
        error = fmt::format("no object \"{}\"", path);
        return false;
    }
    if (!object->activeInHierarchy()) {
        error = fmt::format("the object \"{}\" is not active", path);
        return false;
    }
    if (!IsOnShownCanvas(*object)) {
        error = fmt::format("the object \"{}\" is on a canvas that is not displayed (a hidden page)", path);
        return false;
    }
    const auto centre = ScreenCentre(*object);
    if (!centre) {
        error = fmt::format("the object \"{}\" has no place on the screen", path);
        return false;
    }
    Tap(*centre);
    return true;
}

} // namespace Kestova
