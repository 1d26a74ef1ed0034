/*
 * Keeps the registry of UI pages and carries them through showing, hiding and closing. Init makes
 * a controller live and registers the pages among its direct children; InitPages relies on the
 * scaler found there to compute the scale factor, then creates the safe-area adapter and
 * initialises the pages. A show finds or builds the page and calls its OnShow; a hide stores the
 * callback and calls OnHide. HandleOpened and HandleClosed raise the events and, through the live
 * controller, update the popup lists, the time scale and the pending callbacks.
 */
#include "ui/UIController.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/SafeAreaAdapter.h"
#include "ui/UIPage.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr const char* NotInitializedError =
    "[UIController]: Controller is not initialized. Make sure the component exists in the scene and that the Init and "
    "InitPages methods have been called!";
constexpr const char* NullPageError = "[UIController]: Provided page reference cannot be null!";
constexpr float TabletAspect = 0.5625f; // width / height of a 9:16 phone; wider screens are tablets

// State behind the static interface. It lives outside any controller, so subscribers can attach to
// the events before one exists. scaleFactor starts at 1, which keeps the division in InitPages
// defined when no factor could be computed.
struct Shared {
    Ref<UIController> live;
    Ref<Canvas> mainCanvas;
    Ref<Camera> mainCamera;
    Ref<Platform::CanvasScaler> scaler;
    float scaleFactor = 1.0f;
    Event<UIPage*, std::type_index> pageOpened, pageClosed;
    Event<UIPage*> popupOpened, popupClosed;
};

Shared& State()
{
    static Shared shared;
    return shared;
}

void NotFoundError(std::type_index type)
{
    Debug::LogError(fmt::format(
        "[UIController]: Page {0} not found in the scene and not linked as a cached page. Ensure it's instantiated or "
        "registered before showing.",
        PageTypeName(type)));
}

bool Contains(const std::vector<Ref<UIPage>>& list, const UIPage* page)
{
    return std::any_of(list.begin(), list.end(), [page](const Ref<UIPage>& r) { return r.Get() == page; });
}

bool AnyLive(const std::vector<Ref<UIPage>>& list)
{
    return std::any_of(list.begin(), list.end(), [](const Ref<UIPage>& r) { return static_cast<bool>(r); });
}

// A 1080 x 1920 screen gives exactly 0.5625 and is no tablet; 1536 x 2048 gives 0.75 and is one. A
// zero height answers false before the division.
bool IsTabletScreen()
{
    return Screen::height() > 0 && static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) > TabletAspect;
}

} // namespace

UIController::UIController() = default;
UIController::~UIController() = default;

UIController* UIController::Instance()
{
    return State().live.Get();
}

UIController* UIController::LiveOrError()
{
    UIController* controller = Instance();
    if (!controller)
        Debug::LogError(NotInitializedError);
    return controller;
}

void UIController::Init()
{
    Shared& s = State();
    s.live = this;
    // Lets OnDestroy tell a controller that was once live from one never initialised, which must
    // not clear the shared state.
    wasLive = true;
    s.mainCanvas = gameObject().GetComponent<Canvas>();
    s.scaler = gameObject().GetComponent<Platform::CanvasScaler>();
    s.mainCamera = Camera::main();

    if (Platform::CanvasScaler* scaler = s.scaler.Get())
        scaler->SetMatchWidthOrHeight(IsTabletScreen() ? 1.0f : 0.0f);

    popupWindows.clear();
    pausePopups.clear();
    pages.clear();
    pagesLink.clear();
    pageClosedCallbacks.clear();

    for (int i = 0; i < transform().childCount(); ++i) {
        UIPage* page = transform().GetChild(i)->gameObject().GetComponent<UIPage>();
        if (!page)
            continue;
        page->CacheComponents();
        // The first child of a type wins. A duplicate stays in the scene but enters neither pages
        // nor pagesLink, so InitPages does not initialise it.
        if (pagesLink.count(page->PageType())) {
            Debug::LogWarning(fmt::format(
                "[UI Controller] Page {0} is already added to the UIController. Please remove the duplicate object to "
                "resolve this issue.",
                PageTypeName(page->PageType())));
            continue;
        }
        Register(*page);
    }

    cachedPages.Init(*this);
}

