/*
 * Runs the settings page's buttons: on/off switches for sound, haptics and comfort options,
 * buttons that step through a list of values, and links. The shared Start() wires the click and
 * leaves the button deselected. Switches and choices read the stored setting in OnEnable(), follow
 * its change event while enabled and let go in OnDisable(), so one that was disabled during a
 * change catches up when it is enabled again. A click writes to the service or PlayerSettings, and
 * the display is redrawn from isActive or Label().
 */
#include "ui/pages/SettingsButtons.h"

#include <cmath>

#include "persistence/PlayerSettings.h"
#include "platform/core/GameObject.h"
#include "platform/services/HapticService.h"
#include "platform/services/SoundService.h"
#include "platform/services/UrlOpener.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Kestova {

using Platform::AudioType;
using Platform::SoundService;

namespace {
constexpr AudioType AllAudioTypes[] = {AudioType::Music, AudioType::Sound};
constexpr float SelectionAlpha = 0.2f;
constexpr float SelectionFade = 0.2f; // s
// Must stay in ascending order: Label() uses the first two as upper limits, and OnClick() searches
// upwards through them.
constexpr float HapticStrengths[] = {0.35f, 0.7f, 1.0f};
} // namespace

void SettingsButtonBase::Start()
{
    rectTransform = gameObject().GetComponent<Platform::RectTransform>();
    button = gameObject().GetComponent<Platform::Button>();
    if (Platform::Button* b = button.Get())
        b->onClick.Add(this, &SettingsButtonBase::Clicked);
    isSelected = false;
    Deselect();
    // Comes last because an override may switch the object off, as the privacy button does without
    // a url.
    Init();
}

// ---- toggles ----

void SettingsToggleBase::Redraw()
{
    if (Platform::Image* image = imageRef.Get())
        image->SetSprite(isActive ? activeSprite : disableSprite);
    if (Platform::RectTransform* knob = knobRectTransform.Get()) {
        // Anchors and pivot move to the same end, so the knob's own edge meets the edge of its
        // parent: right when on, left when off, centred vertically.
        const Platform::Vector2 end{isActive ? 1.0f : 0.0f, 0.5f};
        knob->SetAnchors(end, end);
        knob->SetPivot(end);
    }
}

void SettingsToggleBase::Select()
{
    isSelected = true;
    // A fade still running would go on changing the alpha that is reset below.
    selectionFadeCase.Kill();
    if (Platform::Image* image = selectionImage.Get()) {
        image->gameObject().SetActive(true);
        image->SetAlpha(0.0f);
        selectionFadeCase = Platform::DOFade(*image, SelectionAlpha, SelectionFade);
    }
}

void SettingsToggleBase::Deselect()
{
    isSelected = false;
    // Without this a fade begun by Select() could raise the alpha again after the reset.
    selectionFadeCase.Kill();
    if (Platform::Image* image = selectionImage.Get()) {
        image->gameObject().SetActive(false);
        image->SetAlpha(0.0f);
    }
}

void SettingsSoundToggleButton::Init()
{
    if (universal)
        availableAudioTypes.assign(std::begin(AllAudioTypes), std::end(AllAudioTypes));
}

// A universal switch is on only when all its audio types are audible. With music at 1 and sound at
// 0 it reads off, so the next click turns both on.
bool SettingsSoundToggleButton::CurrentState() const
{
    if (!universal)
        return SoundService::GetVolume(type) > 0.0f;
    for (AudioType t : availableAudioTypes)
        if (!(SoundService::GetVolume(t) > 0.0f))
            return false;
    return true;
}

void SettingsSoundToggleButton::OnEnable()
{
    // With an empty list CurrentState() would skip its loop and report on whatever the volumes
    // are.
    if (universal && availableAudioTypes.empty())
        Init(); // enabled before its first Start
    // Changes made while the button was disabled were not heard, so the state is read afresh.
    isActive = CurrentState();
    Redraw();
    if (SoundService* sound = SoundService::Instance())
        sound->volumeChanged.Add(this, &SettingsSoundToggleButton::OnVolumeChanged);
}

void SettingsSoundToggleButton::OnDisable()
{
    if (SoundService* sound = SoundService::Instance())
        sound->volumeChanged.Remove(this, &SettingsSoundToggleButton::OnVolumeChanged);
}

void SettingsSoundToggleButton::OnClick()
{
    isActive = !isActive;
    // Fixed before the loop: OnVolumeChanged() recomputes isActive, and a notification arriving
    // between two types must not alter what the second one is given.
    const float volume = isActive ? 1.0f : 0.0f;
    if (universal)
        for (AudioType t : availableAudioTypes)
            SoundService::SetVolume(t, volume);
    else
        SoundService::SetVolume(type, volume);
    Redraw();
    SoundService::PlaySound("button_sound");
}

void SettingsSoundToggleButton::OnVolumeChanged(AudioType changed, float)
{
    // A single-type switch ignores the other types; a universal one has to recheck on any change.
    if (!universal && changed != type)
        return;
    isActive = CurrentState();
    Redraw();
}

void SettingsHapticToggleButton::OnEnable()
{
    isActive = Platform::HapticService::IsEnabled();
    Redraw();
    if (Platform::HapticService* haptics = Platform::HapticService::Instance())
        haptics->stateChanged.Add(this, &SettingsHapticToggleButton::OnStateChanged);
}

void SettingsHapticToggleButton::OnDisable()
{
    if (Platform::HapticService* haptics = Platform::HapticService::Instance())
        haptics->stateChanged.Remove(this, &SettingsHapticToggleButton::OnStateChanged);
}

