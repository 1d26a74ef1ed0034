/*
 * Records each particle effect played and hands back a handle that can query or stop it. A handle
 * holds an id and a weak link to the service that issued it, so it keeps addressing that service
 * even after a newer one takes over. Stopped ids are kept in a set apart from the records, so
 * IsPlaying needs no record lookup.
 */
#include "platform/services/ParticleService.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace Platform {

namespace {
ParticleService* instance = nullptr;
}

bool ParticleHandle::IsPlaying() const
{
    auto owner = service.lock();
    // Nothing here times an effect out: it counts as playing until Stop is called or its service
    // is gone.
    return owner && id != 0 && !(*owner)->stoppedIds.contains(id);
}

void ParticleHandle::Stop()
{
    auto owner = service.lock();
    if (!owner || id == 0)
        return;
    ParticleService& s = **owner;
    // A failed insert means the id was stopped before, so the record search is skipped.
    if (!s.stoppedIds.insert(id).second)
        return;
    // Ids grow with every play, so the records are sorted by id.
    auto& entries = s.played.Entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), id, [](const ParticleRecord& r, std::uint64_t v) { return r.id < v; });
    // The search gives the first id not below the wanted one: looking for 3 among 5, 6 and 7 lands
    // on 5, which must not be marked.
    if (it != entries.end() && it->id == id)
        it->stopped = true;
}

// Handles watch this small shared box, not the service itself; it is released with the service,
// and their lock then fails.
ParticleService::ParticleService() : self(std::make_shared<ParticleService*>(this))
{
    if (instance)
        Debug::LogWarning("A second ParticleService was made; the newer one takes over.");
    instance = this;
}

ParticleService::~ParticleService()
{
    if (instance == this)
        instance = nullptr;
}

ParticleService* ParticleService::Instance() { return instance; }

ParticleHandle ParticleService::Play(std::string_view name, Vector3 position, float scale)
{
    if (!instance)
        return {};
    if (name.empty()) {
        Debug::LogWarning("ParticleService::Play: an effect name is needed; nothing played.");
        return {};
    }
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) || !std::isfinite(scale)) {
        Debug::LogWarning("ParticleService::Play '" + std::string(name) + "': position and scale must be finite numbers; nothing played.");
        return {};
    }
    // Taken only after the checks, so refused plays use up no id, and always rising, which the
    // binary search in Stop relies on.
    const std::uint64_t id = instance->nextId++;
    instance->played.Add({id, std::string(name), position, scale, false});
    return ParticleHandle(instance->self, id);
}

} // namespace Platform
