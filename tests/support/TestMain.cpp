#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/io/PersistentData.h"

// Every test program gets a data directory of its own, so no test can read or replace the
// player's real saves and preferences, and programs run in parallel do not meet.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "kestova-test-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (dir == nullptr)
        return 1;
    Platform::PersistentData::SetPath(dir);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
