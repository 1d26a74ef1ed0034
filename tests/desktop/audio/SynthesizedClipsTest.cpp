/*
 * Checks the generated clips against the names the game uses and against basic rules for sound.
 * The names are gathered by scanning the content's JSON and the game's source text, so a newly
 * used name without a recipe fails here. Every clip found must be finite, audible and below full
 * scale; looping clips must join end to start without a jump, and two separate sets must hold
 * identical samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/audio/SynthesizedClips.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Walks the whole tree, objects and arrays alike, and takes the string under any of the keys
// below, however deep it is. Empty strings are skipped, and the set drops repeated names.
void CollectJsonClips(const nlohmann::json& node, std::set<std::string>& names)
{
    static const std::set<std::string> keys = {"appearAudioClip", "collectAudioClip", "loopClip", "music"};
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (keys.count(key) && value.is_string() && !value.get<std::string>().empty())
                names.insert(value.get<std::string>());
            CollectJsonClips(value, names);
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectJsonClips(item, names);
    }
}

// Every clip name the game asks for: the content's data files, and the literals and named
// constants the game code passes to the sound service.
std::set<std::string> ClipNamesInTheGame()
{
    const fs::path root = KESTOVA_SOURCE_ROOT;
    std::set<std::string> names;
    // Parsing is told not to throw. A malformed file gives a discarded value, which is neither
    // object nor array and so adds no names.
    for (const auto& entry : fs::recursive_directory_iterator(root / "content"))
        if (entry.path().extension() == ".json")
            CollectJsonClips(nlohmann::json::parse(ReadFile(entry.path()), nullptr, false), names);
    // Takes a literal first argument: PlaySound("coin_pickup", 0.5f) gives coin_pickup. A call
    // that passes a named constant does not match, which is why the second pattern exists.
    const std::regex call(R"re((?:PlaySound|PlayLoop|PlayMusic)\("([^"]+)")re");
    // The constant's own name has to contain Sound, Clip or Music to be found.
    const std::regex constant(R"re(constexpr const char\* \w*(?:Sound|Clip|Music)\w* = "([^"]+)")re");
    // Each directory has to exist under the root, as the iterator throws on a missing path.
    for (const char* dir : {"game", "ui", "economy", "startup", "content", "persistence"})
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            const std::string text = ReadFile(entry.path());
            for (const std::regex* re : {&call, &constant})
                for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
                    names.insert((*it)[1].str());
        }
    return names;
}

TEST(SynthesizedClipsTest, EveryClipTheGameNamesIsMadeAndHeard)
{
    const std::set<std::string> wanted = ClipNamesInTheGame();
    // The scan itself works: names from the data files and from both forms in the code.
    for (const char* known : {"coin_pickup", "roll_snow", "music_level_01", "button_sound", "rubber_stretch", "whoosh_swing"})
        EXPECT_TRUE(wanted.count(known)) << known << " was not found by the scan";

    const SynthesizedClips clips(48000);
    for (const std::string& name : wanted) {
        SCOPED_TRACE(name);
        const AudioClip* clip = clips.Find(name);
        ASSERT_NE(clip, nullptr) << "no recipe; add one to SynthesizedClips and docs/sounds.md";
        // 480 samples are 10 ms at 48 kHz.
        ASSERT_GT(clip->samples.size(), 480u);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.8f) << "room for a few sounds at once";
        // The root mean square catches what the peak misses: one sample of 0.5 among 48000 zeros
        // passes the peak check but gives only about 0.002 here.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.01) << "silent";
    }
}

TEST(SynthesizedClipsTest, LoopsWrapAsSmoothlyAsTheyPlay)
{
    const SynthesizedClips clips(48000);
    int loops = 0;
    for (const std::string& name : SynthesizedClips::Names()) {
        const AudioClip* clip = clips.Find(name);
        if (!clip->loop)
            continue;
        SCOPED_TRACE(name);
        ++loops;
        std::vector<float> steps;
        for (std::size_t i = 1; i < clip->samples.size(); ++i)
            steps.push_back(std::abs(clip->samples[i] - clip->samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // A loop cut anywhere jumps by about the sound's own level; its steps are far smaller.
        const float large = steps[steps.size() * 999 / 1000];
        // The jump from the last sample back to the first is the step heard when the loop wraps.
        EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), 3.0f * large);
    }
    // Without this the test would pass if no clip were marked as looping.
    EXPECT_GE(loops, 6); // the stretch, four surfaces, the music
}

TEST(SynthesizedClipsTest, TheSameRecipeGivesTheSameSamplesEveryTime)
{
    const SynthesizedClips a(48000), b(48000);
    for (const std::string& name : SynthesizedClips::Names()) {
        SCOPED_TRACE(name);
        // Compared exactly, with no tolerance, so a recipe may not depend on anything that differs
        // between the two sets.
        EXPECT_EQ(a.Find(name)->samples, b.Find(name)->samples);
    }
    EXPECT_EQ(a.Find("no_such_clip"), nullptr);
}

} // namespace
} // namespace Platform::Desktop
