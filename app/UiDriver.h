#pragma once
// Plays the game the way a finger would: finds objects by path and pages by type, tells where on
// the screen an element is, and injects pointer gestures through the event system while it steps
// the engine one frame at a time. Game time here is the simulated clock (unscaled seconds), so a
// paused time scale never stalls a wait.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace Platform {
class Engine;
class GameObject;
class RectTransform;
} // namespace Platform

namespace Kestova {

class UIPage;

class UiDriver {
public:
    UiDriver(Platform::Engine& engine, double frameDt);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    Platform::Engine& engine() const { return engineRef; }
    double FrameDt() const { return frameDt; }
    // s of the simulated clock since the engine started.
    double Now() const;

    // Called after every frame the driver steps (event log, run tracking).
    void AddFrameObserver(std::function<void()> observer) { frameObservers.push_back(std::move(observer)); }
    // One frame.
    void Step();
    // Frames until `until` holds (checked before each frame) or `seconds` have passed; true when
    // it held. Stops early, false, when the engine was asked to quit.
    bool WaitUntil(double seconds, const std::function<bool()>& until);
    void Wait(double seconds);

    // Objects and pages.
    static Platform::GameObject* Find(std::string_view path) { return Platform::FindByPath(path); }
    // The screen centre of the object's RectTransform; nothing without one or when collapsed.
    static std::optional<Platform::Vector2> ScreenCentre(const Platform::GameObject& object);
    static std::optional<Platform::Vector2> ScreenCentre(const Platform::RectTransform& rect);
    // The page of type T (a UIPage), found once and kept while it lives: searching the whole
    // hierarchy every frame would cost more than the game. A missing page is looked for again
    // at most every RetryFrames frames.
    template <class T>
    T* FindPage()
    {
        // A slot per page type, by a number given once per type: the steering loop asks for
        // pages every frame, and a map keyed by type would compare type names each time.
        const std::size_t index = PageSlot<T>();
        if (index >= pageCache.size())
            pageCache.resize(index + 1);
        CachedPage& slot = pageCache[index];
        if (UIPage* cached = slot.page.Get())
            return static_cast<T*>(cached);
        if (slot.searched && frames - slot.missFrame < RetryFrames)
            return nullptr;
        T* found = Platform::FindObjectOfType<T>(true);
        slot.page = found;
        slot.searched = true;
        slot.missFrame = frames;
        return found;
    }
    // The page whose object is named `name` ("Run Result"); nullptr when none is. Kept the same way.
    UIPage* FindPageByName(const std::string& name);
    // No canvas on the object or above it is switched off.
    static bool IsOnShownCanvas(const Platform::GameObject& object);
    // Displayed and its show animation has finished (the page reported itself opened).
    bool IsPageReady(const UIPage* page) const;

    // Gestures. Every gesture uses a pointer id of its own.
    void Tap(Platform::Vector2 at);
    // Down at `from`, moves along the line over `seconds` (one per frame), up at `to`.
    void Drag(Platform::Vector2 from, Platform::Vector2 to, double seconds);
    // A held pointer: Down returns its id.
    int Down(Platform::Vector2 at);
    // Moves a held pointer to `to` over `seconds` (0: one move, then one frame).
    void Move(int pointerId, Platform::Vector2 to, double seconds);
    // Moves without stepping a frame (a finger that follows the game every frame).
    void MoveNow(int pointerId, Platform::Vector2 to);
    void Up(int pointerId);
    bool IsHeld(int pointerId) const { return held.count(pointerId) != 0; }
    // Releases every held pointer (end of a session or an error).
    void ReleaseAll();

    // Taps the centre of the object at `path`; false with `error` set when the object is missing,
    // inactive, on a hidden page or has no place on the screen.
    bool Press(std::string_view path, std::string& error);

private:
    template <class T>
    static std::size_t PageSlot()
    {
        static const std::size_t index = pageTypes++;
        return index;
    }
    static inline std::size_t pageTypes = 0;

    void FollowPages();
    void OnPageOpened(UIPage* page);
    void OnPageClosed(UIPage* page);

    Platform::Engine& engineRef;
    double frameDt;
    int nextPointerId = 1;
    std::map<int, Platform::Vector2> held; // pointer id -> last position
    std::vector<std::function<void()>> frameObservers;
    static constexpr std::uint64_t RetryFrames = 30;
    struct CachedPage {
        Platform::Ref<UIPage> page;
        bool searched = false;
        std::uint64_t missFrame = 0;
    };
    std::uint64_t frames = 0; // stepped by this driver
    std::vector<CachedPage> pageCache; // by PageSlot<T>()
    std::map<std::string, CachedPage> pageByName;
    // Pages that reported opened since they were last shown.
    std::map<std::uint64_t, Platform::Ref<UIPage>> openedPages;
};

} // namespace Kestova
