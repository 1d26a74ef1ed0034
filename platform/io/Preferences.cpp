/*
 * Keeps typed key-value settings in memory and stores them as one JSON object. The first read or
 * change of a key loads the file through EnsureLoaded and ParseFile; setters touch only the map
 * and mark it dirty, and Save writes the whole map through WriteFileAtomically. Two flags carry a
 * failed load over to Save: an unreadable file is read again, and a damaged one is moved aside,
 * before anything replaces it. Getters, setters and Save take the object's mutex, and EnsureLoaded
 * and SetAsideDamagedFile run with it held.
 */
#include "platform/io/Preferences.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/PersistentData.h"
#include "platform/io/RealFileSystem.h"
#include "platform/io/StorageNotices.h"
#include "platform/io/StrictJson.h"
#include "platform/log/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform {

namespace {

using json = nlohmann::json;

std::mutex defaultMutex;
std::unique_ptr<Preferences> defaultInstance;

// The double whose shortest text is the float's shortest text, so the file reads "0.1" and not
// "0.10000000149011612", and reads back as the same float.
double ShortestDouble(float value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    if (ec == std::errc())
        std::from_chars(buffer, end, result);
    return result;
}

std::string_view TypeName(const json& value)
{
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::binary: return "binary data";
    default: return "of an unknown type";
    }
}

struct Parsed {
    std::map<std::string, std::variant<std::string, std::int32_t, float>, std::less<>> values;
    std::string problem; // empty when the file was good
};

// All or nothing: one bad value makes the whole file count as damaged, and values comes back empty
// whenever problem is set. Save then keeps the complete file aside and does not write back just
// the part that was understood.
Parsed ParseFile(const std::string& text)
{
    Parsed parsed;
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        parsed.problem = fmt::format("not valid JSON: syntax error at byte {}", e.byte);
        return parsed;
    } catch (const json::exception&) {
        parsed.problem = "not valid JSON";
        return parsed;
    }
    // The plain parse keeps the last of two equal keys; which one the player meant is unknown.
    std::string error, duplicate;
    // Only a duplicate counts here: the text has already passed the plain parse, and any other
    // complaint of the strict parser is ignored.
    if (!ParseJsonStrict(text, error, &duplicate) && !duplicate.empty()) {
        parsed.problem = fmt::format("the key \"{}\" appears twice", duplicate);
        return parsed;
    }
    if (!document.is_object()) {
        parsed.problem = "the top level is not a JSON object";
        return parsed;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            parsed.values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // The parser stores integers without a minus sign as unsigned, and reading a huge one
            // as signed could wrap. 2147483647 fits and 2147483648 is refused; -2147483648 takes
            // the signed branch and fits.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) {
                parsed.problem = fmt::format("the value of \"{}\" is an integer outside the 32-bit range", key);
                break;
            }
            parsed.values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // Checked while still a double, because converting a value beyond float's range is
            // undefined: 1e39 is refused, as the largest float is about 3.4e38. Integers too long
            // for 64 bits arrive here as well.
            if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
                parsed.problem = fmt::format("the value of \"{}\" is a number outside the 32-bit float range", key);
                break;
            }
            parsed.values.emplace(key, static_cast<float>(number));
        } else {
            parsed.problem = fmt::format("the value of \"{}\" is {}, not a string, a 32-bit integer or a number", key,
                                         TypeName(value));
            break;
        }
    }
    if (!parsed.problem.empty())
        parsed.values.clear();
    return parsed;
}

// A value's type survives through its text: the float 2 is written as 2.0 and loads as a float,
// the integer 2 is written as 2 and loads as an integer.
std::string Serialize(const std::map<std::string, std::variant<std::string, std::int32_t, float>, std::less<>>& values,
                      bool& replacedBadText)
{
    json document = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* text = std::get_if<std::string>(&value))
            document[key] = *text;
        else if (const auto* integer = std::get_if<std::int32_t>(&value))
            document[key] = *integer;
        else
            document[key] = ShortestDouble(std::get<float>(value));
    }
    replacedBadText = false;
    // dump throws at text that is not UTF-8. The second dump puts replacement characters in place
    // of the bad bytes, so one such string does not keep the other settings from being saved.
    try {
        return document.dump(2) + "\n";
    } catch (const json::type_error&) {
        // A key or value that is not UTF-8 cannot go into JSON as it is.
        replacedBadText = true;
        return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    }
}

} // namespace

Preferences::Preferences(std::string filePath, IFileSystem* fs) : path(std::move(filePath)), fileSystem(fs) {}

// The path is worked out when the instance is made, so a later PersistentData::SetPath takes
// effect only after ResetDefault. That call destroys the object: a reference obtained here must
// not be used after it.
Preferences& Preferences::Default()
{
    std::lock_guard lock(defaultMutex);
    if (!defaultInstance)
        defaultInstance = std::make_unique<Preferences>(PersistentData::File(FileName));
    return *defaultInstance;
}

void Preferences::ResetDefault()
{
    std::lock_guard lock(defaultMutex);
    defaultInstance.reset();
}

IFileSystem& Preferences::Fs() const
{
    return fileSystem ? *fileSystem : FileSystem::Default();
}

