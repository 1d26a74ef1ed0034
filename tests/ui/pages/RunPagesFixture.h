/*
 * Builds a small UI world in one object. The constructor connects the tween stepper to the engine,
 * creates the scaled canvas root with its controller and installs the scripted ad provider; the
 * destructor takes the provider and the stepper out again. A test adds pages with AddPage, fills
 * them with the Add helpers, calls Start and then moves time with Frames or Seconds. Ad requests
 * made meanwhile pile up in ads, and nothing answers them until the test calls a stored callback.
 */
#pragma once
// A UI root on a running engine with the tween and sound services, for building the run pages by
// hand, plus an advertising provider whose callbacks the test fires itself (as often as it likes).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/services/Advertising.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TweenStepper.h"
#include "ui/UIController.h"

namespace RunPagesTest {

// Keeps every callback so a test can answer late, twice, or never.
class ScriptedAds : public Platform::IAdvertisingProvider {
public:
    // Feeds IsRewardedVideoLoaded only: ShowRewardedVideo records the request and keeps its
    // callback whatever this says.
    bool loaded = true;
    std::vector<std::function<void(bool)>> videos, interstitials;
    std::vector<std::string> log; // "video Default true", "interstitial Default false"

    bool IsRewardedVideoLoaded() const override { return loaded; }
    void ShowRewardedVideo(std::string_view event, bool showError, std::function<void(bool)> done) override
    {
        log.push_back("video " + std::string(event) + (showError ? " true" : " false"));
        videos.push_back(std::move(done));
    }
    void ShowInterstitial(std::string_view event, bool ignore, std::function<void(bool)> closed) override
    {
        log.push_back("interstitial " + std::string(event) + (ignore ? " true" : " false"));
        interstitials.push_back(std::move(closed));
    }
};

struct RunPages {
    RunPages()
    {
        Platform::Screen::SetResolution(1080, 1920);
        // The stepper gets its service before it joins the engine, so no tick can reach it without
        // one.
        stepper.service = &tweens;
        engine.AddSystem(&stepper);
        rect = Platform::RectTransform::Create("UI");
        rect->gameObject().AddComponent<Platform::Canvas>();
        auto* scaler = rect->gameObject().AddComponent<Platform::CanvasScaler>();
        scaler->SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        controller = rect->gameObject().AddComponent<Kestova::UIController>();
        Platform::Advertising::SetProvider(ads);
    }
    ~RunPages()
    {
        // The provider is set through a static call and would otherwise stay installed after this
        // object is gone.
        Platform::Advertising::SetProvider(nullptr);
        // The engine is the first member, so it is destroyed last; it must not keep a pointer to
        // the stepper, which goes before it.
        engine.RemoveSystem(&stepper);
    }

    template <class T> T* AddPage(const std::string& name)
    {
        Platform::RectTransform* page = Platform::RectTransform::Create(name, rect);
        page->Stretch();
        page->gameObject().AddComponent<Platform::Canvas>();
        return page->gameObject().AddComponent<T>();
    }
    void Start()
    {
        controller->Init();
        controller->InitPages();
    }
    // Time moves only through these fixed ticks, so results do not depend on the speed of the
    // machine. Seconds(0.25) becomes int(15.5), which is 15 ticks.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick(1.0 / 60.0);
    }
    // Seconds of 1/60 s frames (rounded to whole frames).
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    int ButtonSounds() const
    {
        int n = 0;
        for (const auto& r : sound.Played())
            n += r.clip == "button_sound";
        return n;
    }

    Platform::Engine engine;
    Platform::TweenService tweens;
    Platform::Testing::TweenStepper stepper;
    Platform::SoundService sound;
    // Shared with the advertising service, so a test can still read the log and fire callbacks
    // through this pointer.
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    Platform::RectTransform* rect = nullptr;
    Kestova::UIController* controller = nullptr;
};

inline Platform::Text* AddText(const std::string& name, Platform::RectTransform* parent)
{
    return Platform::RectTransform::Create(name, parent)->gameObject().AddComponent<Platform::Text>();
}

inline Platform::Image* AddImage(const std::string& name, Platform::RectTransform* parent)
{
    return Platform::RectTransform::Create(name, parent)->gameObject().AddComponent<Platform::Image>();
}

inline Platform::Button* AddButton(const std::string& name, Platform::RectTransform* parent)
{
    Platform::RectTransform* r = Platform::RectTransform::Create(name, parent);
    auto* image = r->gameObject().AddComponent<Platform::Image>();
    auto* button = r->gameObject().AddComponent<Platform::Button>();
    // The button is given the image on its own object as target graphic, so the image has to be
    // added first.
    button->SetTargetGraphic(image);
    return button;
}

inline Platform::RectTransform* RectOf(Platform::Component* c) { return c->gameObject().GetComponent<Platform::RectTransform>(); }

} // namespace RunPagesTest
