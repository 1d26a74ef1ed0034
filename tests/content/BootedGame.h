#pragma once
// The authored game booted the way the game boots, on a fresh data directory, up to the start
// of the first attempt, and the fingers that play it through the pages.
#include <gtest/gtest.h>

#include "ContentBoot.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "content/CourseFile.h"
#include "content/GameContent.h"
#include "game/flow/GameController.h"
#include "game/launch/AimDragInput.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/io/PersistentData.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "startup/LogManager.h"
#include "support/TempDir.h"

namespace KestovaTest {

// Level_01's course without its own course objects, put in the content in its place, for a test
// to add what it needs: the tests do not move with the level's dressing.
inline Kestova::CourseFile& StripFirstCourse(Kestova::GameContent& content)
{
    static const std::set<std::string> courseObjects = {"Coin",  "Gem",   "Ring",  "BoostRamp", "JumpRamp",  "AcceleratorPlatform",
                                                        "Water", "Chasm", "Crate", "Fence",     "SolidWall", "FinishWall",
                                                        "BoosterBox", "BoosterSpawner"};
    auto& entry = content.courses.front();
    auto course = std::make_shared<Kestova::CourseFile>(*entry.second);
    std::erase_if(course->placements, [](const Kestova::CourseFile::Placement& p) { return courseObjects.count(p.prefabName) > 0; });
    entry.second = course;
    return *course;
}

// The device the game boots on; an empty safe area is the whole screen.
struct ScreenSetup {
    int width = 1080, height = 1920; // px
    Platform::Rect safeArea{};
};

struct BootedGame {
    Platform::Testing::TempDir data;
    std::string previousData = Platform::PersistentData::Path();
    std::unique_ptr<Kestova::GameContent> content = Kestova::GameContent::Load(Kestova::GameContent::DefaultDirectory());
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Kestova::LogManager::Capture> facade;
    std::unique_ptr<Platform::LogCapture> log = std::make_unique<Platform::LogCapture>();

    // `tune` may change the loaded content before anything is built from it.
    template <class F = void (*)(Kestova::GameContent&)>
    explicit BootedGame(F tune = [](Kestova::GameContent&) {}, ScreenSetup screen = {})
    {
        Platform::PersistentData::SetPath(data.Path());
        tune(*content);
        engine = std::make_unique<Platform::Engine>();
        Platform::Screen::SetResolution(screen.width, screen.height);
        if (screen.safeArea.width > 0.0f && screen.safeArea.height > 0.0f)
            Platform::Screen::SetSafeArea(screen.safeArea);
        facade = std::make_unique<Kestova::LogManager::Capture>();
        engine->Scenes().SetBuildList(content->BuildList());
        engine->Scenes().LoadScene(0);
        RunUntilGameScene(*engine);
        RunFor(0.5); // the level scene arrives and the first attempt is prepared
    }
    ~BootedGame()
    {
        engine.reset();
        Platform::PersistentData::SetPath(previousData);
    }

    void Tick() { engine->Tick(1.0 / 60.0); }
    void RunFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            Tick();
    }
    // Frames until the condition holds or the time runs out; whether it held.
    template <class F> bool RunUntil(F condition, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (condition())
                return true;
            Tick();
        }
        return condition();
    }

    Kestova::GameController& Game() const { return *Kestova::GameController::Instance(); }
    Kestova::PlayerController& Player() const { return *Game().Character(); }
};

// The component T on the object at `path` ("UI/Start Screen/..."), or nullptr.
template <class T> T* At(std::string_view path)
{
    Platform::GameObject* object = Platform::FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// The centre of the object's rectangle on the screen, in pixels.
inline Platform::Vector2 ScreenCentre(std::string_view path)
{
    auto* rt = At<Platform::RectTransform>(path);
    EXPECT_NE(rt, nullptr) << path;
    if (!rt)
        return {-1.0f, -1.0f};
    const Platform::Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A finger down and up at the centre of the object, one frame each, as a player taps it.
inline void TapOn(BootedGame& game, std::string_view path, int pointerId = 7)
{
    Platform::EventSystem* events = Platform::EventSystem::EnsureCurrent();
    const Platform::Vector2 at = ScreenCentre(path);
    events->InjectPointerDown(pointerId, at);
    game.Tick();
    events->InjectPointerUp(pointerId, at);
    game.Tick();
}

// A finger pulls down by `pull` of the drag input's full pull, then lets go.
inline void DragAndRelease(BootedGame& game, float pull)
{
    auto* input = dynamic_cast<Kestova::AimDragInput*>(game.Game().AimInput());
    ASSERT_NE(input, nullptr);
    Platform::EventSystem* events = Platform::EventSystem::EnsureCurrent();
    const Platform::Vector2 anchor{Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.55f};
    // The input measures its pull in screen pixels of the canvas it sits on; a pull well past
    // the full one is clamped, so a fraction of it is a fraction of the authored maxPullPixels.
    const float pixels = input->maxPullPixels * pull * Platform::Screen::height() / 1920.0f;
    events->InjectPointerDown(1, anchor);
    game.Tick();
    for (int s = 1; s <= 10; ++s) {
        events->InjectPointerMove(1, anchor - Platform::Vector2{0.0f, pixels * s / 10.0f});
        game.Tick();
    }
    events->InjectPointerUp(1, anchor - Platform::Vector2{0.0f, pixels});
    game.Tick();
}

} // namespace KestovaTest
