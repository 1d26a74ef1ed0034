// The settings popup's switches and links, and the player's settings surviving a restart.
#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "game/flow/ComfortCameraBlends.h"
#include "game/flow/SpeedFeedbackController.h"
#include "persistence/AudioSave.h"
#include "persistence/ComfortPalette.h"
#include "persistence/ComfortSave.h"
#include "persistence/HapticSave.h"
#include "persistence/PlayerSettings.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/pages/RunHUD.h"
#include "ui/pages/SettingsButtons.h"

namespace {

using namespace Kestova;
using Platform::AudioType;
using Platform::SoundService;

// Builds single settings elements without the popup around them. The services and PlayerSettings
// are reached through static calls, so a change made by one switch is visible to the others and to
// the checks.
struct SettingsPage : EconomyTest::EconomyWorld {
    // Puts the image and the button on the object before the settings component, then wires the
    // sprites and the knob. The two sprites differ only in name, which is how tests tell on from
    // off.
    template <class T>
    T* Element(const std::string& name)
    {
        Platform::RectTransform* rt = Platform::RectTransform::Create(name);
        rt->gameObject().AddComponent<Platform::Image>();
        rt->gameObject().AddComponent<Platform::Button>();
        T* element = rt->gameObject().template AddComponent<T>();
        element->imageRef = rt->gameObject().template GetComponent<Platform::Image>();
        element->activeSprite = Platform::Sprite{"on", {}};
        element->disableSprite = Platform::Sprite{"off", {}};
        element->knobRectTransform = Platform::RectTransform::Create("Knob", rt);
        return element;
    }
    SettingsSoundToggleButton* Sound(bool universal, AudioType type = AudioType::Music)
    {
        auto* t = Element<SettingsSoundToggleButton>(universal ? "All" : "One");
        t->universal = universal;
        t->type = type;
        // The component was added before universal and type were set, so its first reading may not
        // match them. Switching it off and on makes it read again.
        t->SetEnabled(false); // the switch reads the state when enabled, as on a page being shown
        t->SetEnabled(true);
        return t;
    }
    // Invokes the button's event directly, so no pointer or layout is needed.
    static void Click(SettingsButtonBase* b) { b->Button()->onClick.Invoke(); }
    static std::string Sprite(SettingsToggleBase* t) { return t->imageRef.Get()->sprite(); }
};

// The universal switch is on only while every type is on. Music at 0 turns it off, a click on it
// brings both types to 1, and silencing effects alone turns it off again.
TEST_F(SettingsPage, SoundSwitchesFollowTheTypesTheyControl)
{
    SettingsSoundToggleButton* all = Sound(true);
    SettingsSoundToggleButton* music = Sound(false, AudioType::Music);
    SettingsSoundToggleButton* effects = Sound(false, AudioType::Sound);
    Frames(1);

    // Music off from elsewhere: the music switch and the universal one redraw, effects does not.
    SoundService::SetVolume(AudioType::Music, 0.0f);
    EXPECT_FALSE(all->IsActive());
    EXPECT_FALSE(music->IsActive());
    EXPECT_TRUE(effects->IsActive());
    EXPECT_EQ(Sprite(all), "off");
    // The knob sits at the left end, x = 0, when off and at the right end, x = 1, when on.
    EXPECT_EQ(all->knobRectTransform.Get()->anchorMin(), (Platform::Vector2{0.0f, 0.5f}));

    // Turning the universal switch on sets every type to 1.
    Click(all);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Music), 1.0f);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Sound), 1.0f);
    EXPECT_TRUE(music->IsActive());
    EXPECT_EQ(all->knobRectTransform.Get()->anchorMin(), (Platform::Vector2{1.0f, 0.5f}));

    // A per-type switch turns off its own type only.
    Click(effects);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Sound), 0.0f);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Music), 1.0f);
    EXPECT_FALSE(all->IsActive());
}

