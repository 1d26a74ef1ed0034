#pragma once
// A running engine with the services the economy talks to (tweens, pools, sound, haptics), a
// save controller on a real data directory, and the wallet over a coins-and-gems database.
// Restart() tears the whole process state down and builds it again from the files on disk.
#include <memory>

#include <gtest/gtest.h>

#include "economy/CurrencyController.h"
#include "economy/CurrencyDatabase.h"
#include "persistence/DefaultSaveWrapper.h"
#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/SaveController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/RealFileSystem.h"
#include "platform/log/Log.h"
#include "platform/services/HapticService.h"
#include "platform/services/ObjectPoolService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "support/TempDir.h"
#include "support/TweenStepper.h"

namespace EconomyTest {

inline std::shared_ptr<Kestova::Currency> MakeCurrency(Kestova::CurrencyType type, int defaultAmount,
                                                       const char* icon)
{
    auto c = std::make_shared<Kestova::Currency>();
    c->currencyType = type;
    c->defaultAmount = defaultAmount;
    c->icon = {icon, {64.0f, 64.0f}};
    return c;
}

// Coins start at 100, gems at 5.
inline std::shared_ptr<Kestova::CurrencyDatabase> CoinsAndGems()
{
    auto db = std::make_shared<Kestova::CurrencyDatabase>();
    db->currencies.push_back(MakeCurrency(Kestova::CurrencyType::Coins, 100, "icon_coin"));
    db->currencies.push_back(MakeCurrency(Kestova::CurrencyType::Gems, 5, "icon_gem"));
    return db;
}

struct EconomyWorld : ::testing::Test {
    Platform::Testing::TempDir dir;
    Platform::LogCapture engineLog;
    std::shared_ptr<Kestova::CurrencyDatabase> database = CoinsAndGems();

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::TweenService> tweens;
    Platform::Testing::TweenStepper stepper;
    std::unique_ptr<Platform::ObjectPoolService> pools;
    std::unique_ptr<Platform::SoundService> sound;
    std::unique_ptr<Platform::HapticService> haptics;
    Platform::GameObject* owner = nullptr;
    Kestova::SaveController* saves = nullptr;
    std::unique_ptr<Kestova::CurrencyController> wallet;

    void SetUp() override
    {
        Kestova::GeneratedSaveKeyRegistration::Register();
        Boot();
    }
    void TearDown() override { Shutdown(); }

    // Engine, services and a loaded save controller, then the wallet.
    void Boot(bool withWallet = true)
    {
        engine = std::make_unique<Platform::Engine>();
        tweens = std::make_unique<Platform::TweenService>();
        stepper.service = tweens.get();
        engine->AddSystem(&stepper);
        pools = std::make_unique<Platform::ObjectPoolService>();
        sound = std::make_unique<Platform::SoundService>();
        haptics = std::make_unique<Platform::HapticService>();
        engine->Tick(0.02);
        owner = Platform::GameObject::Create("Initializer");
        saves = owner->AddComponent<Kestova::SaveController>(
            std::make_unique<Kestova::DefaultSaveWrapper>(&Platform::FileSystem::Real(), dir.Path()));
        saves->StartRoutine(saves->InitAsync(0));
        if (withWallet)
            wallet = std::make_unique<Kestova::CurrencyController>(database);
    }

    // Writes what is marked, then drops everything as a process exit would.
    void Shutdown()
    {
        if (!engine)
            return;
        if (Kestova::SaveController::Instance()) {
            Kestova::SaveController::Save(false, false);
            saves->Manager().WaitForWrites();
        }
        wallet.reset();
        engine->RemoveSystem(&stepper);
        engine.reset();
        haptics.reset();
        sound.reset();
        pools.reset();
        tweens.reset();
        saves = nullptr;
        owner = nullptr;
    }

    // A new process over the same data directory and the same authored database.
    void Restart(bool withWallet = true)
    {
        Shutdown();
        database = CoinsAndGems();
        Boot(withWallet);
    }

    void Frames(int count, double dt = 0.02)
    {
        for (int i = 0; i < count; ++i)
            engine->Tick(dt);
    }
};

} // namespace EconomyTest
