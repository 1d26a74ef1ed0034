#pragma once
// The elements of the settings page. Each is a settings button: a component on a button that
// registers its own click handler and can be selected (a highlight for keyboard or controller
// focus). Sound and haptics toggles follow their services' notifications while enabled, so a
// hidden page re-reads the state each time it is shown.
#include <string>
#include <vector>

#include "persistence/ComfortSave.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
enum class AudioType;
} // namespace Platform

namespace Kestova {

class SettingsButtonBase : public Platform::Behaviour {
public:
    void Start() override;
    virtual void Init() {}
    virtual void Select() { isSelected = true; }
    virtual void Deselect() { isSelected = false; }
    virtual void OnClick() = 0;

    bool IsSelected() const { return isSelected; }
    Platform::Button* Button() const { return button.Get(); }

protected:
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::Button> button;
    bool isSelected = false;

private:
    void Clicked() { OnClick(); }
};

// A switch with a knob: the image shows activeSprite or disableSprite, the knob sits at the right
// end when on and at the left when off.
class SettingsToggleBase : public SettingsButtonBase {
public:
    // Authored.
    Platform::Ref<Platform::Image> imageRef;
    Platform::Sprite activeSprite, disableSprite;
    Platform::Ref<Platform::RectTransform> knobRectTransform;
    Platform::Ref<Platform::Image> selectionImage;

    void Select() override;
    void Deselect() override;
    bool IsActive() const { return isActive; }

protected:
    void Redraw();
    bool isActive = true;
    Platform::TweenCase selectionFadeCase;
};

class SettingsSoundToggleButton : public SettingsToggleBase {
public:
    // Authored.
    bool universal = true;
    Platform::AudioType type{};

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;

private:
    bool CurrentState() const;
    void OnVolumeChanged(Platform::AudioType changed, float volume);
    std::vector<Platform::AudioType> availableAudioTypes;
};

class SettingsHapticToggleButton : public SettingsToggleBase {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;

private:
    void OnStateChanged(bool enabled);
};

// One on/off comfort option of PlayerSettings.
class SettingsComfortToggleButton : public SettingsToggleBase {
public:
    enum class Option { CameraShake, SpeedLines, ReducedMotion, ColourSafePalette };
    Option option = Option::CameraShake;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;

    static bool Read(const ComfortSave& comfort, Option option);
    static void Write(ComfortSave& comfort, Option option, bool value);

private:
    void OnSettingsChanged();
};

// A button that steps through a short list of values, its label showing the current one: the
// frame-rate cap (30, 60, 120, device) or the haptics strength (low, medium, full).
class SettingsChoiceButton : public SettingsButtonBase {
public:
    enum class Choice { FrameRateCap, HapticStrength };
    Choice choice = Choice::FrameRateCap;
    Platform::Ref<Platform::Text> valueText;

    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;
    std::string Label() const;

private:
    void OnSettingsChanged();
};

// Opens its URL in the system browser (https: only).
class SettingsLinkButton : public SettingsButtonBase {
public:
    std::string url;
    void OnClick() override;
};

// The privacy policy and the terms of use: a link from the content's links; without one the
// button is not shown and a click does nothing.
class SettingsPrivacyButton : public SettingsLinkButton {
public:
    void Init() override;
    void OnClick() override;
    // Focus moves the event system's selection to the button, and takes it away again.
    void Select() override;
    void Deselect() override;
};

class SettingsTermsButton : public SettingsPrivacyButton {};

} // namespace Kestova
