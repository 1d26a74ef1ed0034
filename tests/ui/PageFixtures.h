/*
 * Supplies the page types and the UI hierarchy that the page tests run on. A test builds a root,
 * adds scene pages or cached prefabs, and then starts the controller, which prepares them. From
 * there the controller calls the page hooks, the pages count those calls, and the test reports the
 * end of an animation by hand or lets the page do so at once. The root also owns the engine, so
 * time advances only when a test asks for frames.
 */
#pragma once
// A UI root with pages that finish their animations only when the test says so, on a running
// engine with the tween service stepped by the frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/IUIPageElement.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"
#include "support/TweenStepper.h"

namespace PagesTest {

// Stays in its opening or closing phase until NotifyOpened or NotifyClosed is called, which lets a
// test inspect the state between the two.
class RecordingPage : public Kestova::UIPage {
public:
    int inits = 0, shows = 0, hides = 0, unloads = 0;
    bool instant = false; // report the end of the animation from inside OnShow/OnHide

    void Init() override { ++inits; }
    void OnShow() override
    {
        ++shows;
        if (instant)
            NotifyOpened();
    }
    void OnHide() override
    {
        ++hides;
        if (instant)
            NotifyClosed();
    }
    void OnUnload() override { ++unloads; }
    void FinishShow() { NotifyOpened(); }
    void FinishHide() { NotifyClosed(); }
};

// Pages are looked up by their C++ type, so each role needs a class of its own even when it adds
// nothing.
class HomePage : public RecordingPage {};
class ShopPage : public RecordingPage {};
class SettingsPopup : public RecordingPage {
public:
    bool IsPopup() const override { return true; }
};
class PausePopup : public RecordingPage {
public:
    bool IsPopup() const override { return true; }
    bool IsPausePopup() const override { return true; }
};
// A second pause type, so that two pause popups can be registered and open together.
class OtherPausePopup : public PausePopup {};

struct RecordingElement : Platform::Behaviour, Kestova::IUIPageElement {
    int inits = 0;
    // Keeps the order of the notifications, so a repeated or missing one shows up.
    std::vector<bool> states;
    void Init(Kestova::UIPage&) override { ++inits; }
    void OnPageStateChanged(bool state) override { states.push_back(state); }
};

using TweenStepper = Platform::Testing::TweenStepper;

struct UIRoot {
    explicit UIRoot(int width = 1080, int height = 1920)
    {
        Platform::Screen::SetResolution(width, height);
        // Must be set before the first tick, since the stepper uses the pointer without a check.
        stepper.service = &tweens;
        engine.AddSystem(&stepper);
        rect = Platform::RectTransform::Create("UI");
        root = &rect->gameObject();
        canvas = root->AddComponent<Platform::Canvas>();
        scaler = root->AddComponent<Platform::CanvasScaler>();
        scaler->SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // The default screen has this same size, which makes its scale factor 1.
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        controller = root->AddComponent<Kestova::UIController>();
    }
    // Runs before the members are destroyed, while both the engine and the stepper still exist.
    ~UIRoot() { engine.RemoveSystem(&stepper); }

    // Call this before Start, whose InitPages call picks up the pages in the scene.
    template <class T> T* AddPage(const std::string& name)
    {
        Platform::RectTransform* page = Platform::RectTransform::Create(name, rect);
        page->Stretch();
        page->gameObject().AddComponent<Platform::Canvas>();
        return page->gameObject().AddComponent<T>();
    }
    template <class T> static Platform::Prefab PagePrefab(const std::string& name, int sortingOrder = 0)
    {
        // Runs when the prefab is built, not here, so the sorting order is captured by value.
        return Platform::Prefab{name, [sortingOrder](Platform::GameObject& go) {
                                    Platform::RectTransform::GetOrAdd(go).Stretch();
                                    go.AddComponent<Platform::Canvas>()->SetSortingOrder(sortingOrder);
                                    go.AddComponent<T>();
                                }};
    }
    // Kept out of the constructor so that a test can first add pages and set cachedPages or
    // usePausePopups.
    void Start()
    {
        controller->Init();
        controller->InitPages();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Tick(1.0 / 60.0);
    }

    // The engine comes before the objects that use it, so it is constructed first and destroyed
    // last.
    Platform::Engine engine;
    Platform::TweenService tweens;
    TweenStepper stepper;
    Platform::RectTransform* rect = nullptr;
    Platform::GameObject* root = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::CanvasScaler* scaler = nullptr;
    Kestova::UIController* controller = nullptr;
};

} // namespace PagesTest
