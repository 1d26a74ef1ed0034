/*
 * Runs boosters through one live instance that the static functions forward to. Activate splits by
 * type: an instant booster applies its effect and is not tracked, while a timed one gets an entry
 * in activeTimers whose delayed call leads to Deactivate. Having an entry there is what makes a
 * booster active, so expiry, DeactivateAll and CancelAll all work by removing entries. Activations
 * and deactivations are announced first to BoosterEvents and then to the controller's own events,
 * after activeTimers has been updated.
 */
#include "game/boosters/BoosterController.h"

#include <algorithm>
#include <utility>

#include "game/boosters/Booster.h"
#include "game/boosters/BoosterDatabase.h"
#include "game/boosters/BoosterEvents.h"
#include "game/boosters/TimedBooster.h"
#include "game/player/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

namespace {

BoosterController* instance = nullptr;

constexpr int ExpectedActiveBoosters = 8;

void RaiseLog(BoosterEventKind kind, const Booster& booster, const PlayerController* character, float duration = 0.0f,
              bool cleared = false)
{
    BoosterEvent e;
    e.kind = kind;
    e.booster = &booster;
    e.duration = duration;
    e.cleared = cleared;
    // With the player gone, the event keeps its default position of zero.
    if (character)
        e.position = character->transform().position();
    BoosterEvents::Raise(e);
}

} // namespace

BoosterController::BoosterController(std::shared_ptr<BoosterDatabase> boosterDatabase)
{
    activeTimers.reserve(ExpectedActiveBoosters);
    // A second controller leaves instance alone and takes no database; the destructor's check
    // keeps it from unloading the first.
    if (instance) {
        Platform::Debug::LogWarning("[BoosterController]: Already initialized.");
        return;
    }
    instance = this;
    database = std::move(boosterDatabase);
}

BoosterController::~BoosterController()
{
    if (instance == this)
        Unload();
}

BoosterController* BoosterController::Instance() { return instance; }

Platform::Event<Booster&, float>& BoosterController::OnBoosterActivated()
{
    // The static belongs to no controller, so subscriptions stay when an instance is replaced and
    // can be made before one exists.
    static Platform::Event<Booster&, float> event;
    return event;
}

Platform::Event<Booster&>& BoosterController::OnBoosterDeactivated()
{
    static Platform::Event<Booster&> event;
    return event;
}

const BoosterDatabase* BoosterController::Database() { return instance ? instance->database.get() : nullptr; }

BoosterController::ActiveBooster* BoosterController::Find(const Booster& booster)
{
    for (ActiveBooster& active : activeTimers)
        if (active.booster == &booster)
            return &active;
    return nullptr;
}

void BoosterController::Activate(Booster& booster, PlayerController& character)
{
    if (!instance) {
        Platform::Debug::LogError(
            "[BoosterController]: Not initialized. Add BoosterInitModule to the ProjectInitSettings modules list.");
        return;
    }
    if (booster.Type() == BoosterType::Instant)
        instance->ActivateInstant(booster, character);
    else
        instance->ActivateTimed(booster, character);
}

void BoosterController::ActivateTimed(Booster& booster, PlayerController& character)
{
    auto* timed = dynamic_cast<TimedBooster*>(&booster);
    if (!timed) {
        // Content never makes one; the reader refuses it. Nothing to time, so nothing happens.
        Platform::Debug::LogError("[BoosterController]: Booster '" + booster.Id() + "' says Timed but has no duration.");
        return;
    }
    const float duration = timed->Duration();
    ActiveBooster* active = Find(booster);
    const bool refresh = active != nullptr;
    if (refresh) {
        // Taken again while on: only the timer starts over.
        active->timer.Kill();
    } else {
        character.OnEffectActivated(booster.Id());
        booster.OnActivated(character);
        if (!booster.ActivationSound().empty())
            Platform::SoundService::PlaySound(booster.ActivationSound(), 1.0f);
        activeTimers.push_back({&booster, {}, 0.0f});
        // Taken after push_back, since growth of the vector would leave an older pointer dangling,
        // and last used before the events below, whose listeners may change activeTimers.
        active = &activeTimers.back();
    }
    activeCharacter = &character;
    // The timer can outlast the player, so the closure keeps a Ref for Deactivate to resolve
    // instead of a raw pointer.
    Platform::Ref<PlayerController> target(&character);
    // RemainingTime reads this: a booster activated at 10 s for 5 s ends at 15, so at 12 s it has
    // 3 left.
    active->endTime = Platform::Time::time() + duration;
    active->timer = Platform::TweenService::DelayedCall(
        duration, [this, b = &booster, target] { Deactivate(*b, target, false); }, false);
    RaiseLog(refresh ? BoosterEventKind::Refreshed : BoosterEventKind::Activated, booster, &character, duration);
    OnBoosterActivated().Invoke(booster, duration);
}

