// The store contract, run against both backends: SQLite in a temporary directory, and the
// PostgreSQL of KESTOVA_TEST_POSTGRES (tests/cloud/with_postgres.py starts one; without it the
// PostgreSQL cases are skipped with the reason).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "cloud/PostgresCloudStore.h"
#include "cloud/SqliteCloudStore.h"

namespace Kestova::Cloud {
namespace {

class CloudStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, so the store stays null and the directory empty. The test
        // body does not run, but TearDown still does and copes with both.
        if (GetParam() == "postgresql") {
            const char* conninfo = std::getenv("KESTOVA_TEST_POSTGRES");
            if (!conninfo || !*conninfo)
                GTEST_SKIP() << "no PostgreSQL: run through tests/cloud/with_postgres.py (ctest does)";
            connection = conninfo;
        } else {
            // The process id keeps test processes running side by side apart, and the counter
            // keeps the tests within one process apart.
            directory = std::filesystem::temp_directory_path() /
                        ("kestova-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        }
        store = Open();
        // Every test writes its own players: the PostgreSQL cluster is shared by the suite.
        player = std::string(64, 'a' + static_cast<char>(counter++ % 26)) + std::to_string(::getpid());
    }
    void TearDown() override
    {
        // The store is closed before its directory goes, so no database file is still open when it
        // is removed.
        store.reset();
        if (!directory.empty())
            std::filesystem::remove_all(directory);
    }
    // A second store on the same data, as a second server process would open it.
    std::unique_ptr<CloudStore> Open()
    {
        if (GetParam() == "postgresql")
            return std::make_unique<PostgresCloudStore>(connection, 8);
        return std::make_unique<SqliteCloudStore>(directory.string(), 8);
    }

    // Shared by all tests of the process. It numbers the directories and picks the letter repeated
    // 64 times in the player name, wrapping after 26: a value of 27 gives 'b'.
    static inline int counter = 0;
    std::filesystem::path directory;
    std::string connection;
    std::unique_ptr<CloudStore> store;
    std::string player;
};

TEST_P(CloudStoreTest, StoresReadsAndDeletesByPlayerAndNameAsGiven)
{
    // Text that would break a statement built by concatenation is only ever a bound value.
    const std::string name = "it's'); DROP TABLE saves; -- ü";
    EXPECT_FALSE(store->Get(player, name));
    StoredSave save{R"({"coins":"50 \" quote"})", SaveFileMetadata(1700000000, 3)};
    EXPECT_EQ(store->Put(player, name, save).result, PutResult::Stored);
    EXPECT_FALSE(store->Get(player, "save")) << "another name of the same player";
    EXPECT_FALSE(store->Get(player + "x", name)) << "the same name of another player";
    auto read = store->Get(player, name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->json, save.json);
    EXPECT_EQ(read->metadata, save.metadata);
    EXPECT_TRUE(store->Healthy());

    // The first delete reports that something was removed and the second that nothing was left, so
    // deleting twice is an ordinary result and not an error.
    EXPECT_TRUE(store->Delete(player, name));
    EXPECT_FALSE(store->Delete(player, name));
    EXPECT_FALSE(store->Get(player, name));
}

// The save count decides first and the time only breaks a tie. Against the stored (100, 5), an
// upload of (50, 6) wins although it is earlier, and (900, 4) loses although it is later. With
// both equal the text decides between Unchanged and Conflict.
TEST_P(CloudStoreTest, TakesOnlyUploadsNewerByTheMergeRule)
{
    struct Case {
        const char* what;
        SaveFileMetadata upload;
        bool sameText;
        PutResult expected;
    };
    const SaveFileMetadata stored(100, 5);
    const Case cases[] = {
        {"more saves, earlier time", {50, 6}, false, PutResult::Stored},
        {"equal saves, later time", {101, 5}, false, PutResult::Stored},
        {"the same copy again (a lost answer)", {100, 5}, true, PutResult::Unchanged},
        {"equal metadata, other text", {100, 5}, false, PutResult::Conflict},
        {"fewer saves, later time (an old device)", {900, 4}, false, PutResult::Conflict},
        {"equal saves, earlier time", {99, 5}, false, PutResult::Conflict},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own gives each case a fresh stored copy, untouched by the upload of the
        // case before.
        const std::string name = "case" + std::to_string(index++);
        ASSERT_EQ(store->Put(player, name, {R"({"v":"stored"})", stored}).result, PutResult::Stored);
        const std::string text = c.sameText ? R"({"v":"stored"})" : R"({"v":"upload"})";
        PutOutcome outcome = store->Put(player, name, {text, c.upload});
        EXPECT_EQ(outcome.result, c.expected);
        auto now = store->Get(player, name);
        ASSERT_TRUE(now);
        if (c.expected == PutResult::Conflict) {
            EXPECT_EQ(outcome.stored, stored) << "the answer names the copy that stays";
            EXPECT_EQ(now->json, R"({"v":"stored"})");
        } else {
            // This serves Stored and Unchanged alike, since an unchanged upload carries the same
            // metadata as the copy already there.
            EXPECT_EQ(now->metadata, c.upload);
        }
    }
}

// Uploads of one player arriving together, through two stores on the same data (two server
// processes): whatever the order, the copy that stays is the newest one sent.
TEST_P(CloudStoreTest, ConcurrentUploadsLeaveTheNewest)
{
    auto second = Open();
    constexpr int Threads = 8, PerThread = 40;
    std::vector<int> counts(Threads * PerThread);
    // The counts run from 1 to 320, each used once, so exactly one upload is the newest. The fixed
    // seed makes the shuffle repeatable; only the thread timing varies.
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i] = static_cast<int>(i) + 1;
    std::shuffle(counts.begin(), counts.end(), std::mt19937(7));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            // Odd threads write through the second store and even ones through the first, so
            // uploads compete across stores as well as within one.
            CloudStore& target = t % 2 ? *second : *store;
            for (int k = 0; k < PerThread; ++k) {
                int count = counts[static_cast<std::size_t>(t * PerThread + k)];
                try {
                    // The time is the same for every upload, which leaves the save count alone to
                    // decide. Older uploads that arrive late are refused through the returned
                    // result, which is ignored here; only a thrown StoreError counts as a failure.
                    target.Put(player, "save", {"{\"count\":" + std::to_string(count) + "}", SaveFileMetadata(1000, count)});
                } catch (const StoreError&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    auto kept = store->Get(player, "save");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->metadata.saveCount, Threads * PerThread);
    // The text carries the same number as the metadata, so a row mixing one upload's text with
    // another's metadata would be caught.
    EXPECT_EQ(kept->json, "{\"count\":" + std::to_string(Threads * PerThread) + "}");
}

// The parameter becomes the end of the test name, so a backend name may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CloudStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace Kestova::Cloud
