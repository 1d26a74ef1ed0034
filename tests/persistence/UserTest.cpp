#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "persistence/User.h"
#include "platform/io/PersistentData.h"
#include "platform/io/Preferences.h"

namespace Kestova {
namespace {

// Each test gets its own data directory, so its preferences start empty.
class UserTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override { UseNewDataDir(); }
    void TearDown() override
    {
        User::Reset();
        Platform::Preferences::ResetDefault();
        Platform::PersistentData::SetPath("");
        for (const auto& d : dirs)
            std::filesystem::remove_all(d);
    }
    void UseNewDataDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-user-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        dirs.push_back(dir);
        Restart();
    }
    // What a new process sees: nothing cached, preferences read from the data directory again.
    void Restart()
    {
        User::Reset();
        Platform::Preferences::ResetDefault();
        Platform::PersistentData::SetPath(dir);
    }

private:
    std::vector<std::string> dirs;
};

bool IsLowerHex32(const std::string& id)
{
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(UserTest, LocalIdIsCreatedOnceStoredAndKeptAcrossRestarts)
{
    const std::string id = User::LocalId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    EXPECT_EQ(id[12], '4') << "a version-4 random GUID";

    Platform::Preferences stored(dir + "/" + std::string(Platform::Preferences::FileName));
    EXPECT_EQ(stored.GetString(User::LocalIdKey), id) << "written to disk at creation";

    Restart();
    EXPECT_EQ(User::LocalId(), id);
    EXPECT_EQ(User::GetId(), id);

    // Another installation gets another id, never one derived from the time.
    std::set<std::string> ids{id};
    for (int i = 0; i < 4; ++i) {
        UseNewDataDir();
        ids.insert(User::LocalId());
    }
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(UserTest, AStoredIdIsUsedAsItIs)
{
    Platform::Preferences::Default().SetString(User::LocalIdKey, "0123456789abcdef0123456789abcdef");
    Platform::Preferences::Default().Save();
    User::Reset();
    EXPECT_EQ(User::LocalId(), "0123456789abcdef0123456789abcdef");
}

TEST_F(UserTest, CustomIdIsTrimmedAndBlankRevertsToTheLocalId)
{
    User::SetCustomId("  acc-42 \t\n");
    EXPECT_TRUE(User::HasCustomId());
    EXPECT_EQ(User::CustomId(), "acc-42");
    EXPECT_EQ(User::GetId(), "acc-42");

    User::SetCustomId("   ");
    EXPECT_FALSE(User::HasCustomId());
    EXPECT_EQ(User::GetId(), User::LocalId());
    User::SetCustomId("");
    EXPECT_EQ(User::GetId(), User::LocalId());
}

TEST_F(UserTest, HashesOfTheId)
{
    // Published SHA-256 vectors, plus a multi-byte UTF-8 text.
    EXPECT_EQ(User::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(User::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(User::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(User::Sha256Hex("\xc3\xa4"), User::Sha256Hex("ä"));

    User::SetCustomId("abc");
    EXPECT_EQ(User::GetIdSha256Hex(), User::Sha256Hex("abc"));
    // ba7816bf 8f01 cfea 4141 40de5dae2223: the first three groups byte-reversed.
    EXPECT_EQ(User::GetIdAsGuidFromSha256(), "bf1678ba-018f-eacf-4141-40de5dae2223");
}

} // namespace
} // namespace Kestova