void Preferences::EnsureLoaded()
{
    if (loaded)
        return;
    // Set before the read, so that a failed load is not repeated and logged again by every getter;
    // the second read is left to Save.
    loaded = true;
    if (path.empty())
        return;
    ReadResult read = Fs().ReadAllText(path);
    if (read.notFound)
        return;
    if (!read) {
        // A failed read (an I/O error, too many open files) says nothing about the file itself:
        // it is read again before the next save and never replaced unseen.
        Debug::LogError(fmt::format("Cannot load the preferences: {}; starting with empty preferences, "
                                    "the file is read again before the next save",
                                    read.error));
        unreadableOnDisk = true;
        return;
    }
    Parsed parsed = ParseFile(*read.text);
    if (!parsed.problem.empty()) {
        Debug::LogError(fmt::format("Preferences file \"{}\" is damaged ({}); starting with empty preferences, "
                                    "the damaged file is kept aside at the next save",
                                    path, parsed.problem));
        damagedOnDisk = true;
        return;
    }
    values = std::move(parsed.values);
}

// The stored type must match as well: a key holding the integer 3 gives the default here and in
// GetFloat, since nothing is converted. The result is a copy, because the map may change once the
// mutex is released.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it != values.end())
        if (const auto* text = std::get_if<std::string>(&it->second))
            return *text;
    return std::string(defaultValue);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it != values.end())
        if (const auto* integer = std::get_if<std::int32_t>(&it->second))
            return *integer;
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it != values.end())
        if (const auto* number = std::get_if<float>(&it->second))
            return *number;
    return defaultValue;
}

// An equal value leaves dirty alone, so setting the same thing again causes no write. Values of
// different types count as different: a float 1 replaces an integer 1, and the key changes type.
void Preferences::Set(std::string_view key, Value value)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
        dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        dirty = true;
    }
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void Preferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value)
{
    // Written out, such a value would become null, and ParseFile would then take the whole file
    // for damaged.
    if (!std::isfinite(value)) {
        // JSON has no text for these; storing 0 instead would lose the old value silently.
        Debug::LogError(fmt::format("Preference \"{}\" not set: {} cannot be stored", key, value));
        return;
    }
    Set(key, value);
}

bool Preferences::HasKey(std::string_view key)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}

void Preferences::DeleteAll()
{
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (!values.empty())
        dirty = true;
    values.clear();
}

// Tries path.damaged, then path.damaged.2, path.damaged.3 and so on up to 1000, and takes the
// first free name. Success means the file was moved or was already gone. Any other failed Move
// ends the search at once, without trying the next name.
IoResult Preferences::SetAsideDamagedFile(IFileSystem& fs)
{
    for (int n = 1; n <= 1000; ++n) {
        const std::string kept = n == 1 ? path + ".damaged" : fmt::format("{}.damaged.{}", path, n);
        if (fs.Exists(kept))
            continue; // an earlier damaged copy is kept too
        // Move never overwrites, so a wrong answer from Exists above cannot cost a copy.
        IoResult moved = fs.Move(path, kept);
        if (moved) {
            Debug::LogWarning(fmt::format("Kept the damaged preferences file as \"{}\"", kept));
            return moved;
        }
        // Only a file known to be gone (removed by the player since it was read) is no obstacle;
        // "cannot tell" must not lead to writing over it.
        if (fs.ReadAllText(path).notFound)
            return IoResult::Success();
        return moved;
    }
    return IoResult::Failure(fmt::format("too many damaged copies of \"{}\" already kept", path));
}

// The file on disk is dealt with before the write that replaces it. A failure returns with dirty
// still set, so the next Save tries again. Nothing needs loading here, because dirty is set only
// after EnsureLoaded.
IoResult Preferences::Save()
{
    std::lock_guard lock(mutex);
    if (!dirty)
        return IoResult::Success();
    if (path.empty()) {
        IoResult failed = IoResult::Failure("there is no data directory to keep them in");
        Debug::LogError(fmt::format("Preferences not saved: {}", failed.error));
        return failed;
    }
    IFileSystem& fs = Fs();
    if (unreadableOnDisk) {
        ReadResult again = fs.ReadAllText(path);
        // A file that has gone since the load holds nothing to lose; any other failure stops the
        // save.
        if (!again && !again.notFound) {
            IoResult failed = IoResult::Failure("the preferences file could not be read, so it is not replaced: " + again.error);
            Debug::LogError(fmt::format("Preferences not saved: {}", failed.error));
            return failed;
        }
        unreadableOnDisk = false;
        // try_emplace leaves existing keys alone: with volume 3 on disk and 5 set in this session,
        // 5 stays, while a key found only on disk is added.
        if (again) {
            Parsed parsed = ParseFile(*again.text);
            if (!parsed.problem.empty()) {
                Debug::LogError(fmt::format("Preferences file \"{}\" is damaged ({}); it is kept aside", path, parsed.problem));
                damagedOnDisk = true;
            } else {
                // What was on disk, with this session's changes on top.
                for (auto& [key, value] : parsed.values)
                    values.try_emplace(key, std::move(value));
            }
        }
    }
    if (damagedOnDisk) {
        if (IoResult kept = SetAsideDamagedFile(fs); !kept) {
            Debug::LogError(fmt::format("Preferences not saved: the damaged file could not be kept aside: {}", kept.error));
            return kept;
        }
        // Cleared once the file is out of the way, so a retry after a failed write does not try to
        // move it again.
        damagedOnDisk = false;
    }
    bool replacedBadText = false;
    const std::string text = Serialize(values, replacedBadText);
    if (replacedBadText)
        Debug::LogWarning(fmt::format("Preferences file \"{}\": text that is not UTF-8 was saved with replacement characters",
                                      path));
    IoResult written = WriteFileAtomically(fs, path, text);
    StorageNotices::ReportWrite("settings", written.ok, written.error);
    if (!written) {
        Debug::LogError(fmt::format("Preferences not saved: {}", written.error));
        return written;
    }
    dirty = false;
    return written;
}

} // namespace Platform
