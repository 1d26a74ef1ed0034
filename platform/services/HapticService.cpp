/*
 * Keeps a log of requested vibrations behind an on/off flag. The static calls work on the most
 * recently constructed service through a file-level pointer, and SetEnabled tells listeners about
 * a change without letting their exceptions reach the caller.
 */
#include "platform/services/HapticService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace Platform {

namespace {
HapticService* instance = nullptr;
}

HapticService::HapticService(bool startEnabled) : enabled(startEnabled)
{
    if (instance)
        Debug::LogWarning("A second HapticService was made; the newer one takes over.");
    instance = this;
}

HapticService::~HapticService()
{
    // An older service going away must not unhook the newer one that took over.
    if (instance == this)
        instance = nullptr;
}

HapticService* HapticService::Instance() { return instance; }

void HapticService::Play(HapticPreset preset)
{
    if (instance && instance->enabled)
        instance->played.Add({preset, 0.0f, 0.0f});
}

void HapticService::PlayCustom(float durationSeconds, float intensity)
{
    if (!instance || !instance->enabled)
        return;
    // Must come before the clamp, which lets a NaN intensity through unchanged.
    if (!std::isfinite(durationSeconds) || durationSeconds <= 0.0f || !std::isfinite(intensity)) {
        Debug::LogWarning("HapticService::PlayCustom: the duration must be above 0 s and the intensity a finite number; nothing played.");
        return;
    }
    // An empty preset marks a custom vibration; an intensity of 1.5 is recorded as 1.
    instance->played.Add({std::nullopt, durationSeconds, std::clamp(intensity, 0.0f, 1.0f)});
}

bool HapticService::IsEnabled() { return instance && instance->enabled; }

void HapticService::SetEnabled(bool value)
{
    if (!instance || instance->enabled == value)
        return;
    // Set before the event, so a handler that asks IsEnabled sees the new value and one that sets
    // the same value again returns at once.
    instance->enabled = value;
    try {
        instance->stateChanged.Invoke(value);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a haptics state-changed handler: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a haptics state-changed handler");
    }
}

} // namespace Platform
