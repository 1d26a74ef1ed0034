#include "persistence/SaveFile.h"

#include <limits>

#include "platform/io/StrictJson.h"
#include "platform/io/UnixClock.h"
#include "platform/log/Log.h"

namespace Kestova {

SaveFile::SaveFile() = default;
SaveFile::~SaveFile() = default;

void SaveFile::Init()
{
    containerList = containers;
    containerByKey.clear();
    // A later container with the same key wins the map; both stay in the list and on disk.
    for (const auto& c : containerList)
        containerByKey[c->Key()] = c.get();
    isDirty = false;
}

SaveFileContainer* SaveFile::Find(std::string_view key) const
{
    auto it = containerByKey.find(key);
    return it == containerByKey.end() ? nullptr : it->second;
}

// The pointer goes into the map before the move, which leaves `container` null. A container
// already stored under this key stays in the list but is no longer found by key.
void SaveFile::Add(std::shared_ptr<SaveFileContainer> container)
{
    containerByKey[container->Key()] = container.get();
    containerList.push_back(std::move(container));
}

void SaveFile::KeepUnreadable(const std::string& key, std::string text)
{
    // Never requested under this name, so every later save writes the text back unchanged.
    auto kept = std::make_shared<SaveFileContainer>(key + "#unreadable", std::move(text));
    containerByKey[kept->Key()] = kept.get();
    containerList.push_back(std::move(kept));
    isDirty = true;
}

void SaveFile::ReportTypeMismatch(const SaveFileContainer& c, std::string_view requested)
{
    Platform::Debug::LogError("[Save]: Record '" + c.Key() + "' is a " + std::string(c.TypeName()) + ", not a " +
                              std::string(requested) + "; nothing is returned.");
}

// Replaces the stored list with the live one, so removed records disappear from the JSON only now,
// and then lets each container update its text. Without `updateLastSaved` the time and count keep
// their values, so the flush does not pass for a newer save.
void SaveFile::Flush(bool updateLastSaved)
{
    containers = containerList;
    for (const auto& c : containers)
        c->Flush();
    if (updateLastSaved) {
        lastSavedUnix = Platform::UnixClock::Now();
        // A count at its limit stays there rather than wrapping to a negative count, which would
        // lose every later cloud comparison.
        if (saveCount < std::numeric_limits<std::int32_t>::max())
            ++saveCount;
    }
    isDirty = false;
}

std::string SaveFile::ToJson() const { return WriteJson(); }

const std::string& SaveFile::WriteJson() const
{
    std::size_t size = 64;
    for (const auto& c : containers)
        size += c->Key().size() + c->Json().size() * 5 / 4 + 20;
    // The text is built in one writer per thread that keeps its storage; only a copy returned
    // is new.
    thread_local SaveJsonWriter w;
    w.Clear();
    w.Reserve(size);
    w.BeginObject();
    w.Key("containers");
    w.BeginArray();
    for (const auto& c : containers) {
        w.BeginObject();
        w.Key("key");
        w.String(c->Key());
        w.Key("json");
        w.String(c->Json());
        w.EndObject();
    }
    w.EndArray();
    w.Key("lastSavedUnix");
    w.Int(lastSavedUnix);
    w.Key("saveCount");
    w.Int(saveCount);
    w.EndObject();
    return w.Text();
}

std::string SaveFile::FlushToJson(bool updateLastSaved)
{
    Flush(updateLastSaved);
    return ToJson();
}

void SaveFile::FlushToJson(bool updateLastSaved, std::string& out)
{
    Flush(updateLastSaved);
    out.assign(WriteJson());
}

namespace {

// A text member that may be missing or null (both read as empty).
bool ReadText(const SaveJsonValue& object, const char* name, std::string& out, std::string& error)
{
    // `out` is left untouched in this case, so the caller has to pass in an empty string.
    auto member = object.Member(name);
    if (!member || member->IsNull())
        return true;
    return member->GetString(out, error);
}

} // namespace

std::unique_ptr<SaveFile> SaveFile::FromJson(std::string_view text, std::string* errorOut)
{
    std::string error;
    auto fail = [&](std::string message) {
        if (errorOut)
            *errorOut = std::move(message);
        return nullptr;
    };
    SaveJsonDocument doc;
    if (!doc.Parse(text, error))
        return fail(error);
    const SaveJsonValue root = doc.Root();
    if (!root.IsObject())
        return fail("expected an object at the top, got " + root.Describe());

    auto file = std::make_unique<SaveFile>();
    if (auto list = root.Member("containers"); list && !list->IsNull()) {
        if (!list->IsArray())
            return fail("containers: expected a list, got " + list->Describe());
        const std::size_t n = list->Size();
        file->containers.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const SaveJsonValue entry = list->At(i);
            const std::string at = "containers[" + std::to_string(i) + "]";
            if (!entry.IsObject())
                return fail(at + ": expected an object, got " + entry.Describe());
            std::string key, json;
            if (!ReadText(entry, "key", key, error))
                return fail(at + ".key: " + error);
            if (!ReadText(entry, "json", json, error))
                return fail(at + ".json: " + error);
            file->containers.push_back(std::make_shared<SaveFileContainer>(std::move(key), std::move(json)));
        }
    }
    if (auto member = root.Member("lastSavedUnix")) {
        std::int64_t v = 0;
        if (!member->GetInteger(v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), error))
            return fail("lastSavedUnix: " + error);
        file->lastSavedUnix = v;
    }
    if (auto member = root.Member("saveCount")) {
        std::int64_t v = 0;
        if (!member->GetInteger(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), error))
            return fail("saveCount: " + error);
        // A count below zero was never written by a save; kept, it would lose every cloud
        // comparison and show as nonsense. The records are still good: only the count restarts.
        if (v < 0) {
            Platform::Debug::LogError("[Save]: saveCount " + std::to_string(v) +
                                      " is not a number of saves; counting starts again at 0.");
            v = 0;
        }
        file->saveCount = static_cast<std::int32_t>(v);
    }
    return file;
}

