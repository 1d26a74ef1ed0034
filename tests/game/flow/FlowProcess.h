#pragma once
// One "process" of the game as the flow tests need it: an engine with tweens stepped in the
// frame, sound and particle services, a save controller over a real data directory and the
// wallet. Restart() drops everything as a process exit would (after writing what is marked) and
// boots again over the same directory.
#include <memory>

#include "economy/CurrencyController.h"
#include "economy/CurrencyDatabase.h"
#include "economy/EconomyRegistration.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/SaveController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/RealFileSystem.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "startup/overlay/Overlay.h"
#include "support/TempDir.h"
#include "support/TweenStepper.h"

namespace FlowTest {

// The amounts are defaults of the currency definitions; gems start at 0 whatever is passed for
// coins.
inline std::shared_ptr<Kestova::CurrencyDatabase> CoinsAndGems(int startCoins = 0)
{
    auto db = std::make_shared<Kestova::CurrencyDatabase>();
    for (auto [type, amount] : {std::pair{Kestova::CurrencyType::Coins, startCoins}, std::pair{Kestova::CurrencyType::Gems, 0}}) {
        auto c = std::make_shared<Kestova::Currency>();
        c->currencyType = type;
        c->defaultAmount = amount;
        db->currencies.push_back(c);
    }
    return db;
}

struct Process {
    Platform::Testing::TempDir dir;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
    std::unique_ptr<Platform::SoundService> sound;
    std::unique_ptr<Platform::ParticleService> particles;
    // Not owned here: the component sits on `initializer` and goes with the engine, so Shutdown
    // nulls both pointers.
    Kestova::SaveController* saves = nullptr;
    std::unique_ptr<Kestova::CurrencyController> wallet;
    std::unique_ptr<Kestova::Overlay> overlay;
    Platform::GameObject* initializer = nullptr; // persistent: survives the game scene's reloads

    Process()
    {
        Kestova::GeneratedSaveKeyRegistration::Register();
        Kestova::RegisterEconomyTypes();
    }
    ~Process() { Shutdown(); }

    // Expects no running engine, so call Shutdown first or use Restart. With `withSaves` false it
    // returns early and leaves `saves` and `wallet` null.
    void Boot(bool withSaves = true, bool withOverlay = false)
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        // The stepper is reused across boots, so it must point at the new service before the
        // engine ticks.
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        sound = std::make_unique<Platform::SoundService>();
        particles = std::make_unique<Platform::ParticleService>();
        engine->Tick(0.02);
        initializer = Platform::GameObject::Create("Initializer");
        engine->Scenes().DontDestroyOnLoad(initializer);
        if (withOverlay)
            overlay = std::make_unique<Kestova::Overlay>(*initializer);
        if (!withSaves)
            return;
        saves = initializer->AddComponent<Kestova::SaveController>(
            std::make_unique<Kestova::DefaultSaveWrapper>(&Platform::FileSystem::Real(), dir.Path()));
        saves->StartRoutine(saves->InitAsync(0));
        wallet = std::make_unique<Kestova::CurrencyController>(CoinsAndGems());
    }

    // The process is killed: nothing more is written (writes already queued still land).
    void Kill()
    {
        if (Kestova::SaveController::Instance())
            saves->Manager().WaitForWrites();
        Shutdown(false);
    }

    void Shutdown(bool writeMarked = true)
    {
        if (!engine)
            return;
        if (writeMarked && Kestova::SaveController::Instance()) {
            Kestova::SaveController::Save(false, false);
            saves->Manager().WaitForWrites();
        }
        wallet.reset();
        if (overlay)
            overlay->Unload();
        overlay.reset();
        engine->RemoveSystem(&stepper);
        engine.reset();
        particles.reset();
        sound.reset();
        tweens.reset();
        saves = nullptr;
        initializer = nullptr;
    }

    void Restart(bool withOverlay = false)
    {
        // The overlay has to be asked for again, as Shutdown discards it; saves are always on
        // here.
        Shutdown();
        Boot(true, withOverlay);
    }

    // Killed (after the pause save, when `paused`) and started again over the same directory.
    void KillAndRestart(bool paused, bool withOverlay = false)
    {
        if (paused && engine)
            engine->SetApplicationPause(true);
        Kill();
        Boot(true, withOverlay);
    }

    void Frames(int count, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            engine->Tick(dt);
    }
};

} // namespace FlowTest
