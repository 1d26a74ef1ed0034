#pragma once
// What the player shows of its boosters: the iron-skin shield (made on first use and seated on
// the active vehicle's shape), the turbo's flames at the vehicle's boost points blowing
// backwards, and the looping boost sound. A vehicle swap moves shield and flames onto the new
// vehicle. Stopped flames are let go under this object and removed once their particles are out.
#include <string>
#include <vector>

#include "game/player/IBoosterVisual.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/services/SoundService.h"

namespace Platform {
class GameObject;
}

namespace Kestova {

class PlayerController;

class BoosterVisualBehavior : public Platform::Behaviour, public IBoosterVisual {
public:
    static constexpr float StoppedFlameLife = 1.0f; // s a stopped flame's particles take to die out

    // Authored.
    Platform::Prefab shieldPrefab;
    Platform::Prefab boostFirePrefab; // one flame

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetShieldActive(bool isActive) override;
    void SetBoostFireActive(bool isActive) override;
    void PlayBoostLoop(const std::string& clip) override;
    void StopBoostLoop() override;
    void HideAll() override;

    bool IsShieldShown() const;
    Platform::GameObject* Shield() const { return shield.Get(); }
    bool IsBoostFireActive() const { return isBoostFireActive; }
    const std::vector<Platform::Ref<Platform::GameObject>>& BoostFires() const { return boostFires; }
    const Platform::SoundHandle& BoostLoop() const { return boostLoop; }

private:
    void OnVisualChanged();
    void PlaceShield();
    void StartFlames();
    void StopFlames();

    PlayerController* character = nullptr; // on this object
    Platform::Ref<Platform::GameObject> shield;
    bool isBoostFireActive = false;
    std::vector<Platform::Ref<Platform::GameObject>> boostFires;
    struct StoppedFlame {
        Platform::Ref<Platform::GameObject> flame;
        float stoppedAt = 0.0f; // s of game time
    };
    std::vector<StoppedFlame> stoppedFlames;
    Platform::SoundHandle boostLoop;
};

} // namespace Kestova