// No frame passes between the two clicks. Each must act on the state the one before left behind,
// so the second one switches haptics back on.
TEST_F(SettingsPage, TheHapticSwitchAlternatesOnQuickClicks)
{
    auto* haptic = Element<SettingsHapticToggleButton>("Haptic");
    Frames(1);
    ASSERT_TRUE(Platform::HapticService::IsEnabled());
    Click(haptic);
    EXPECT_FALSE(Platform::HapticService::IsEnabled());
    EXPECT_FALSE(haptic->IsActive());
    Click(haptic);
    EXPECT_TRUE(Platform::HapticService::IsEnabled());
    EXPECT_TRUE(haptic->IsActive());
}

// Changes one setting of each kind, restarts, and checks that the saved values come back only when
// PlayerSettings is created again.
TEST_F(SettingsPage, SettingsSurviveARestartOfTheProcess)
{
    Platform::GameObject::Create("Player Settings")->AddComponent<PlayerSettings>();
    SettingsSoundToggleButton* music = Sound(false, AudioType::Music);
    auto* haptic = Element<SettingsHapticToggleButton>("Haptic");
    Frames(1);
    Click(music);
    Click(haptic);
    // SetComfort takes the whole group, so the current values are read first and only two of them
    // changed. That is why speedLines must still be true after the restart.
    ComfortSave comfort = PlayerSettings::Comfort();
    comfort.cameraShake = false;
    comfort.frameRateCap = 30;
    PlayerSettings::SetComfort(comfort);
    PlayerSettings::SetHapticStrength(0.35f);

    Restart();
    // A fresh process: the services start on, until the game scene's settings apply the save.
    ASSERT_FLOAT_EQ(SoundService::GetVolume(AudioType::Music), 1.0f);
    ASSERT_TRUE(Platform::HapticService::IsEnabled());
    ASSERT_TRUE(PlayerSettings::Comfort().cameraShake);
    Platform::GameObject::Create("Player Settings")->AddComponent<PlayerSettings>();
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Music), 0.0f);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Sound), 1.0f);
    EXPECT_FALSE(Platform::HapticService::IsEnabled());
    EXPECT_FALSE(PlayerSettings::Comfort().cameraShake);
    EXPECT_TRUE(PlayerSettings::Comfort().speedLines);
    // The saved cap is not only stored but applied to the application when the settings load.
    EXPECT_EQ(Platform::Application::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(PlayerSettings::HapticStrength(), 0.35f);

    // The switches of the new process show what was saved.
    EXPECT_FALSE(Sound(false, AudioType::Music)->IsActive());
    // The settings are held statically, so they are put back to their defaults for whatever runs
    // next.
    PlayerSettings::SetComfort(ComfortSave{});
    PlayerSettings::SetHapticStrength(1.0f);
}

// The default cap is 60, so the list starts there. Four clicks pass 120, the device's own rate and
// 30, and the last one wraps round to 60, which must also be the rate in force.
TEST_F(SettingsPage, TheFrameRateChoiceStepsThroughTheCaps)
{
    Platform::GameObject::Create("Player Settings")->AddComponent<PlayerSettings>();
    PlayerSettings::SetComfort(ComfortSave{});
    auto* rt = Platform::RectTransform::Create("Cap");
    rt->gameObject().AddComponent<Platform::Button>();
    auto* cap = rt->gameObject().AddComponent<SettingsChoiceButton>();
    Frames(1);
    // The first label is taken before any click, so four clicks give five entries.
    std::vector<std::string> labels{cap->Label()};
    for (int i = 0; i < 4; ++i) {
        Click(cap);
        labels.push_back(cap->Label());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"60 FPS", "120 FPS", "DEVICE", "30 FPS", "60 FPS"}));
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
}