// Nothing goes into activeTimers, so no OnDeactivated call or Expired event follows for an instant
// booster.
void BoosterController::ActivateInstant(Booster& booster, PlayerController& character)
{
    character.OnEffectActivated(booster.Id());
    booster.OnActivated(character);
    if (!booster.ActivationSound().empty())
        Platform::SoundService::PlaySound(booster.ActivationSound(), 1.0f);
    RaiseLog(BoosterEventKind::Activated, booster, &character);
    OnBoosterActivated().Invoke(booster, 0.0f);
}

void BoosterController::Deactivate(Booster& booster, Platform::Ref<PlayerController> character, bool cleared)
{
    auto it = std::find_if(activeTimers.begin(), activeTimers.end(), [&](const ActiveBooster& a) { return a.booster == &booster; });
    if (it == activeTimers.end())
        return;
    // Erased before the effect is taken back and listeners run, so IsActive is already false for
    // them and a nested call for the same booster finds nothing and returns.
    activeTimers.erase(it);
    // A player destroyed meanwhile has nothing left to take the effect back from.
    PlayerController* player = character.Get();
    if (player)
        booster.OnDeactivated(*player);
    RaiseLog(BoosterEventKind::Expired, booster, player, 0.0f, cleared);
    OnBoosterDeactivated().Invoke(booster);
}

bool BoosterController::IsActive(const Booster& booster) { return instance && instance->Find(booster) != nullptr; }

int BoosterController::ActiveCount() { return instance ? static_cast<int>(instance->activeTimers.size()) : 0; }

float BoosterController::RemainingTime(const Booster& booster)
{
    if (!instance)
        return 0.0f;
    const ActiveBooster* active = instance->Find(booster);
    // Held at 0 for the moment when endTime has passed but the timer has not yet fired.
    return active ? std::max(0.0f, active->endTime - Platform::Time::time()) : 0.0f;
}

Booster* BoosterController::GetBoosterById(const std::string& id)
{
    if (!instance) {
        Platform::Debug::LogWarning("[Boosters]: BoosterController is not initialized.");
        return nullptr;
    }
    return instance->database ? instance->database->GetBoosterById(id) : nullptr;
}

void BoosterController::ClearRun()
{
    if (database)
        for (const auto& booster : database->Boosters())
            if (booster)
                booster->OnRunCleared();
}

void BoosterController::DeactivateAll()
{
    if (!instance)
        return;
    // Coins of a fever still in flight belong to the run that is over.
    instance->ClearRun();
    if (instance->activeTimers.empty())
        return;
    // A fixed-size copy: the run preparation allocates nothing for it.
    Booster* snapshot[ExpectedActiveBoosters];
    std::vector<Booster*> more;
    const std::size_t count = instance->activeTimers.size();
    Booster** list = snapshot;
    if (count > ExpectedActiveBoosters) {
        more.resize(count);
        list = more.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Deactivate erases from activeTimers, so the boosters are listed first; killing the
        // timers here keeps them from also ending a booster during the loop below.
        list[i] = instance->activeTimers[i].booster;
        instance->activeTimers[i].timer.Kill();
    }
    const Platform::Ref<PlayerController> character = instance->activeCharacter;
    // A listener may unload the controller, so instance is tested before each step; a booster
    // already ended by then is passed over inside Deactivate.
    for (std::size_t i = 0; i < count && instance; ++i)
        instance->Deactivate(*list[i], character, true);
    if (instance)
        instance->activeCharacter.Reset();
}

void BoosterController::CancelAll()
{
    if (!instance)
        return;
    // The entries are dropped without OnDeactivated or a deactivation event, so listeners hear
    // nothing of it.
    for (ActiveBooster& active : instance->activeTimers)
        active.timer.Kill();
    instance->activeTimers.clear();
    instance->activeCharacter.Reset();
    instance->ClearRun();
}

void BoosterController::Unload()
{
    // A controller that is not the instance must stop here, because CancelAll is static and would
    // clear the live one.
    if (instance != this)
        return;
    CancelAll();
    if (database)
        for (const auto& booster : database->Boosters())
            if (booster)
                booster->Unload();
    // Given up last, because CancelAll returns early without an instance.
    instance = nullptr;
}

} // namespace Kestova