namespace {

const char* KindOf(const nlohmann::json& v)
{
    if (v.is_number())
        return "a number";
    if (v.is_string())
        return "a text";
    if (v.is_boolean())
        return "a boolean";
    if (v.is_array())
        return "a list";
    if (v.is_object())
        return "an object";
    return "null";
}

// `value` has the shape of `reference` wherever both have a member: the same kind of value,
// recursively through objects. Null on either side fits anything (an absent text or optional).
bool SameShape(const nlohmann::json& value, const nlohmann::json& reference, std::string path, std::string& error)
{
    if (value.is_null() || reference.is_null())
        return true;
    if (std::string(KindOf(value)) != KindOf(reference)) {
        error = path + " is " + KindOf(value) + " where the local record has " + KindOf(reference);
        return false;
    }
    if (value.is_object())
        for (const auto& [name, member] : reference.items())
            if (auto it = value.find(name); it != value.end())
                if (!SameShape(*it, member, path + "." + name, error))
                    return false;
    return true;
}

} // namespace

bool SaveFile::CheckReadable(const SaveFile* reference, std::string& error) const
{
    for (std::size_t i = 0; i < containers.size(); ++i) {
        const SaveFileContainer& c = *containers[i];
        if (c.Json().empty())
            continue;
        const std::string at = "record '" + c.Key() + "'";
        auto value = Platform::ParseJsonStrict(c.Json(), error);
        if (!value) {
            error = at + ": " + error;
            return false;
        }
        if (!value->is_object()) {
            error = at + ": expected an object, got " + KindOf(*value);
            return false;
        }
        const SaveFileContainer* mine = reference ? reference->Find(c.Key()) : nullptr;
        if (!mine)
            continue;
        // The local record as it stands (restored ones as of their last flush, else as read).
        std::string ignored;
        auto expected = Platform::ParseJsonStrict(mine->Json(), ignored);
        if (expected && expected->is_object() && !SameShape(*value, *expected, at, error))
            return false;
    }
    return true;
}

// Removes every container with this key, including duplicates hidden from the map; one left behind
// would be found again after the next Init. The file becomes dirty even when nothing matched.
void SaveFile::RemoveContainer(std::string_view key)
{
    std::erase_if(containerList, [&](const auto& c) { return c->Key() == key; });
    if (auto it = containerByKey.find(key); it != containerByKey.end())
        containerByKey.erase(it);
    isDirty = true;
}

// The last save time and the count survive, so after a count of 7 the next counted flush still
// gives 8.
void SaveFile::Clear()
{
    containerList.clear();
    containerByKey.clear();
    isDirty = true;
}

// Zero or a negative value means no known save time and gives the earliest possible moment, which
// sorts before every real save.
std::chrono::sys_seconds SaveFile::LastSavedAt() const
{
    if (lastSavedUnix < 1)
        return std::chrono::sys_seconds::min();
    return std::chrono::sys_seconds(std::chrono::seconds(lastSavedUnix));
}

// Lists the live records, including those not flushed yet and duplicates the key map hides. The
// pointers do not own their containers, so don't keep them past a removal or the file's lifetime.
std::vector<const SaveFileContainer*> SaveFile::Containers() const
{
    std::vector<const SaveFileContainer*> out;
    out.reserve(containerList.size());
    for (const auto& c : containerList)
        out.push_back(c.get());
    return out;
}

} // namespace Kestova
