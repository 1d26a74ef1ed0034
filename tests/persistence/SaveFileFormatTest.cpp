/*
 * Fixes the text format of save files and of the records inside them, mostly by comparing exact
 * JSON. A SaveFile holds containers, each with a key and a record stored as a JSON string;
 * GetSaveObject turns that text into a live record, and Flush writes the live records back into
 * their containers. ToJson shows only the stored text, so a change to a record appears there after
 * a flush and not before. The tests also pin what happens to unknown, duplicate, malformed or
 * out-of-range input, where the rule is to keep the original text and report an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SaveTestSupport.h"
#include "persistence/GeneratedSaveKeyRegistration.h"
#include "persistence/RecordDistanceSave.h"
#include "persistence/SaveFile.h"
#include "persistence/SaveFileMetadata.h"
#include "persistence/SimpleBoolSave.h"
#include "persistence/SimpleFloatSave.h"
#include "persistence/SimpleIntSave.h"
#include "persistence/SimpleLongSave.h"
#include "persistence/SimpleStringSave.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"

using namespace Kestova;
using namespace SaveTest;

namespace {

// Makes the time of a counted flush predictable. The source is shared by the whole process, so the
// destructor puts the normal one back for the tests that follow.
struct PinnedClock {
    explicit PinnedClock(std::int64_t t) { Platform::UnixClock::SetSource([t] { return t; }); }
    ~PinnedClock() { Platform::UnixClock::ResetSource(); }
};

// Parses a text that is expected to be valid and runs Init before handing the file out. On a parse
// error it records a test failure with the message and returns null.
std::shared_ptr<SaveFile> Read(const std::string& text)
{
    std::string error;
    auto file = SaveFile::FromJson(text, &error);
    EXPECT_TRUE(file) << error;
    if (!file)
        return nullptr;
    file->Init();
    return std::shared_ptr<SaveFile>(std::move(file));
}

} // namespace

// Covers both directions: building the documented text from live records, and reading it back
// without changing a byte.
TEST(SaveFileFormat, TheDocumentedExampleIsWrittenAndReadByteForByte)
{
    const std::string example =
        R"({"containers":[{"key":"max_reached_level_index","json":"{\"value\":3}"}],"lastSavedUnix":1718460000,"saveCount":12})";
    PinnedClock clock(1718460000);
    SaveFile file;
    file.Init();
    file.GetSaveObject<SimpleIntSave>("max_reached_level_index")->SetValue(3);
    // Eleven counted flushes here and a twelfth in FlushToJson(true) give the saveCount of 12 in
    // the example.
    for (int i = 0; i < 11; ++i)
        file.Flush(true);
    EXPECT_EQ(file.FlushToJson(true), example);

    auto read = Read(example);
    EXPECT_EQ(read->ToJson(), example);
    EXPECT_EQ(read->SaveCount(), 12);
    EXPECT_EQ(read->GetSaveObject<SimpleIntSave>("max_reached_level_index")->Value(), 3);
    // An uncounted flush after a record was requested still gives the same text: count and time
    // stay, and the record is written back exactly as it was read.
    EXPECT_EQ(read->FlushToJson(false), example);
}

// Files already written depend on these names and forms, so the whole text is compared. The base
// class field comes last, the enum is a number, and the map is sorted by key although it is filled
// with z first.
TEST(SaveFileFormat, RecordsWriteTheirFieldsInDeclaredOrderDerivedFirst)
{
    WideRecord r;
    r.baseValue = 7;
    r.name = "a\"b\\c";
    r.on = true;
    // This is 2^53 + 1, which a double cannot hold. It survives only if whole numbers are written
    // and read without passing through floating point.
    r.big = 9007199254740993;
    r.precise = 0.1;
    r.tier = Tier::High;
    r.path = {{1.5f, -2.0f}};
    r.counts = {{"z", 1}, {"a", 2}};
    const std::string json = SaveJson::ToJson(r);
    EXPECT_EQ(json, R"({"name":"a\"b\\c","note":null,"on":true,"big":9007199254740993,"precise":0.1,"tier":2,)"
                    R"("path":[{"x":1.5,"y":-2.0}],"counts":{"a":2,"z":1},"baseValue":7})");

    std::string error;
    auto back = SaveJson::FromJson<WideRecord>(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(SaveJson::ToJson(*back), json);
}

// A text that was never set is written as null, which keeps it apart from an empty one. The float
// zero keeps its decimal point where the integers have none.
TEST(SaveFileFormat, SimpleRecordsStartAtZeroAndAnAbsentTextIsNull)
{
    EXPECT_EQ(SaveJson::ToJson(SimpleBoolSave{}), R"({"value":false})");
    EXPECT_EQ(SaveJson::ToJson(SimpleFloatSave{}), R"({"value":0.0})");
    EXPECT_EQ(SaveJson::ToJson(SimpleIntSave{}), R"({"value":0})");
    EXPECT_EQ(SaveJson::ToJson(SimpleLongSave{}), R"({"value":0})");
    EXPECT_EQ(SaveJson::ToJson(SimpleStringSave{}), R"({"value":null})");
}

// Each number is written with the fewest digits that read back as the same float, so 0.1f is "0.1"
// and not the longer digits of its double value. JSON has no infinity or NaN, so these are written
// as texts and must be read back from them.
TEST(SaveFileFormat, FloatsAreShortestAndWholeOnesKeepTheirDecimalPoint)
{
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, "0.0"},       {-0.0f, "-0.0"},          {3.0f, "3.0"},     {0.1f, "0.1"},
        {-2.5f, "-2.5"},     {100000000.0f, "100000000.0"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"},
        {inf, "\"Infinity\""}, {-inf, "\"-Infinity\""}, {std::nanf(""), "\"NaN\""},
    };
    for (const auto& c : cases) {
        SimpleFloatSave s;
        s.SetValue(c.value);
        const std::string json = SaveJson::ToJson(s);
        EXPECT_EQ(json, std::string(R"({"value":)") + c.text + "}") << c.value;
        SimpleFloatSave back;
        std::string error;
        ASSERT_TRUE(SaveJson::FromJson(json, back, error)) << error;
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back.Value()));
        else
            EXPECT_EQ(back.Value(), c.value);
    }
}

// The slash and ordinary non-ASCII letters stay as they are, while control characters and the
// separators U+0085, U+2028 and U+2029 are escaped. Bytes that are not valid UTF-8 become one
// U+FFFD each, so the written file is valid text whatever the record held.
TEST(SaveFileFormat, TextsAreEscapedTheSameWayEveryTime)
{
    struct Case {
        std::string value;
        std::string escaped;
    };
    // The third text is built with an explicit length because it ends in a zero byte, at which a
    // plain literal would be cut short.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\/", R"("q\"b\\/")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"ä€😀", "\"ä€😀\""},
        {"\xC2\x85\xE2\x80\xA8\xE2\x80\xA9", R"("\u0085\u2028\u2029")"},
        {"bad\xFF\xC0\x80" "end", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "end\""}, // not UTF-8: U+FFFD each
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                // a lone surrogate
    };
    for (const auto& c : cases) {
        std::string out;
        SaveJsonWriter::AppendQuoted(out, c.value);
        EXPECT_EQ(out, c.escaped);
        // The nested record text survives the outer escaping and reads back.
        SimpleStringSave s;
        s.SetValue(c.value);
        SaveFile file;
        file.Init();
        *file.GetSaveObject<SimpleStringSave>("k") = s;
        // FlushToJson has moved the record into its container, so file.ToJson() below already
        // includes it and can be compared with the file read back.
        auto again = Read(file.FlushToJson(false));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ToJson(), file.ToJson());
    }
}

// Records that this build does not know must not be lost or rewritten when another record is
// saved.
TEST(SaveFileFormat, ContainersNeverRequestedSurviveUnchanged)
{
    // Chosen so that parsing and writing it again would show: 2.50 would lose its zero and the
    // escaped letter would come out unescaped.
    const std::string b = R"({"unknownToThisBuild":[1,2.50,"\u00e4"],"value":{"deep":null}})";
    std::string text = R"({"containers":[{"key":"a","json":"{\"value\":1}"},{"key":"b","json":)";
    SaveJsonWriter::AppendQuoted(text, b);
    text += R"(}],"lastSavedUnix":5,"saveCount":2})";
    auto file = Read(text);
    file->GetSaveObject<SimpleIntSave>("a")->SetValue(42);
    file->Flush(true);
    const auto containers = file->Containers();
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(containers[0]->Json(), R"({"value":42})");
    EXPECT_EQ(containers[1]->Json(), b);
    // Not restored means that the text was never turned into a record, so the flush had nothing to
    // write back over it.
    EXPECT_FALSE(containers[1]->Restored());
}

// With the values 1 and 2 under one key, a lookup reaches 2, and the change to 3 goes into that
// same container. The first one is written back untouched and in its old place.
TEST(SaveFileFormat, DuplicateKeysReachTheLaterContainerAndBothAreKept)
{
    auto file = Read(R"({"containers":[{"key":"k","json":"{\"value\":1}"},{"key":"k","json":"{\"value\":2}"}],"lastSavedUnix":0,"saveCount":0})");
    EXPECT_EQ(file->GetSaveObject<SimpleIntSave>("k")->Value(), 2);
    file->GetSaveObject<SimpleIntSave>("k")->SetValue(3);
    EXPECT_EQ(file->FlushToJson(false),
              R"({"containers":[{"key":"k","json":"{\"value\":1}"},{"key":"k","json":"{\"value\":3}"}],"lastSavedUnix":0,"saveCount":0})");
}

// Flush(false) stores the records and clears the dirty mark but leaves count and time alone;
// Flush(true) also raises the count and takes the time from the clock.
TEST(SaveFileFormat, FlushCountsOnlyWhenAskedAndLeavesTheFileClean)
{
    PinnedClock clock(1000);
    auto file = Read(R"({"containers":[],"lastSavedUnix":7,"saveCount":4})");
    file->MarkAsDirty();
    file->Flush(false);
    EXPECT_EQ(file->SaveCount(), 4);
    EXPECT_EQ(file->LastSavedUnix(), 7);
    EXPECT_FALSE(file->IsDirty());
    file->Flush(true);
    EXPECT_EQ(file->SaveCount(), 5);
    EXPECT_EQ(file->LastSavedUnix(), 1000);

    // This is the largest 32-bit integer, so the count has to stop there instead of growing.
    auto full = Read(R"({"containers":[],"lastSavedUnix":7,"saveCount":2147483647})");
    full->Flush(true); // found by fuzzing: the count used to overflow
    EXPECT_EQ(full->SaveCount(), 2147483647);

    SaveFile never;
    never.Init();
    // A file never saved reports the earliest possible time, not 1970, which the stored 0 would
    // mean if it were converted directly.
    EXPECT_EQ(never.LastSavedAt(), std::chrono::sys_seconds::min());
}

// The file does not notice changes made through the record pointer: neither creating the record
// nor setting its field shows in the text until a flush collects it.
TEST(SaveFileFormat, OnlyFlushUpdatesTheStoredTextAndCallsOnBeforeSave)
{
    SaveFile file;
    file.Init();
    auto* r = file.GetSaveObject<WideRecord>("w");
    EXPECT_FALSE(file.IsDirty()); // a new record alone changes nothing
    r->baseValue = 1;
    EXPECT_EQ(file.ToJson(), R"({"containers":[],"lastSavedUnix":0,"saveCount":0})");
    file.Flush(false);
    EXPECT_EQ(r->beforeSaveCalls, 1);
    EXPECT_NE(file.ToJson().find(R"(\"baseValue\":1)"), std::string::npos);
    // Unlike a new record, a removal counts as a change at once. The second flush then shows that
    // the removed record is not written back from memory.
    file.RemoveContainer("w");
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.HasKey("w"));
    file.Flush(false);
    EXPECT_EQ(file.ToJson(), R"({"containers":[],"lastSavedUnix":0,"saveCount":0})");
}

TEST(SaveFileFormat, RecordsReadLeniently)
{
    // Unknown members are ignored, missing ones keep their defaults, whole floats fit integers.
    SimpleIntSave i;
    std::string error;
    ASSERT_TRUE(SaveJson::FromJson(R"({"other":"x","value":5.0})", i, error)) << error;
    EXPECT_EQ(i.Value(), 5);
    WideRecord w;
    ASSERT_TRUE(SaveJson::FromJson(R"({"name":"n"})", w, error)) << error;
    EXPECT_EQ(w.name, "n");
    EXPECT_EQ(w.baseValue, 0);
}

// The message has to name the field, the accepted range and what was found. The first value is one
// above the largest 32-bit integer, so it must be refused rather than wrapped round to a negative
// number.
TEST(SaveFileFormat, ValuesThatDoNotFitAreRefusedWithTheField)
{
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"value":2147483648})", "value: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        {R"({"value":1.5})", "value: expected a whole number from -2147483648 to 2147483647, got 1.5"},
        {R"({"value":"3"})", "value: expected a whole number from -2147483648 to 2147483647, got a text"},
        {R"({"value":null})", "value: expected a whole number from -2147483648 to 2147483647, got null"},
        {R"([1])", "expected an object, got a list"},
    };
    for (const auto& c : cases) {
        SimpleIntSave s;
        std::string error;
        EXPECT_FALSE(SaveJson::FromJson(c.json, s, error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
    WideRecord w;
    std::string error;
    EXPECT_FALSE(SaveJson::FromJson(R"({"path":[{"x":1},{"x":true}]})", w, error));
    // Nested positions count from zero: the first element is fine without a y, and the second,
    // path[1], has the wrong type.
    EXPECT_EQ(error, "path[1].x: expected a number, got true");
}

// The caller gets a fresh record and can go on, so the next flush would replace the stored text.
// It is therefore moved to a container of its own first, under the key with "#unreadable" added.
TEST(SaveFileFormat, AnUnreadableRecordStartsEmptyAndItsTextIsKept)
{
    Platform::LogCapture log;
    auto file = Read(R"({"containers":[{"key":"k","json":"{\"value\":\"oops\"}"},{"key":"e","json":""}],"lastSavedUnix":0,"saveCount":0})");
    auto* r = file->GetSaveObject<SimpleIntSave>("k");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Value(), 0);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 1);
    EXPECT_EQ(file->GetSaveObject<SimpleIntSave>("e")->Value(), 0); // an empty text is simply new
    EXPECT_EQ(log.Count(Platform::LogType::Error), 1);
    file->Flush(false);
    const auto containers = file->Containers();
    // The two original containers and the kept text. The new one is appended at the end, so the
    // others keep their positions.
    ASSERT_EQ(containers.size(), 3u);
    EXPECT_EQ(containers[2]->Key(), "k#unreadable");
    EXPECT_EQ(containers[2]->Json(), R"({"value":"oops"})");
}

// Once a key has a live record of one type, asking for another type logs an error and returns
// null. Callers that reuse keys must expect this; the first record keeps its value 4.
TEST(SaveFileFormat, AKeyHoldingAnotherTypeGivesNothingAndKeepsTheRecord)
{
    Platform::LogCapture log;
    SaveFile file;
    file.Init();
    file.GetSaveObject<SimpleIntSave>("k")->SetValue(4);
    EXPECT_EQ(file.GetSaveObject<SimpleStringSave>("k"), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogType::Error,
                             "[Save]: Record 'k' is a Kestova.SimpleIntSave, not a Kestova.SimpleStringSave; nothing is returned."));
    EXPECT_EQ(file.GetSaveObject<SimpleIntSave>("k")->Value(), 4);
}

TEST(SaveFileFormat, RequestsWithoutAKeyUseTheRegisteredTypeKey)
{
    // Registration has to come before any request without a key, as it fills the table in which
    // the type's key is looked up.
    GeneratedSaveKeyRegistration::Register();
    SaveFile file;
    file.Init();
    file.GetSaveObject<SimpleBoolSave>()->SetValue(true);
    // Requested but never given a value, and still written by the flush: the request alone adds
    // the record to the file.
    file.GetSaveObject<SimpleStringSave>();
    file.Flush(false);
    const auto containers = file.Containers();
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(containers[0]->Key(), "Kestova.SimpleBoolSave");
    EXPECT_EQ(containers[1]->Key(), "Kestova.SimpleStringSave");
    EXPECT_EQ(SaveKeyMap::KeyOf<SimpleFloatSave>(), "Kestova.SimpleFloatSave");
    EXPECT_EQ(SaveKeyMap::KeyOf<SimpleIntSave>(), "Kestova.SimpleIntSave");
    EXPECT_EQ(SaveKeyMap::KeyOf<SimpleLongSave>(), "Kestova.SimpleLongSave");
    // Unregistered: the type's own name.
    EXPECT_EQ(SaveKeyMap::KeyOf<WideRecord>(), "KestovaTest.WideRecord");
    const std::vector<std::string_view> table = {
        "Kestova.AdSave",        "Kestova.AudioSave",      "Kestova.Currency+Save",       "Kestova.HapticSave",
        "Kestova.PickupsSave",   "Kestova.PreRunModifiersSave", "Kestova.SimpleBoolSave", "Kestova.SimpleFloatSave",
        "Kestova.SimpleIntSave", "Kestova.SimpleLongSave", "Kestova.SimpleStringSave",    "Kestova.Upgrades.UpgradeSavableObject"};
    // Content and order are both compared, so registering a new record type means adding it here
    // at its sorted place. Changing an existing key would cut players off from the records stored
    // under it.
    EXPECT_EQ(GeneratedSaveKeyRegistration::Keys(), table);
}

// The pairs are time first, then count. In the first case count 5 beats count 4 although its time,
// 10, is far earlier than 900, so a wrong device clock cannot make an older save win. Two equal
// entries are not newer than each other.
TEST(SaveFileMetadata, TheSaveCountDecidesAndTheTimeBreaksATie)
{
    struct Case {
        SaveFileMetadata a, b;
        bool aNewer;
    };
    const Case cases[] = {
        {{10, 5}, {900, 4}, true},
        {{900, 4}, {10, 5}, false},
        {{100, 5}, {100, 5}, false},
        {{101, 5}, {100, 5}, true},
        {{0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.IsNewerThan(c.b), c.aNewer) << c.a.ToString() << " vs " << c.b.ToString();
    // Any metadata is newer than none at all, even the empty default.
    EXPECT_TRUE(SaveFileMetadata().IsNewerThan(std::optional<SaveFileMetadata>()));
    EXPECT_EQ(SaveFileMetadata(0, 3).ToString(), "SaveFileMetadata(count=3, time=never)");
    // Beyond the calendar a date would be garbage: the number is printed.
    for (std::int64_t t : {std::int64_t{253402300800}, std::numeric_limits<std::int64_t>::max()})
        EXPECT_EQ(SaveFileMetadata(t, 1).ToString(), "SaveFileMetadata(count=1, time=" + std::to_string(t) + " (Unix time))");
}

// Parsers commonly let the last of two equal members win, which would silently drop data, so a
// repeat is an error at each level: in the file, in a container and in a record.
TEST(SaveFileFormat, ARepeatedMemberMakesTheFileOrTheRecordUnreadable)
{
    // The plain parse kept the last "containers" and loaded an empty wallet over the first.
    const char* files[] = {
        R"({"containers":[{"key":"coins","json":"{\"value\":900}"}],"containers":[],"lastSavedUnix":5,"saveCount":3})",
        R"({"containers":[],"lastSavedUnix":5,"saveCount":3,"saveCount":9})",
        R"({"containers":[{"key":"a","json":"","key":"b"}],"lastSavedUnix":5,"saveCount":3})",
    };
    for (const char* text : files) {
        std::string error;
        EXPECT_FALSE(SaveFile::FromJson(text, &error)) << text;
        EXPECT_TRUE(error.starts_with("duplicate member \"")) << error;
    }
    std::string error;
    SaveFile::FromJson(files[0], &error);
    EXPECT_EQ(error, "duplicate member \"containers\"");

    // Inside a record the same rule holds: the record starts empty and its text is kept.
    Platform::LogCapture log;
    auto file = Read(R"({"containers":[{"key":"k","json":"{\"value\":7,\"value\":0}"}],"lastSavedUnix":0,"saveCount":0})");
    // Keeping the last member would also give 0 here, so the value alone proves nothing. The
    // "#unreadable" container and the logged error show that the record was refused.
    EXPECT_EQ(file->GetSaveObject<SimpleIntSave>("k")->Value(), 0);
    EXPECT_TRUE(file->HasKey("k#unreadable"));
    EXPECT_EQ(log.Count(Platform::LogType::Error), 1);
}

TEST(SaveFileFormat, StoredNonsenseIsReadAsDamaged)
{
    // A best distance that no run can have is an unreadable record, not a record to show.
    struct Case {
        const char* json;
        bool readable;
    };
    // The value 1e30 is finite and still refused, so there is an upper limit as well as the ban on
    // negative distances. Zero is valid, being what a player without a record has.
    const Case distances[] = {
        {R"({"value":"Infinity"})", false}, {R"({"value":"NaN"})", false}, {R"({"value":1e30})", false},
        {R"({"value":-1000.0})", false},    {R"({"value":0.0})", true},    {R"({"value":1234.5})", true},
    };
    for (const auto& c : distances) {
        SCOPED_TRACE(c.json);
        Platform::LogCapture log;
        std::string stored;
        // The record text has to be quoted and escaped before it can stand as the json member of a
        // container.
        SaveJsonWriter::AppendQuoted(stored, c.json);
        auto file = Read(R"({"containers":[{"key":"record_distance_L1","json":)" + stored + R"(}],"lastSavedUnix":0,"saveCount":0})");
        const float value = file->GetSaveObject<RecordDistanceSave>("record_distance_L1")->Value();
        // The kept copy is there as soon as the record has been requested, with no flush in
        // between.
        EXPECT_EQ(file->HasKey("record_distance_L1#unreadable"), !c.readable);
        EXPECT_EQ(log.Count(Platform::LogType::Error), c.readable ? 0 : 1);
        if (!c.readable) {
            EXPECT_EQ(value, 0.0f);
        }
    }

    // A negative save count keeps the records and restarts the count.
    Platform::LogCapture log;
    // Only the count is nonsense here, so the file is not rejected as a whole: the record still
    // gives 4, the count becomes 0 and one error is logged.
    auto file = Read(R"({"containers":[{"key":"v","json":"{\"value\":4}"}],"lastSavedUnix":10,"saveCount":-5})");
    EXPECT_EQ(file->SaveCount(), 0);
    EXPECT_EQ(file->GetSaveObject<SimpleIntSave>("v")->Value(), 4);
    EXPECT_EQ(log.Count(Platform::LogType::Error), 1);
}
