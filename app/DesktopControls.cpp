/*
 * Plays the game from keyboard and gamepad by posing as fingers: input becomes injected taps,
 * presses, moves and releases on the same UI elements a touch would reach. Handle taps buttons at
 * once and starts or ends the sling pull, but for steering and the trigger it only stores what is
 * held. Update turns that stored state into pointer moves, so it has to run regularly while a pull
 * or a steer is on. It also passes newly played haptics to the rumble callback. The pull and the
 * steering keep separate pointers, and ReleaseAll lifts both and forgets the held input.
 */
#include "app/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "app/UiDriver.h"
#include "game/launch/AimDragInput.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/services/HapticService.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr const char* TapToStart = "UI/Start Screen/Safe Area/Tap To Start";
constexpr const char* BackButton = "UI/Launch/Safe Area/Back Button";
constexpr const char* AimArea = "UI/Launch/Aim Drag Input";
constexpr const char* MoveInput = "UI/Game/Move Input";
constexpr const char* StickBackground = "UI/Game/Move Input/Background";
constexpr const char* ContinueButtons[] = {"UI/Run Result/Panel/Buttons/Continue Button",
                                           "UI/Level Complete/Panel/Buttons/Continue Button"};
constexpr float StickDeadZone = 0.2f;
constexpr double FullPullSeconds = 0.8; // a held key reaches full tension in this time

// The object at `path` when a finger could touch it now.
GameObject* Touchable(const char* path)
{
    // Being active is not enough: the object's canvas must be shown too, or a key would press a
    // page that is hidden.
    GameObject* object = FindByPath(path);
    if (!object || !object->activeInHierarchy() || !UiDriver::IsOnShownCanvas(*object))
        return nullptr;
    return object;
}

} // namespace

// An empty rumbleFn is accepted: Update tests it before looking at the haptics.
DesktopControls::DesktopControls(std::function<void(float, float, int)> rumbleFn) : rumble(std::move(rumbleFn)) {}

void DesktopControls::Press(const char* path)
{
    GameObject* object = Touchable(path);
    if (!object)
        return;
    if (auto at = UiDriver::ScreenCentre(*object))
        EventSystem::EnsureCurrent()->InjectTap(TapPointer, *at);
}

// One press does one thing, the first that fits: tap to start, then a continue button, then the
// sling. The early returns keep a single press from also starting a pull.
void DesktopControls::BeginAction()
{
    if (Touchable(TapToStart)) {
        Press(TapToStart);
        return;
    }
    for (const char* path : ContinueButtons)
        if (Touchable(path)) {
            Press(path);
            return;
        }
    // A second action key pressed during a pull must not restart its time or put the pointer down
    // again.
    if (!pulling && Touchable(AimArea)) {
        pulling = true;
        pullTime = 0.0;
        pullFrom = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
        EventSystem::EnsureCurrent()->InjectPointerDown(PullPointer, pullFrom);
    }
}

void DesktopControls::EndAction()
{
    // The release of a press that only tapped a button also arrives here, with no pull to end.
    if (!pulling)
        return;
    pulling = false;
    Update(0.0); // the last pull position first
    const PointerEventData* data = EventSystem::EnsureCurrent()->pointerData(PullPointer);
    EventSystem::EnsureCurrent()->InjectPointerUp(PullPointer, data ? data->position : pullFrom);
}

void DesktopControls::Handle(const InputEvent& e)
{
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        // Key repeats are dropped, else holding Space would call BeginAction again and tap
        // whatever button came up next.
        if (e.repeat)
            return;
        switch (e.key) {
        case InputKey::Left:
        case InputKey::A:
            left = down;
            break;
        case InputKey::Right:
        case InputKey::D:
            right = down;
            break;
        case InputKey::Space:
        case InputKey::Enter:
            down ? BeginAction() : EndAction();
            break;
        case InputKey::Escape:
            if (down)
                Press(BackButton);
            break;
        default:
            break;
        }
        break;
    case InputEvent::Kind::PadButtonDown:
    case InputEvent::Kind::PadButtonUp: {
        const bool pressed = e.kind == InputEvent::Kind::PadButtonDown;
        if (e.button == PadButton::A)
            pressed ? BeginAction() : EndAction();
        else if (e.button == PadButton::B && pressed)
            Press(BackButton);
        break;
    }
    // Axis values are only stored; SteerAxis and Update read them later.
    case InputEvent::Kind::PadAxisMoved:
        if (e.axis == PadAxis::LeftX)
            stickX = e.value;
        else if (e.axis == PadAxis::RightTrigger)
            trigger = e.value;
        break;
    default:
        break;
    }
}