// The check wants a lower-case https scheme at the very start, a host after it, and no space or
// line break anywhere. Upper-case HTTPS is refused too, because the scheme is compared exactly.
TEST_F(SettingsPage, LinksOpenOnlyHttpsUrls)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://kestova.example/privacy", true},
        {"http://kestova.example/privacy", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--x", false},
        {"-https://a.example", false},
        {"HTTPS://a.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::UrlOpener::IsAllowed(c.url), c.allowed) << c.url;

    // The opener keeps a static list of what it opened, so entries of earlier tests are dropped
    // first.
    Platform::UrlOpener::Clear();
    auto* rt = Platform::RectTransform::Create("Link");
    rt->gameObject().AddComponent<Platform::Button>();
    auto* link = rt->gameObject().AddComponent<SettingsLinkButton>();
    Frames(1);
    // The address is read at the click, so one button can try both. The refused http link must
    // leave no entry in the list.
    link->url = "http://kestova.example/terms";
    Click(link);
    link->url = "https://kestova.example/terms";
    Click(link);
    EXPECT_EQ(Platform::UrlOpener::Opened(), (std::vector<std::string>{"https://kestova.example/terms"}));
}

// The button hides its own object by the first frame. OnClick is then called directly, since a
// call can still reach a hidden button's handler, and it must open nothing.
TEST_F(SettingsPage, AnEmptyPrivacyLinkHidesItsButtonAndIgnoresClicks)
{
    Platform::UrlOpener::Clear();
    auto* rt = Platform::RectTransform::Create("Privacy");
    rt->gameObject().AddComponent<Platform::Button>();
    auto* privacy = rt->gameObject().AddComponent<SettingsPrivacyButton>();
    Frames(1);
    EXPECT_FALSE(rt->gameObject().activeSelf());
    privacy->OnClick();
    EXPECT_TRUE(Platform::UrlOpener::Opened().empty());
}

// Changes the comfort options while the HUD and the speed effect are alive, then checks the camera
// blends on their own.
TEST_F(SettingsPage, ComfortOptionsApplyAtOnce)
{
    Platform::GameObject::Create("Player Settings")->AddComponent<PlayerSettings>();
    auto* hudObject = Platform::RectTransform::Create("Run HUD");
    auto* hud = hudObject->gameObject().AddComponent<RunHUD>();
    auto* marker = Platform::RectTransform::Create("Player Marker", hudObject);
    Platform::Image* markerImage = marker->gameObject().AddComponent<Platform::Image>();
    hud->playerMarker = marker;
    auto* rig = Platform::GameObject::Create("Speed Feedback");
    auto* lines = Platform::GameObject::Create("Lines", &rig->transform())->AddComponent<Platform::ParticleSystem>();
    auto* feedback = rig->AddComponent<SpeedFeedbackController>();
    feedback->speedLines = lines;
    Frames(1);
    EXPECT_EQ(markerImage->color(), ComfortPalette::For(false).playerMarker);
    // Starts the speed lines first, so the later check shows them being stopped and not merely
    // never started.
    feedback->Step(1.0f, 1.0f);
    EXPECT_TRUE(lines->isPlaying());

    ComfortSave comfort = PlayerSettings::Comfort();
    comfort.colourSafePalette = true;
    comfort.speedLines = false;
    PlayerSettings::SetComfort(comfort);
    // No frame has passed since SetComfort, so the marker must have been repainted within that
    // call. The speed lines follow at the controller's next step.
    EXPECT_EQ(markerImage->color(), ComfortPalette::For(true).playerMarker);
    feedback->Step(1.0f, 1.0f);
    EXPECT_FALSE(lines->isPlaying());
    PlayerSettings::SetComfort(ComfortSave{});

    using Style = Platform::CameraBlendDefinition::Style;
    // A gentle blend lasts half as long again but at least 0.8 s. 2.0 s becomes 3.0 s, while 0.2 s
    // would give 0.3 s and is raised to 0.8 s. Both sweeps change to EaseInOut whatever style they
    // had.
    const struct {
        Platform::CameraBlendDefinition authored, gentle;
    } blends[] = {
        {{Style::Cut, 0.0f}, {Style::Cut, 0.0f}},           // a cut moves nothing
        {{Style::EaseOut, 0.2f}, {Style::EaseInOut, 0.8f}}, // short sweeps are slowed to the minimum
        {{Style::Linear, 2.0f}, {Style::EaseInOut, 3.0f}},
    };
    for (const auto& b : blends)
        EXPECT_EQ(ComfortCameraBlends::Gentle(b.authored), b.gentle);
}

} // namespace
