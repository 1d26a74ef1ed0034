#pragma once
// The particle-effect service: plays a named effect at a world position with a uniform scale.
// Effect names are the content contract ("Confetti", "Water Splash", ...); names the effect
// library does not know are still accepted and recorded. This headless implementation draws
// nothing; it records every play, so tests of game code can assert on it. Effects have no
// length here: one plays until its handle stops it.
//
// One instance per process, made by its start-up module; the static operations reach it and do
// nothing (neutral result) when there is none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/services/RecordLog.h"

namespace Platform {

class ParticleService;

struct ParticleRecord {
    std::uint64_t id = 0; // unique per play within a service
    std::string name;
    Vector3 position{0.0f};
    float scale = 1.0f;
    bool stopped = false;
};

// One played effect. Cheap to copy. Empty, or outliving its service, it does nothing and reads
// as not playing.
class ParticleHandle {
public:
    ParticleHandle() = default;
    bool IsPlaying() const;
    void Stop();
    std::uint64_t Id() const { return id; }

private:
    friend class ParticleService;
    ParticleHandle(const std::shared_ptr<ParticleService*>& owner, std::uint64_t effectId) : service(owner), id(effectId) {}
    std::weak_ptr<ParticleService*> service;
    std::uint64_t id = 0;
};

class ParticleService {
public:
    ParticleService();
    ~ParticleService();
    ParticleService(const ParticleService&) = delete;
    ParticleService& operator=(const ParticleService&) = delete;

    static ParticleService* Instance();

    static ParticleHandle Play(std::string_view name, Vector3 position, float scale = 1.0f);

    // Oldest first; a stopped effect keeps its record, marked stopped.
    std::vector<ParticleRecord> Played() const { return played.Snapshot(); }
    std::size_t PlayedCount() const { return played.Total(); }
    // Forgets the records; effects already playing keep playing.
    void Clear() { played.Clear(); }

private:
    friend class ParticleHandle;
    std::shared_ptr<ParticleService*> self; // handles hold it weakly to notice the service is gone
    RecordLog<ParticleRecord> played;
    std::unordered_set<std::uint64_t> stoppedIds;
    std::uint64_t nextId = 1;
};

} // namespace Platform