// The notification, not the click, moves the switch: a second quick click reads the new state.
void SettingsHapticToggleButton::OnClick()
{
    // isActive is left alone here and is set in OnStateChanged().
    Platform::HapticService::SetEnabled(!isActive);
    SoundService::PlaySound("button_sound");
}

void SettingsHapticToggleButton::OnStateChanged(bool enabled)
{
    isActive = enabled;
    Redraw();
}

bool SettingsComfortToggleButton::Read(const ComfortSave& c, Option option)
{
    switch (option) {
    case Option::CameraShake: return c.cameraShake;
    case Option::SpeedLines: return c.speedLines;
    case Option::ReducedMotion: return c.reducedMotion;
    case Option::ColourSafePalette: return c.colourSafePalette;
    }
    // Reached only by a value outside the named options, which reads as off.
    return false;
}

void SettingsComfortToggleButton::Write(ComfortSave& c, Option option, bool value)
{
    switch (option) {
    case Option::CameraShake: c.cameraShake = value; break;
    case Option::SpeedLines: c.speedLines = value; break;
    case Option::ReducedMotion: c.reducedMotion = value; break;
    case Option::ColourSafePalette: c.colourSafePalette = value; break;
    }
}

void SettingsComfortToggleButton::OnEnable()
{
    // Shows the stored option at once, since the event covers only changes made from now on.
    OnSettingsChanged();
    PlayerSettings::ComfortChanged().Add(this, &SettingsComfortToggleButton::OnSettingsChanged);
}

void SettingsComfortToggleButton::OnDisable()
{
    PlayerSettings::ComfortChanged().Remove(this, &SettingsComfortToggleButton::OnSettingsChanged);
}

void SettingsComfortToggleButton::OnClick()
{
    // Works on a copy of the whole record and flips one field, so the other comfort options are
    // written back as they were.
    ComfortSave comfort = PlayerSettings::Comfort();
    Write(comfort, option, !Read(comfort, option));
    PlayerSettings::SetComfort(comfort);
    SoundService::PlaySound("button_sound");
}

void SettingsComfortToggleButton::OnSettingsChanged()
{
    isActive = Read(PlayerSettings::Comfort(), option);
    Redraw();
}

// ---- choices ----

std::string SettingsChoiceButton::Label() const
{
    if (choice == Choice::FrameRateCap) {
        const int cap = PlayerSettings::Comfort().frameRateCap;
        // Any negative cap means the device's own rate; a cap of 60 reads "60 FPS".
        return cap < 0 ? "DEVICE" : std::to_string(cap) + " FPS";
    }
    const float s = PlayerSettings::HapticStrength();
    // Values between the steps take the label of the next step up: 0.5 is above 0.35 but not above
    // 0.7, so it reads "MEDIUM".
    return s <= HapticStrengths[0] ? "LOW" : s <= HapticStrengths[1] ? "MEDIUM" : "FULL";
}

void SettingsChoiceButton::OnEnable()
{
    OnSettingsChanged();
    PlayerSettings::ComfortChanged().Add(this, &SettingsChoiceButton::OnSettingsChanged);
}

void SettingsChoiceButton::OnDisable()
{
    PlayerSettings::ComfortChanged().Remove(this, &SettingsChoiceButton::OnSettingsChanged);
}

void SettingsChoiceButton::OnClick()
{
    if (choice == Choice::FrameRateCap) {
        ComfortSave comfort = PlayerSettings::Comfort();
        const auto& caps = PlayerSettings::FrameRateCaps;
        const std::size_t n = std::size(caps);
        std::size_t at = 0;
        while (at < n && caps[at] != comfort.frameRateCap)
            ++at;
        // The remainder wraps the last cap round to the first.
        comfort.frameRateCap = caps[(at + 1) % n];
        PlayerSettings::SetComfort(comfort);
    } else {
        const float s = PlayerSettings::HapticStrength();
        std::size_t at = 0;
        // Finds the first step not below the current strength. The small tolerance lets a stored
        // value that is a rounding error above 0.7 still match 0.7, so the click goes on to 1.0;
        // from 1.0 it wraps to 0.35.
        while (at < std::size(HapticStrengths) && HapticStrengths[at] < s - 1e-3f)
            ++at;
        PlayerSettings::SetHapticStrength(HapticStrengths[(at + 1) % std::size(HapticStrengths)]);
    }
    SoundService::PlaySound("button_sound");
}

void SettingsChoiceButton::OnSettingsChanged()
{
    if (Platform::Text* text = valueText.Get())
        text->SetText(Label());
}

// ---- links ----

void SettingsLinkButton::OnClick()
{
    Platform::UrlOpener::Open(url);
    SoundService::PlaySound("button_sound");
}

void SettingsPrivacyButton::Init()
{
    // Without an address the whole button disappears from the page.
    if (url.empty())
        gameObject().SetActive(false);
}

void SettingsPrivacyButton::OnClick()
{
    // Returns before the base class, so an empty url neither opens anything nor plays the sound.
    if (url.empty())
        return;
    SettingsLinkButton::OnClick();
}

} // namespace Kestova

namespace Kestova {

void SettingsPrivacyButton::Select()
{
    isSelected = true;
    if (Platform::EventSystem* events = Platform::EventSystem::Current()) {
        // Clearing first makes the next call a real change of selection even when this object was
        // already selected.
        events->SetSelectedGameObject(nullptr);
        events->SetSelectedGameObject(&gameObject());
    }
}

void SettingsPrivacyButton::Deselect()
{
    // The flag is cleared even when there is no event system to update.
    isSelected = false;
    // Start deselects before any event system may exist; only a selection of ours is cleared.
    if (Platform::EventSystem* events = Platform::EventSystem::Current())
        if (events->currentSelectedGameObject() == &gameObject())
            events->SetSelectedGameObject(nullptr);
}

} // namespace Kestova
