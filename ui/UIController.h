#pragma once
// The UI root: one component on the object whose children are the pages. It registers the pages
// (scene children first, then on-demand pages from CachedPages as they are created), shows and
// hides them by type, keeps the open popups and pause popups, and runs the callers' closed
// callbacks once a page reports it has closed. One UI root is live at a time; the static
// operations act on it and report misuse to the engine log instead of failing.
//
// Order of use, once per game scene: Init() (registry), then InitPages() (scale factor, safe
// area, every page prepared and initialised), then ShowPage/HidePage/GetPage.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "ui/CachedPages.h"

namespace Platform {
class Camera;
class Canvas;
class CanvasScaler;
class Transform;
} // namespace Platform

namespace Kestova {

class SafeAreaAdapter;
class UIPage;

class UIController : public Platform::Behaviour {
public:
    // Authored settings.
    CachedPages cachedPages;
    bool usePausePopups = true; // an open pause popup freezes the time scale

    UIController();
    ~UIController() override;

    void Init();
    void InitPages();

    static UIController* Instance();

    template <class T> static void ShowPage() { ShowPage(std::type_index(typeid(T))); }
    static void ShowPage(std::type_index type);
    static void ShowPage(UIPage* page);

    template <class T> static void HidePage(Platform::SimpleCallback onPageClosed = {})
    {
        HidePage(std::type_index(typeid(T)), std::move(onPageClosed));
    }
    static void HidePage(std::type_index type, Platform::SimpleCallback onPageClosed = {});
    static void HidePage(UIPage* page, Platform::SimpleCallback onPageClosed = {});

    // The registered page of the type, creating an on-demand page when needed.
    template <class T> static T* GetPage() { return dynamic_cast<T*>(GetPage(std::type_index(typeid(T)))); }
    static UIPage* GetPage(std::type_index type);

    // Every displayed page is switched off at once: OnUnload, no notifications, no callbacks.
    static void ResetPages();

    static bool IsPopupOpened();
    static bool IsPausePopupOpened();

    std::vector<UIPage*> Pages() const;
    std::unordered_map<std::type_index, UIPage*> PagesLink() const;
    std::vector<UIPage*> PausePopups() const;
    SafeAreaAdapter* NotchSafeArea() const { return notchSafeArea.get(); }

    static Platform::Canvas* MainCanvas();
    // The camera taken by Init (the main camera then), or, once that one is gone, the main camera now.
    static Platform::Camera* MainCamera();
    // Screen position (pixels, z = 0) of the target's world position plus offset, for UI that
    // follows a world object. A point behind the camera is first moved onto the plane one unit in
    // front of it, so it lands on the screen side it lies towards instead of mirrored. Without
    // any camera: an engine-log error and the origin.
    static Platform::Vector3 FixUIElementToWorld(const Platform::Transform& target, Platform::Vector3 offset);
    static Platform::CanvasScaler* CanvasScaler();
    static void SetCanvasScaler(Platform::CanvasScaler* scaler);
    // Screen pixels per canvas unit of the UI root; 1 before the first calculation.
    static float ScaleFactor();
    // From the root scaler's reference resolution and the screen: the height ratio when the
    // screen is relatively wider than the reference, else the width ratio.
    static void RecalculateScaleFactor();

    static Platform::Event<UIPage*, std::type_index>& PageOpened();
    static Platform::Event<UIPage*, std::type_index>& PageClosed();
    static Platform::Event<UIPage*>& PopupOpened();
    static Platform::Event<UIPage*>& PopupClosed();

    void OnDestroy() override;

private:
    friend class UIPage;
    friend class CachedPages;

    static UIController* LiveOrError();
    UIPage* FindOrCreate(std::type_index type);
    void ShowFound(UIPage& page);
    void HideFound(UIPage& page, Platform::SimpleCallback onPageClosed);
    void Register(UIPage& page);
    void Unregister(UIPage& page);
    // The page reports the end of its animations.
    static void HandleOpened(UIPage& page);
    static void HandleClosed(UIPage& page);
    void PageDidOpen(UIPage& page);
    void PageDidClose(UIPage& page);
    Platform::Routine OverrideSortingNextFrame(Platform::Ref<Platform::Canvas> canvas, int order);

    std::vector<Platform::Ref<UIPage>> pages;
    std::unordered_map<std::type_index, Platform::Ref<UIPage>> pagesLink;
    std::vector<Platform::Ref<UIPage>> popupWindows;
    std::vector<Platform::Ref<UIPage>> pausePopups;
    std::unordered_map<std::uint64_t, Platform::SimpleCallback> pageClosedCallbacks; // by page instance id
    std::unique_ptr<SafeAreaAdapter> notchSafeArea;
    bool wasLive = false;
};

} // namespace Kestova
