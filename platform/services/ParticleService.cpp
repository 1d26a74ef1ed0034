/*
 * Keeps a log of effect plays and hands out handles that can stop them later. Play gives each play
 * a growing id, fills the next log slot in place and returns a handle holding that id and a weak
 * link to the service. A handle asks stoppedIds whether its effect still plays, so its answer
 * doesn't depend on the record, which the bounded log may overwrite or Clear may forget.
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
    return owner && id != 0 && !(*owner)->stoppedIds.contains(id);
}

void ParticleHandle::Stop()
{
    auto owner = service.lock();
    if (!owner || id == 0)
        return;
    ParticleService& s = **owner;
    // A repeated Stop, also through a copied handle, finds the id already inserted and ends here.
    if (!s.stoppedIds.insert(id).second)
        return;
    // Ids grow with every play, so the records are sorted by id.
    std::size_t lo = 0, hi = s.played.Size();
    // With ids 5, 6, 7, 8 and id 7 wanted, hi drops to 2, then lo rises to 2, the slot of 7.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (s.played[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The search gives the first id not below the wanted one, so a record already overwritten or
    // cleared must be ruled out by comparing ids.
    if (lo < s.played.Size() && s.played[lo].id == id)
        s.played[lo].stopped = true;
}

ParticleService::ParticleService() : self(std::make_shared<ParticleService*>(this))
{
    if (instance)
        Debug::LogWarning("A second ParticleService was made; the newer one takes over.");
    instance = this;
}

ParticleService::~ParticleService()
{
    // An older service that was replaced must not unregister the newer one.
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
    // Ids start at 1, which leaves 0 to mean an empty handle.
    const std::uint64_t id = instance->nextId++;
    ParticleRecord& record = instance->played.Next(); // filled in place: the name keeps its storage
    record.id = id;
    record.name.assign(name);
    record.position = position;
    record.scale = scale;
    record.stopped = false;
    return ParticleHandle(instance->self, id);
}

} // namespace Platform