// Left and right held together cancel out, which lets the stick decide. The stick is rescaled past
// its dead zone so steering starts from zero without a jump: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5,
// and 1.0 still gives 1.0.
float DesktopControls::SteerAxis() const
{
    float axis = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    if (axis == 0.0f && std::abs(stickX) > StickDeadZone)
        axis = (stickX - std::copysign(StickDeadZone, stickX)) / (1.0f - StickDeadZone);
    return std::clamp(axis, -1.0f, 1.0f);
}

void DesktopControls::Update(double dt)
{
    EventSystem* events = EventSystem::EnsureCurrent();
    if (pulling) {
        pullTime += dt;
        const AimDragInput* aim = FindObjectOfType<AimDragInput>();
        const float maxPull = aim ? aim->maxPullPixels : 300.0f;
        // The trigger sets the pull when it is pressed at all; else the time held does.
        const float share = trigger > 0.05f ? trigger : static_cast<float>(std::min(1.0, pullTime / FullPullSeconds));
        // The pull goes down the screen, towards lower y. Held for 0.4 s without the trigger, the
        // share is 0.5, so a 300 pixel full pull puts the pointer 150 pixels below pullFrom.
        events->InjectPointerMove(PullPointer, pullFrom - Vector2{0.0f, maxPull * share});
    }

    const float axis = SteerAxis();
    // No stick results both when the axis is at rest and when the move input cannot be touched, so
    // either one ends the steering below.
    GameObject* stick = axis != 0.0f ? Touchable(MoveInput) : nullptr;
    if (stick && !steering) {
        steering = true;
        const auto centre = UiDriver::ScreenCentre(*stick);
        steerFrom = centre ? Vector2{centre->x, static_cast<float>(Screen::height()) * 0.3f} : Vector2{0.0f};
        events->InjectPointerDown(SteerPointer, steerFrom);
    }
    if (steering && !stick) {
        steering = false;
        const PointerEventData* data = events->pointerData(SteerPointer);
        events->InjectPointerUp(SteerPointer, data ? data->position : steerFrom);
    } else if (steering) {
        // Half the background's width counts as full deflection; 160 pixels stands in when no
        // background is found.
        float radius = 160.0f;
        if (GameObject* bg = FindByPath(StickBackground))
            if (const auto* rt = bg->GetComponent<RectTransform>())
                radius = std::max(rt->screenRect().width * 0.5f, 1.0f);
        events->InjectPointerMove(SteerPointer, steerFrom + Vector2{axis * radius, 0.0f});
    }

    if (HapticService* haptics = HapticService::Instance(); haptics && rumble) {
        const std::size_t total = haptics->PlayedCount();
        // Several haptics since the last call give one rumble, that of the latest.
        if (total > hapticsSeen) {
            const auto played = haptics->Played();
            if (!played.empty()) {
                const HapticRecord& last = played.back();
                float strength = 0.5f;
                int ms = 60;
                // A haptic without a preset carries its own intensity and a duration in seconds:
                // 0.05 becomes 50 ms.
                if (!last.preset) {
                    strength = last.intensity;
                    ms = static_cast<int>(last.duration * 1000.0f);
                } else if (*last.preset == HapticPreset::HeavyImpact || *last.preset == HapticPreset::Failure) {
                    strength = 1.0f;
                    ms = 120;
                } else if (*last.preset == HapticPreset::Selection || *last.preset == HapticPreset::LightImpact) {
                    strength = 0.25f;
                    ms = 30;
                }
                rumble(strength, strength * 0.6f, ms);
            }
            hapticsSeen = total;
        }
    }
}

void DesktopControls::ReleaseAll()
{
    // The held state goes first, so the next Update does not put the steering finger down again.
    // As repeats are ignored, a key still held steers again only after a new press.
    left = right = false;
    stickX = trigger = 0.0f;
    EventSystem* events = EventSystem::EnsureCurrent();
    // A pointer that is not down gets no release, so calling this with nothing held injects
    // nothing.
    for (int id : {SteerPointer, PullPointer})
        if (const PointerEventData* data = events->pointerData(id); data && events->IsPointerDown(id))
            events->InjectPointerUp(id, data->position);
    pulling = steering = false;
}

} // namespace Kestova