void UIController::InitPages()
{
    RecalculateScaleFactor();
    const float factor = State().scaleFactor;
    notchSafeArea.reset(); // the old adapter stops being the live one before the new one starts
    notchSafeArea = std::make_unique<SafeAreaAdapter>(
        Vector2(static_cast<float>(Screen::width()) / factor, static_cast<float>(Screen::height()) / factor));

    // Init may show pages or create on-demand ones; walk a copy of the registry.
    const std::vector<Ref<UIPage>> snapshot = pages;
    // Pages built on demand during this loop are absent from the copy, and InstantiateCachedPage
    // has already initialised them, so none is initialised twice. A reference may have gone empty
    // if an earlier Init destroyed its page.
    for (const Ref<UIPage>& ref : snapshot) {
        if (UIPage* page = ref.Get()) {
            page->PreparePage();
            page->Init();
        }
    }
}

void UIController::Register(UIPage& page)
{
    pagesLink[page.PageType()] = &page;
    pages.emplace_back(&page);
}

void UIController::Unregister(UIPage& page)
{
    auto link = pagesLink.find(page.PageType());
    // The type may by now lead to another page, whose link has to stay.
    if (link != pagesLink.end() && link->second.Get() == &page)
        pagesLink.erase(link);
    std::erase_if(pages, [&page](const Ref<UIPage>& r) { return r.Get() == &page || !r; });
}

// Looks for a registered page first, then for a template. The result is null when neither exists
// or the build fails, and GetPage hands that null on.
UIPage* UIController::FindOrCreate(std::type_index type)
{
    auto link = pagesLink.find(type);
    if (link != pagesLink.end()) {
        if (UIPage* page = link->second.Get())
            return page;
        pagesLink.erase(link); // its object was destroyed from outside
    }
    if (cachedPages.Contains(type))
        return cachedPages.InstantiateCachedPage(type);
    NotFoundError(type);
    return nullptr;
}

void UIController::ShowPage(std::type_index type)
{
    UIController* controller = LiveOrError();
    if (!controller)
        return;
    if (UIPage* page = controller->FindOrCreate(type))
        controller->ShowFound(*page);
}

void UIController::ShowPage(UIPage* page)
{
    UIController* controller = LiveOrError();
    if (!controller)
        return;
    if (!page) {
        Debug::LogError(NullPageError);
        return;
    }
    controller->ShowFound(*page);
}

void UIController::ShowFound(UIPage& page)
{
    if (page.isPageDisplayed)
        return;
    page.SetRaycasterEnabled(true);
    page.OnShow();
    page.EnableCanvas();
}

// Searches only the registered pages and, unlike ShowPage, does not build one from a template. The
// callback also runs when there is nothing to hide, so a caller waiting on it still continues.
void UIController::HidePage(std::type_index type, SimpleCallback onPageClosed)
{
    UIController* controller = LiveOrError();
    if (!controller) {
        if (onPageClosed)
            onPageClosed();
        return;
    }
    auto link = controller->pagesLink.find(type);
    UIPage* page = link != controller->pagesLink.end() ? link->second.Get() : nullptr;
    if (!page) {
        Debug::LogError("[UIController]: Page type " + PageTypeName(type) + " was not found in the registered pages!");
        if (onPageClosed)
            onPageClosed();
        return;
    }
    controller->HideFound(*page, std::move(onPageClosed));
}

void UIController::HidePage(UIPage* page, SimpleCallback onPageClosed)
{
    UIController* controller = LiveOrError();
    if (!controller || !page) {
        if (controller)
            Debug::LogError(NullPageError);
        if (onPageClosed)
            onPageClosed();
        return;
    }
    controller->HideFound(*page, std::move(onPageClosed));
}

