// Reads arbitrary bytes as one of the authored content files and loads the whole content with it,
// as the start does: the first byte picks the file (course, data files, the module list), the rest
// is its text. Nothing but a ContentError naming the file may come out: no crash, no hang, no
// sanitizer report, no other exception.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"
#include "platform/assets/ContentFile.h"
#include "platform/log/Log.h"

using namespace Kestova;

namespace {

// Every file the start reads, in the order of the selector byte.
const char* const kFiles[] = {
    "levels/Level_01.json",    "data/Car.json",       "data/Characters.json",          "data/CloudSave.json",
    "data/Currencies.json",    "data/GameData.json",  "data/LevelSetups.json",         "data/Levels.json",
    "data/NetworkSettings.json", "data/ProjectInitSettings.json", "data/Surfaces.json", "data/Upgrades.json",
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A private copy of the authored content; the file under test is put back after each input.
struct Workspace {
    std::string dir;
    std::vector<std::string> originals;
    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-content-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        std::filesystem::copy(KESTOVA_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
        for (const char* file : kFiles)
            originals.push_back(Read(dir + "/" + file));
    }
    ~Workspace() { std::filesystem::remove_all(dir); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Workspace workspace;
    if (size == 0)
        return 0;
    const std::size_t which = data[0] % kFileCount;
    const std::string path = workspace.dir + "/" + kFiles[which];
    Write(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    Platform::LogCapture quiet; // a file that reads but leaves the game short is only logged
    try {
        GameContent::Load(workspace.dir);
    } catch (const Platform::ContentError& e) {
        if (std::string_view(e.what()).find("content/") != 0)
            std::abort(); // every message starts with the file it is about
    } catch (...) {
        std::abort();
    }
    Write(path, workspace.originals[which]);
    return 0;
}
