#pragma once
// A temporary directory for save-file tests, and a few records that use every kind of field.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/ISaveObject.h"

namespace SaveTest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestova-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary directory");
        path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }
    // Plain std I/O, independent of the code under test.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name), std::ios::binary) << text; }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path;
};

struct Point {
    float x = 0;
    float y = 0;
    KESTOVA_SAVE_FIELDS(x, y)
};

enum class Tier { Low = 0, High = 2 };

struct BaseRecord : Kestova::ISaveObject {
    static constexpr const char* SaveTypeName = "KestovaTest.BaseRecord";
    int baseValue = 0;
    KESTOVA_SAVE_FIELDS(baseValue)
};

// Every kind of field, declared in an order that is not alphabetical.
struct WideRecord : BaseRecord {
    static constexpr const char* SaveTypeName = "KestovaTest.WideRecord";
    std::string name;
    std::optional<std::string> note;
    bool on = false;
    std::int64_t big = 0;
    double precise = 0;
    Tier tier = Tier::Low;
    std::vector<Point> path;
    std::map<std::string, int> counts;
    int beforeSaveCalls = 0; // not stored
    void OnBeforeSave() override { ++beforeSaveCalls; }
    KESTOVA_SAVE_FIELDS_EXTENDING(BaseRecord, name, note, on, big, precise, tier, path, counts)
};

} // namespace SaveTest
