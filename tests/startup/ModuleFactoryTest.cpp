/*
 * Tests how a JSON module list is turned into start-up settings and how bad input is reported. A
 * factory knows no types until RegisterStartupModules has run on it, so each test does that first.
 * Parsed JSON goes in through FromJson and files through Load, and both are expected to signal bad
 * content with a ContentError whose text names the place in the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentFile.h"
#include "startup/ModuleFactory.h"
#include "startup/ScreenInitModule.h"
#include "startup/TweenInitModule.h"

using namespace Kestova;
using namespace Platform;

namespace {

// Runs one text through a fresh factory and returns the message of the ContentError it raises.
// Other exceptions pass through, including a parse error from the JSON library, so the text must
// be valid JSON even when its content is wrong.
std::string ErrorOf(const std::string& text)
{
    ModuleFactory factory;
    RegisterStartupModules(factory);
    try {
        // The path given here is the root of the reported location. Field names and list indexes
        // are added to it, as in modules.json: modules[1].defaultFrameRate.
        factory.FromJson(nlohmann::json::parse(text), ContentPath("modules.json"));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ModuleFactory, BuildsTheListInOrderWithEmptySlotsAndSettings)
{
    ModuleFactory factory;
    RegisterStartupModules(factory);
    auto settings = factory.FromJson(nlohmann::json::parse(R"({"modules": [
        {"type": "TweenInitModule"}, null,
        {"type": "ScreenInitModule", "setFrameRateAutomatically": true, "defaultFrameRate": 30, "sleepTimeout": 15}]})"),
                                     ContentPath("modules.json"));
    // The null entry counts as a slot, so positions in the list match positions in the file.
    ASSERT_EQ(settings->Modules().size(), 3u);
    EXPECT_NE(dynamic_cast<TweenInitModule*>(settings->Modules()[0].get()), nullptr);
    EXPECT_EQ(settings->Modules()[1], nullptr);
    auto* screen = settings->GetModule<ScreenInitModule>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->setFrameRateAutomatically);
    // The file holds the plain number 30, which has to be one of the listed rates to become an
    // enum value.
    EXPECT_EQ(screen->defaultFrameRate, AllowedFrameRates::Rate30);
    EXPECT_EQ(screen->sleepTimeout, 15);
}

TEST(ModuleFactory, BadFilesNameTheFieldAndWhatWasWrong)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The cases go from the outside in: the root, the list, an entry, its type, then its fields.
    // The frame rate case puts a null first to show that empty slots count in the reported index.
    // The value 18446744073709551615 is the largest unsigned 64-bit number, so it is a whole
    // number but does not fit the setting.
    const Case cases[] = {
        {R"([])", "modules.json: expected an object"},
        {R"({})", "modules.json: modules: expected a list"},
        {R"({"modules": [3]})", "modules.json: modules[0]: expected an object"},
        {R"({"modules": [{"type": "Nope"}]})", "modules.json: modules[0].type: unknown module type \"Nope\""},
        {R"({"modules": [null, {"type": "ScreenInitModule", "defaultFrameRate": 75}]})",
         "modules.json: modules[1].defaultFrameRate: expected 30, 60, 90 or 120, got 75"},
        {R"({"modules": [{"type": "ScreenInitModule", "sleepTimeout": "never"}]})", "modules.json: modules[0].sleepTimeout: expected a whole number"},
        {R"({"modules": [{"type": "ScreenInitModule", "sleepTimeout": 18446744073709551615}]})",
         "modules.json: modules[0].sleepTimeout: number out of range"},
        {R"({"modules": [{"type": "ScreenInitModule", "setFrameRateAutomatically": 1}]})",
         "modules.json: modules[0].setFrameRateAutomatically: expected true or false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(ModuleFactory, MissingOrDamagedFileIsAContentError)
{
    ModuleFactory factory;
    RegisterStartupModules(factory);
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("kestova-modules-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "ProjectInitSettings.json").string();
    // Only the directory exists so far, so this is the missing-file case. The second argument is
    // the name used in messages, in place of the temporary path.
    EXPECT_THROW(factory.Load(file, "content/data/ProjectInitSettings.json"), ContentError);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(file) << "{\"modules\": [";
    try {
        factory.Load(file, "content/data/ProjectInitSettings.json");
        // Records the failure without leaving the test, so the directory is still removed below.
        ADD_FAILURE() << "a damaged file loaded";
    } catch (const ContentError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. The rest of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("content/data/ProjectInitSettings.json: not valid JSON", 0), 0u) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// Every case of the public JSON parsing suite, read as the module list, is either a clear
// content error or a valid list: never a crash, a hang or another exception.
TEST(ModuleFactory, SurvivesTheJsonParsingSuite)
{
    // The suite is looked up relative to the source directory, or to the working directory if the
    // variable is not set. If it is not there, the test is skipped rather than failed.
    const char* root = std::getenv("KESTOVA_SOURCE_DIR");
    const auto suite = std::filesystem::path(root ? root : ".") / ".." / "shared" / "testdata" / "json-test-suite" / "test_parsing";
    if (!std::filesystem::is_directory(suite))
        GTEST_SKIP() << "no JSON test suite at " << suite;
    ModuleFactory factory;
    RegisterStartupModules(factory);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        ++files;
        try {
            // Returning normally and throwing a ContentError are both accepted. Any other standard
            // exception is recorded against its file, and the loop goes on to the next one.
            factory.Load(entry.path().string(), entry.path().filename().string());
        } catch (const ContentError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.path().filename() << ": " << e.what();
        }
    }
    // Keeps the test from passing on an almost empty directory, where the loop would prove
    // nothing.
    EXPECT_GT(files, 100);
}