void UIController::HideFound(UIPage& page, SimpleCallback onPageClosed)
{
    if (!page.isPageDisplayed) {
        if (onPageClosed)
            onPageClosed();
        return;
    }
    // Stored before OnHide, because a page that closes at once inside OnHide would reach
    // PageDidClose during that call and look for it there. The key is the instance id, so two
    // pages keep separate callbacks.
    if (onPageClosed)
        pageClosedCallbacks[page.GetInstanceId()] = std::move(onPageClosed);
    page.SetRaycasterEnabled(false);
    page.OnHide();
}

UIPage* UIController::GetPage(std::type_index type)
{
    UIController* controller = LiveOrError();
    return controller ? controller->FindOrCreate(type) : nullptr;
}

void UIController::ResetPages()
{
    UIController* controller = Instance();
    if (!controller)
        return;
    const std::vector<Ref<UIPage>> snapshot = controller->pages;
    for (const Ref<UIPage>& ref : snapshot) {
        UIPage* page = ref.Get();
        if (!page || !page->isPageDisplayed)
            continue;
        page->OnUnload();
        page->isPageDisplayed = false;
        if (Canvas* canvas = page->canvas.Get())
            canvas->SetEnabled(false);
    }
}

bool UIController::IsPopupOpened()
{
    UIController* controller = LiveOrError();
    return controller && AnyLive(controller->popupWindows);
}

bool UIController::IsPausePopupOpened()
{
    UIController* controller = Instance();
    return controller && AnyLive(controller->pausePopups);
}

std::vector<UIPage*> UIController::Pages() const
{
    std::vector<UIPage*> out;
    for (const Ref<UIPage>& r : pages)
        if (UIPage* page = r.Get())
            out.push_back(page);
    return out;
}

std::unordered_map<std::type_index, UIPage*> UIController::PagesLink() const
{
    std::unordered_map<std::type_index, UIPage*> out;
    for (const auto& [type, ref] : pagesLink)
        if (UIPage* page = ref.Get())
            out.emplace(type, page);
    return out;
}

std::vector<UIPage*> UIController::PausePopups() const
{
    std::vector<UIPage*> out;
    for (const Ref<UIPage>& r : pausePopups)
        if (UIPage* page = r.Get())
            out.push_back(page);
    return out;
}

Canvas* UIController::MainCanvas()
{
    return State().mainCanvas.Get();
}

Camera* UIController::MainCamera()
{
    Shared& s = State();
    // The camera found in Init may have been destroyed since, or there was none yet, so look
    // again.
    if (!s.mainCamera)
        s.mainCamera = Camera::main();
    return s.mainCamera.Get();
}

Vector3 UIController::FixUIElementToWorld(const Transform& target, Vector3 offset)
{
    const Camera* camera = MainCamera();
    if (!camera) {
        Debug::LogError("[UIController]: FixUIElementToWorld needs a camera tagged MainCamera; none is enabled.");
        return Vector3(0.0f);
    }
    Vector3 p = target.position() + offset;
    const Vector3 c = camera->transform().position();
    const Vector3 f = camera->transform().forward();
    // The depth along the view direction minus 1. A target 3 units behind the camera gives -4, so
    // p moves 4 units forward to depth 1; a point left behind the camera would not project to a
    // usable screen position.
    const float ahead = glm::dot(f, p - (c + f));
    if (ahead < 0.0f)
        p -= f * ahead;
    const Vector3 screen = camera->WorldToScreenPoint(p);
    return Vector3(screen.x, screen.y, 0.0f);
}

Platform::CanvasScaler* UIController::CanvasScaler()
{
    return State().scaler.Get();
}

void UIController::SetCanvasScaler(Platform::CanvasScaler* scaler)
{
    State().scaler = scaler;
}

float UIController::ScaleFactor()
{
    return State().scaleFactor;
}

void UIController::RecalculateScaleFactor()
{
    Shared& s = State();
    Platform::CanvasScaler* scaler = s.scaler.Get();
    if (!scaler || Screen::width() <= 0 || Screen::height() <= 0)
        return;
    const Vector2 reference = scaler->referenceResolution();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Picks the smaller of the two ratios, so the whole reference area fits. With a reference of
    // 1080 x 1920, a 1536 x 2048 screen is wider (0.75 > 0.5625) and gets 2048 / 1920 = 1.067; a
    // 1080 x 2400 screen is narrower and gets 1080 / 1080 = 1.
    s.scaleFactor = w / h > reference.x / reference.y ? h / reference.y : w / reference.x;
}

