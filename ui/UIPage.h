#pragma once
// Base of every page: a full-screen or popup panel with its own canvas, a child of the UI root.
// Showing and hiding are two-phase: the controller calls OnShow/OnHide, which start the page's
// own animation, and the page reports the end of it with NotifyOpened()/NotifyClosed(). Only
// then do the page and popup notifications fire and the caller's closed callback run.
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace Platform {
class Canvas;
}

namespace Kestova {

class IUIPageElement;
class UIController;
class CachedPages;

class UIPage : public Platform::Behaviour {
public:
    virtual bool IsPopup() const { return false; }
    virtual bool IsPausePopup() const { return false; }
    // One-time set-up, after the page has been prepared.
    virtual void Init() = 0;
    // Start the show animation; call NotifyOpened() when it has finished.
    virtual void OnShow() = 0;
    // Start the hide animation; call NotifyClosed() when it has finished.
    virtual void OnHide() = 0;
    // ResetPages is switching the page off without an animation.
    virtual void OnUnload() {}

    bool IsPageDisplayed() const { return isPageDisplayed; }
    Platform::Canvas* Canvas() const { return canvas.Get(); }
    // The page's input raycaster (nullptr when it has none).
    Platform::Behaviour* GraphicRaycaster() const { return graphicRaycaster.Get(); }
    bool IsCached() const { return isCached; }
    const std::string& DefaultName() const { return defaultName; }
    // The page type: the most derived class of this object.
    std::type_index PageType() const { return std::type_index(typeid(*this)); }

protected:
    UIPage() = default;
    // Called by the page when its show animation has finished.
    void NotifyOpened();
    // Called by the page when its hide animation has finished.
    void NotifyClosed();

private:
    friend class UIController;
    friend class CachedPages;

    // Name, canvas and raycaster of the page's object.
    void CacheComponents();
    // Hidden, canvas off, elements collected and initialised.
    void PreparePage();
    void EnableCanvas();
    void DisableCanvas();
    void SetRaycasterEnabled(bool value);

    bool isPageDisplayed = false;
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::Behaviour> graphicRaycaster;
    std::string defaultName;
    // The IUIPageElement components of the page's hierarchy, in hierarchy order; the handle
    // tells whether the element still exists.
    std::vector<std::pair<Platform::Ref<Platform::Component>, IUIPageElement*>> pageElements;
    bool isCached = false;
};

// The name used for a page type in messages: the class name without its namespaces.
std::string PageTypeName(std::type_index type);

} // namespace Kestova
