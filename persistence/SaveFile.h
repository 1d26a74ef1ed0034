#pragma once
// One save file: an ordered list of (key, record) containers plus the time and count of the last
// counted save, written as one JSON text:
//   {"containers":[{"key":"...","json":"{...}"},...],"lastSavedUnix":T,"saveCount":N}
// Records are read lazily: a container keeps its JSON text until the first request for its key,
// and that request fixes the record type.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/SaveFileContainer.h"

namespace Kestova {

class SaveFile {
public:
    SaveFile();
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Rebuilds the key map and the in-memory list from the stored containers and clears the dirty
    // flag. Call after every read, before anything else.
    void Init();

    // The record of type T under T's key (SaveKeyMap::KeyOf).
    template <SaveRecord T>
    T* GetSaveObject()
    {
        return GetSaveObject<T>(SaveKeyMap::KeyOf<T>());
    }
    // The record of type T under `key`, created empty when missing (that alone does not make the
    // file dirty). A key already holding another record type is a programming error: it is
    // logged and nothing is returned, and the stored data stay as they are.
    template <SaveRecord T>
    T* GetSaveObject(std::string_view key)
    {
        if (SaveFileContainer* c = Find(key)) {
            if (!c->Restored())
                if (auto unreadable = c->template Restore<T>())
                    KeepUnreadable(c->Key(), std::move(*unreadable));
            if (T* record = dynamic_cast<T*>(c->SaveObject()))
                return record;
            ReportTypeMismatch(*c, T::SaveTypeName);
            return nullptr;
        }
        auto record = std::make_unique<T>();
        T* raw = record.get();
        Add(std::make_shared<SaveFileContainer>(std::string(key), std::move(record)));
        return raw;
    }

    // Snapshots the container list into the stored fields and serialises every restored record.
    // With updateLastSaved it also counts a save and stamps the current Unix time; either way the
    // file is clean afterwards.
    void Flush(bool updateLastSaved);
    // The stored fields as they stand (as of the last Flush, or as read), without flushing.
    std::string ToJson() const;
    // Flush(updateLastSaved), then ToJson().
    std::string FlushToJson(bool updateLastSaved);
    // The same into `out`, whose storage is reused.
    void FlushToJson(bool updateLastSaved, std::string& out);

    // Reads a whole file text; Init() is still to be called. Nothing, with a one-line reason in
    // `error`, when the text is not a save file.
    static std::unique_ptr<SaveFile> FromJson(std::string_view text, std::string* error = nullptr);

    // Every stored record is a readable JSON object, and each record `reference` also holds has
    // its shape (the same kind of value in every member both have: "amount":"lots" against a
    // number is refused). A cloud copy must pass this before it replaces the local file.
    bool CheckReadable(const SaveFile* reference, std::string& error) const;

    void RemoveContainer(std::string_view key);
    void Clear();
    void MarkAsDirty() { isDirty = true; }

    bool IsDirty() const { return isDirty; }
    std::int64_t LastSavedUnix() const { return lastSavedUnix; }
    std::int32_t SaveCount() const { return saveCount; }
    // The time of the last counted save; sys_seconds::min() when never saved (lastSavedUnix < 1).
    std::chrono::sys_seconds LastSavedAt() const;

    // Facade log: "Last Saved: ..." then "Key: k | SaveObject: type" per container.
    void Info() const;

    // The in-memory containers in list order (inspection, tests).
    std::vector<const SaveFileContainer*> Containers() const;
    bool HasKey(std::string_view key) const { return containerByKey.count(std::string(key)) > 0; }

private:
    // The text in this thread's writer, valid until its next use.
    const std::string& WriteJson() const;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SaveFileContainer* Find(std::string_view key) const;
    void Add(std::shared_ptr<SaveFileContainer> container);
    void KeepUnreadable(const std::string& key, std::string text);
    static void ReportTypeMismatch(const SaveFileContainer& c, std::string_view requested);

    // Stored.
    std::vector<std::shared_ptr<SaveFileContainer>> containers;
    std::int64_t lastSavedUnix = 0;
    std::int32_t saveCount = 0;
    // In memory only.
    std::vector<std::shared_ptr<SaveFileContainer>> containerList;
    std::unordered_map<std::string, SaveFileContainer*, KeyHash, std::equal_to<>> containerByKey;
    bool isDirty = false;
};

} // namespace Kestova
