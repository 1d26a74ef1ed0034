#pragma once
// An emitter of particles (dust, sparks). Headless: no particle is drawn or moved; the system
// keeps each live particle's remaining life so the count is an honest estimate game code and
// tests can read. The particle buffer holds maxParticles and is made once (at wake-up, and again
// only if maxParticles grows), so playing, stopping and the settings allocate nothing.
//
// isPlaying() means "emitting": Stop() clears it at once, while the live particles run out their
// lives (or vanish with Stop(true)); Play() after Stop() emits again. playOnAwake is read at
// wake-up: inside a scene or prefab build that is after the builder set the fields; a plain
// AddComponent on an active object wakes at once, so call Stop() there instead.
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;        // s of emission per cycle when not looping
    float emissionRate = 10.0f;   // particles per second ("rate over time")
    float startLifetime = 1.0f;   // s
    float startSpeed = 5.0f;      // world units / s, for a drawing backend
    float startSize = 1.0f;       // world units
    // Scales startSize for a drawing backend (an effect scaled as a whole keeps its authored size).
    float startSizeMultiplier = 1.0f;
    // Scale of the emitter's shape (the volume particles start in), in the effect's local axes.
    Vector3 shapeScale{1.0f};
    Color startColor;
    int maxParticles = 1000;

    void Play();
    // Stops emitting; live particles live on unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing || !lives.empty(); }
    // Emits at once, playing or not (bursts).
    void Emit(int count);
    int particleCount() const { return static_cast<int>(lives.size()); }
    // Remaining life of each live particle (s), for a drawing backend that places them.
    std::span<const float> Lives() const { return lives; }
    // The size a new particle starts with: startSize x startSizeMultiplier.
    float EffectiveStartSize() const { return startSize * startSizeMultiplier; }
    // Seconds since the last Play.
    float playTime() const { return elapsed; }

    // Advances the particles; the engine calls it once per frame with the game delta.
    void Simulate(float deltaTime);

    void Awake() override;
    void Update() override;

private:
    void Reserve();
    std::vector<float> lives; // remaining life of each particle, s
    float elapsed = 0.0f;
    float pending = 0.0f; // fraction of a particle owed by the emission rate
    bool playing = false;
};

} // namespace Platform
