/*
 * Tracks particles purely as a list of remaining lifetimes. Simulate first ages the list and drops
 * the dead, then, while playing, turns the emission rate into whole particles through Emit, so new
 * ones start with their full life.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace Platform {

void ParticleSystem::Reserve()
{
    if (maxParticles > 0 && lives.capacity() < static_cast<std::size_t>(maxParticles))
        lives.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::Awake()
{
    Reserve();
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play()
{
    if (playing)
        return;
    playing = true;
    elapsed = 0.0f;
    pending = 0.0f;
}

void ParticleSystem::Stop(bool clear)
{
    playing = false;
    pending = 0.0f;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    lives.clear();
}

void ParticleSystem::Emit(int count)
{
    Reserve();
    // Negative when maxParticles was lowered below the live count; the loop then adds nothing.
    const int room = std::max(maxParticles, 0) - particleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        lives.push_back(startLifetime);
}

void ParticleSystem::Simulate(float deltaTime)
{
    if (deltaTime <= 0.0f)
        return;
    // Age and drop the dead (order does not matter).
    for (std::size_t i = 0; i < lives.size();) {
        lives[i] -= deltaTime;
        if (lives[i] <= 0.0f) {
            // The last entry fills the gap and i stays put, so the moved particle is aged in this
            // step too.
            lives[i] = lives.back();
            lives.pop_back();
        } else {
            ++i;
        }
    }
    if (!playing)
        return;
    float emitTime = deltaTime;
    if (!loop && elapsed + deltaTime >= duration) {
        // Only the part of the step inside the duration emits: at 4.9 s of 5, a 0.2 s step counts
        // as 0.1 s.
        emitTime = std::max(duration - elapsed, 0.0f);
        playing = false;
    }
    elapsed += deltaTime;
    // Fractions carry over: at 10 per second and 0.016 s steps, 0.16 is owed per step and the
    // seventh step emits one.
    pending += std::max(emissionRate, 0.0f) * emitTime;
    const float whole = std::floor(pending);
    pending -= whole;
    if (whole > 0.0f)
        Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
}

void ParticleSystem::Update()
{
    Simulate(Time::deltaTime());
}

} // namespace Platform
