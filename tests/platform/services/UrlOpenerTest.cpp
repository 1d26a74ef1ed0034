// The system-browser mode starts the opener with the URL as one argument, never through a
// shell: shell syntax inside an accepted URL stays text.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/UrlOpener.h"
#include "support/TempDir.h"

namespace {

using Platform::UrlOpener;

// Swaps PATH for one scope. The old value is copied into a string because setenv may overwrite the
// text that getenv pointed to.
struct PathOverride {
    std::string saved;
    explicit PathOverride(const std::string& dir)
    {
        if (const char* p = std::getenv("PATH"))
            saved = p;
        setenv("PATH", dir.c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", saved.c_str(), 1); }
};

TEST(UrlOpener, TheBrowserGetsTheUrlAsOneArgumentWithoutAShell)
{
    Platform::Testing::TempDir dir;
    const std::filesystem::path out = std::filesystem::path(dir.Path()) / "args";
    const std::filesystem::path opener = std::filesystem::path(dir.Path()) / "xdg-open";
    {
        std::ofstream script(opener);
        // The script writes its argument count and first argument under a temporary name and then
        // renames the file, so the wait below cannot see a half-written one.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string() << ".tmp' '"
               << out.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    const std::string url = "https://a.example/;touch${IFS}" + dir.Path() + "/pwned&x=$(id)";
    ASSERT_TRUE(UrlOpener::IsAllowed(url));
    UrlOpener::SetMode(UrlOpener::Mode::SystemBrowser);
    UrlOpener::Clear();
    {
        // The test's directory comes first so that its xdg-open is the one found; the system
        // directories let the script find mv.
        PathOverride path(dir.Path() + ":/bin:/usr/bin");
        EXPECT_TRUE(UrlOpener::Open(url));
        EXPECT_FALSE(UrlOpener::Open("http://a.example/")); // refused before any process starts
    }
    UrlOpener::SetMode(UrlOpener::Mode::Record);

    // The opener is a separate process, so its output is awaited for up to 500 times 10 ms, or 5
    // s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The 1 is the argument count; a shell would have split the URL at the semicolon and expanded
    // its variable and command syntax.
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()) / "pwned"));
    EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{url}));
}

} // namespace
