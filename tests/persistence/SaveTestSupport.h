#pragma once
// A temporary directory for save-file tests, and a few records that use every kind of field.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/ISaveObject.h"
#include "support/TempDir.h"

namespace SaveTest {

using TempDir = Platform::Testing::TempDir;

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
