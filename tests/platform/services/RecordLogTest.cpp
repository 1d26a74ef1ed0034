#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ParticleService.h"
#include "platform/services/RecordLog.h"

namespace Platform {
namespace {

// Oldest first across the wrap, Total counting what was dropped, Clear starting over in the old
// slots.
TEST(RecordLogTest, KeepsTheNewestInOrderAcrossWrapsAndClears)
{
    struct Case {
        std::size_t limit;
        int added;
        std::vector<int> kept;
    };
    for (const Case& c : {Case{3, 2, {1, 2}}, Case{3, 3, {1, 2, 3}}, Case{3, 7, {5, 6, 7}}, Case{1, 4, {4}}, Case{0, 2, {2}}}) {
        RecordLog<int> log(c.limit);
        for (int i = 1; i <= c.added; ++i)
            log.Add(i);
        EXPECT_EQ(log.Snapshot(), c.kept) << "limit " << c.limit << ", " << c.added << " added";
        EXPECT_EQ(log.Back(), c.added);
        EXPECT_EQ(log.Total(), static_cast<std::size_t>(c.added));

        log.Clear();
        EXPECT_TRUE(log.Empty());
        EXPECT_EQ(log.Total(), 0u);
        log.Add(10);
        log.Add(11);
        const std::vector<int> refilled = c.limit >= 2 ? std::vector<int>{10, 11} : std::vector<int>{11};
        EXPECT_EQ(log.Snapshot(), refilled);
    }
}

// A full log writes a new record over its oldest one, so a text as long as the one it replaces
// needs no new storage.
TEST(RecordLogTest, AFullLogReusesTheOldestSlotsStorage)
{
    RecordLog<std::string> log(2);
    log.Add(std::string(40, 'a'));
    log.Add(std::string(40, 'b'));
    const char* oldest = log[0].data();

    std::string& slot = log.Next();
    ASSERT_EQ(&slot, &log[1]);
    EXPECT_EQ(slot, std::string(40, 'a')); // the dropped record, still there to overwrite
    slot.assign(40, 'c');
    EXPECT_EQ(slot.data(), oldest);
    EXPECT_EQ(log.Snapshot(), (std::vector<std::string>{std::string(40, 'b'), std::string(40, 'c')}));
}

// Stopping an effect finds its record by id once the log has wrapped (the ids then start
// mid-storage).
TEST(RecordLogTest, AParticleStoppedAfterTheLogWrappedMarksItsOwnRecord)
{
    ParticleService particles;
    std::vector<ParticleHandle> handles;
    for (std::size_t i = 0; i < RecordLog<ParticleRecord>::DefaultLimit + 10; ++i)
        handles.push_back(ParticleService::Play("Spark", Vector3(0.0f), 1.0f));
    handles[20].Stop();
    handles[5].Stop(); // dropped from the log: nothing to mark

    const auto played = particles.Played();
    ASSERT_EQ(played.size(), RecordLog<ParticleRecord>::DefaultLimit);
    for (const ParticleRecord& r : played)
        EXPECT_EQ(r.stopped, r.id == played[10].id) << "id " << r.id;
}

} // namespace
} // namespace Platform
