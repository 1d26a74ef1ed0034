/*
 * Stores one expiry time per modifier type in the save object and works out remaining time from
 * the wall clock. The static calls go to the live instance, and its reads pass through Remaining,
 * which first lets Observe correct for a clock set back, then removes an expired entry or clamps
 * one too far ahead. The events stand outside the controller, so subscriptions outlast it.
 */
#include "game/boosters/PreRunModifierController.h"

#include <cmath>
#include <cstddef>

#include "persistence/PreRunModifiersSave.h"
#include "persistence/SaveController.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"

namespace Kestova {

namespace {

Platform::Event<const PreRunModifierActivation&> activated;
Platform::Event<UpgradeType> expired;

// The pointer leads into the entries list and is invalid once an entry is added or removed.
PreRunModifiersSave::Entry* Find(PreRunModifiersSave& save, UpgradeType type)
{
    for (auto& entry : save.entries)
        if (entry.Type == static_cast<std::int32_t>(type))
            return &entry;
    return nullptr;
}

} // namespace

PreRunModifierController::PreRunModifierController(std::shared_ptr<PreRunModifierDatabase> modifierDatabase)
{
    // A second controller stops here with no save object; the static calls keep going to the
    // first.
    if (instance) {
        Platform::Debug::LogWarning("[PreRunModifierController]: Already initialized.");
        return;
    }
    instance = this;
    database = std::move(modifierDatabase);
    save = SaveController::GetSaveObject<PreRunModifiersSave>(SAVE_KEY);
    if (!save) {
        detachedSave = std::make_unique<PreRunModifiersSave>();
        save = detachedSave.get();
    }
}

PreRunModifierController::~PreRunModifierController() { Unload(); }

void PreRunModifierController::Unload()
{
    // Destroying a controller that never became live must not take the instance from the one that
    // is.
    if (instance != this)
        return;
    instance = nullptr;
}

Platform::Event<const PreRunModifierActivation&>& PreRunModifierController::OnActivated() { return activated; }
Platform::Event<UpgradeType>& PreRunModifierController::OnExpired() { return expired; }

double PreRunModifierController::Now() { return Platform::UnixClock::NowSeconds() - UnixEpoch; }

double PreRunModifierController::Observe()
{
    const double now = Now();
    // A clock value that is not finite must not reach the entries or lastSeenAt, so both are left
    // as they are.
    if (!std::isfinite(now))
        return now;
    const double lastSeen = save->lastSeenAt;
    // Keeps the time left unchanged: last seen 1000, now 400 and expiry 1300 move the expiry to
    // 700, so 300 s remain as before. Storing now as last seen afterwards keeps the same step back
    // from being applied twice.
    if (std::isfinite(lastSeen) && lastSeen > now && !save->entries.empty()) {
        const double back = lastSeen - now;
        for (auto& entry : save->entries)
            entry.ExpiresAt -= back;
        SaveController::MarkAsSaveIsRequired();
    }
    // Not a reason to write on its own: it goes with the next write of the file.
    save->lastSeenAt = now;
    return now;
}

double PreRunModifierController::Remaining(UpgradeType type)
{
    if (!Find(*save, type))
        return 0.0;
    // Observed before the expiry is read, because it may move that expiry.
    const double now = Observe();
    PreRunModifiersSave::Entry* entry = Find(*save, type);
    const double remaining = entry->ExpiresAt - now;
    // NaN (a damaged entry, or a clock that gives none) is no time left, not forever.
    if (!(remaining > 0.0)) {
        // Removed before the event, so a subscriber that asks finds the modifier inactive and the
        // same entry cannot expire twice.
        Remove(type);
        expired.Invoke(type);
        return 0.0;
    }
    // Quietly: this runs every frame, and a type without an asset is never clamped.
    const PreRunModifierData* data = database ? database->Find(type) : nullptr;
    if (data && remaining > data->duration) {
        // An expiry further ahead than a whole duration (an edited file, a clock set back before
        // the game could see it) is cut down to one duration from now.
        SetExpiry(type, now + data->duration);
        return data->duration;
    }
    return remaining;
}

// Overwrites the type's entry if there is one, which keeps a single entry per type.
void PreRunModifierController::SetExpiry(UpgradeType type, double expiresAt)
{
    if (PreRunModifiersSave::Entry* entry = Find(*save, type))
        entry->ExpiresAt = expiresAt;
    else
        save->entries.push_back({static_cast<std::int32_t>(type), expiresAt});
    SaveController::MarkAsSaveIsRequired();
}

void PreRunModifierController::Remove(UpgradeType type)
{
    auto& entries = save->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->Type == static_cast<std::int32_t>(type)) {
            entries.erase(it);
            SaveController::MarkAsSaveIsRequired();
            // Leaves at once, as erasing has invalidated the iterator.
            return;
        }
    }
}

const PreRunModifierData* PreRunModifierController::GetModifier(UpgradeType type)
{
    if (!instance || !instance->database)
        return nullptr;
    return instance->database->GetByType(type);
}

bool PreRunModifierController::IsActive(UpgradeType type) { return instance && instance->Remaining(type) > 0.0; }

float PreRunModifierController::GetRemainingTime(UpgradeType type)
{
    return instance ? static_cast<float>(instance->Remaining(type)) : 0.0f;
}

float PreRunModifierController::GetBonusPercent(UpgradeType type)
{
    if (!instance || !Find(*instance->save, type))
        return 0.0f;
    // This read may itself expire the entry and raise the event.
    if (instance->Remaining(type) <= 0.0)
        return 0.0f;
    const PreRunModifierData* data = GetModifier(type);
    return data ? data->bonusPercent : 0.0f;
}

void PreRunModifierController::Activate(UpgradeType type, PreRunModifierSource source, std::int32_t gemsSpent)
{
    if (!instance) {
        Platform::Debug::LogError(
            "[PreRunModifierController]: Not initialized. Add PreRunModifierInitModule to the ProjectInitSettings modules list.");
        return;
    }
    // Without an asset there is no duration, so nothing is started, announced or saved.
    const PreRunModifierData* data = GetModifier(type);
    if (!data)
        return;
    // Must come before the new expiry is stored: after a clock set back, the correction then
    // shifts only the older entries. Stored first, the new expiry would be pulled back with them.
    const double now = instance->Observe();
    const double expiresAt = now + data->duration;
    instance->SetExpiry(type, expiresAt);
    // Raised once the expiry is stored, so a subscriber already finds the modifier running.
    activated.Invoke(PreRunModifierActivation{type, source, gemsSpent, expiresAt});
    SaveController::Save();
}

void PreRunModifierController::Refresh()
{
    if (!instance)
        return;
    // Last first, by index: an entry that expires leaves the list, and nothing is allocated in
    // the frame for it.
    for (std::size_t i = instance->save->entries.size(); i-- > 0;) {
        // Checked again on each pass, because a subscriber to the expiry event may unload the
        // controller or shorten the list.
        if (!instance || i >= instance->save->entries.size())
            continue;
        instance->Remaining(static_cast<UpgradeType>(instance->save->entries[i].Type));
    }
}

} // namespace Kestova