Event<UIPage*, std::type_index>& UIController::PageOpened() { return State().pageOpened; }
Event<UIPage*, std::type_index>& UIController::PageClosed() { return State().pageClosed; }
Event<UIPage*>& UIController::PopupOpened() { return State().popupOpened; }
Event<UIPage*>& UIController::PopupClosed() { return State().popupClosed; }

void UIController::HandleOpened(UIPage& page)
{
    State().pageOpened.Invoke(&page, page.PageType());
    if (UIController* controller = Instance())
        controller->PageDidOpen(page);
}

void UIController::PageDidOpen(UIPage& page)
{
    // The second test keeps a popup reported open twice from being listed twice and announced
    // again.
    if (!page.IsPopup() || Contains(popupWindows, &page))
        return;
    popupWindows.emplace_back(&page);
    if (page.IsPausePopup()) {
        pausePopups.emplace_back(&page);
        if (usePausePopups)
            Time::SetTimeScale(0.0f);
    }
    State().popupOpened.Invoke(&page);
}

void UIController::HandleClosed(UIPage& page)
{
    page.DisableCanvas();
    State().pageClosed.Invoke(&page, page.PageType());
    if (UIController* controller = Instance())
        controller->PageDidClose(page);
}

void UIController::PageDidClose(UIPage& page)
{
    if (page.IsPopup() && Contains(popupWindows, &page)) {
        std::erase_if(popupWindows, [&page](const Ref<UIPage>& r) { return r.Get() == &page || !r; });
        if (page.IsPausePopup()) {
            std::erase_if(pausePopups, [&page](const Ref<UIPage>& r) { return r.Get() == &page || !r; });
            // Time resumes only with the last pause popup: with two open, closing one leaves the
            // list non-empty and the time scale alone.
            if (pausePopups.empty() && usePausePopups)
                Time::SetTimeScale(1.0f);
        }
        State().popupClosed.Invoke(&page);
    }

    if (auto pending = pageClosedCallbacks.find(page.GetInstanceId()); pending != pageClosedCallbacks.end()) {
        // Taken out of the map before the call, because the callback may hide a page and so change
        // the map, even under this same id.
        SimpleCallback callback = std::move(pending->second);
        pageClosedCallbacks.erase(pending);
        callback();
    }

    // A closed callback that showed the page again keeps it: destroying it now would take a page
    // the caller has just opened off the screen.
    if (page.isCached && !page.IsPageDisplayed()) {
        const PageData* data = cachedPages.Find(page.PageType());
        if (data && data->autoDestroy) {
            // Unregistered before it is destroyed, so that the next request finds no link to this
            // page and builds a fresh one.
            Unregister(page);
            Object::Destroy(&page.gameObject());
        }
    }
}

// Takes the reference by value: the coroutine outlives the call that started it, and the canvas
// may be destroyed during the wait, hence the check afterwards.
Routine UIController::OverrideSortingNextFrame(Ref<Canvas> canvas, int order)
{
    co_await WaitForNextFrame();
    if (Canvas* c = canvas.Get()) {
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
    }
}

void UIController::OnDestroy()
{
    Shared& s = State();
    // An empty live reference does not stop the cleanup; a different live controller does, and so
    // does never having been live.
    if (!wasLive || (s.live && s.live.Get() != this))
        return; // another UI root has taken over since
    s.live.Reset();
    s.mainCanvas.Reset();
    s.mainCamera.Reset();
    s.scaler.Reset();
    // The adapter's destructor clears its live pointer, so safe-area elements disabled later skip
    // unregistering.
    notchSafeArea.reset();
    s.pageOpened.Clear();
    s.pageClosed.Clear();
    s.popupOpened.Clear();
    s.popupClosed.Clear();
    // A pause popup may still be open, and its closing could no longer restore the time scale
    // through this controller.
    if (usePausePopups)
        Time::SetTimeScale(1.0f);
}

} // namespace Kestova
