#pragma once
// The haptics service: preset vibrations and custom ones, behind an on/off flag (the player's
// setting) with a state-changed notification. This headless implementation vibrates nothing; it
// records each play made while on, so tests of game code can assert on it. Plays while off are
// dropped, as on a device.
//
// One instance per process, made by its start-up module; the static operations reach it and do
// nothing (neutral result) when there is none.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/RecordLog.h"

namespace Platform {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, Rigid, Soft };

struct HapticRecord {
    std::optional<HapticPreset> preset; // empty for a custom vibration
    float duration = 0.0f;              // s; custom vibrations only
    float intensity = 0.0f;             // 0..1; custom vibrations only
    friend bool operator==(const HapticRecord&, const HapticRecord&) = default;
};

class HapticService {
public:
    explicit HapticService(bool enabled = true);
    ~HapticService();
    HapticService(const HapticService&) = delete;
    HapticService& operator=(const HapticService&) = delete;

    static HapticService* Instance();

    static void Play(HapticPreset preset);
    // durationSeconds above 0; intensity clamped to 0..1.
    static void PlayCustom(float durationSeconds, float intensity);

    // Without a service: false.
    static bool IsEnabled();
    // Raises stateChanged when the flag changes.
    static void SetEnabled(bool enabled);

    Event<bool> stateChanged;

    std::vector<HapticRecord> Played() const { return played.Snapshot(); }
    std::size_t PlayedCount() const { return played.Total(); }
    void Clear() { played.Clear(); }

private:
    bool enabled;
    RecordLog<HapticRecord> played;
};

} // namespace Platform
