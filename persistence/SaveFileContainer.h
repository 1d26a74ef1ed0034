#pragma once
// One entry of a save file: a key and its record. A container read from storage holds only the
// record's JSON text until the first request names the record type; a container never requested
// writes back exactly the text it was read with.
#include <concepts>
#include <memory>
#include <string>

#include "persistence/SaveJson.h"
#include "persistence/SaveKeyMap.h"

namespace Kestova {

// A record that can tell nonsense it was stored with (a distance of 1e30) from a value: a record
// failing its check is read as unreadable, like one that does not parse.
template <class T>
concept HasStoredCheck = requires(const T& record, std::string& error) {
    { record.CheckStored(error) } -> std::same_as<bool>;
};

class SaveFileContainer {
public:
    // As read from storage: not restored.
    SaveFileContainer(std::string key, std::string json) : key(std::move(key)), json(std::move(json)) {}
    // Around a new record: restored.
    template <SaveRecord T>
    SaveFileContainer(std::string key, std::unique_ptr<T> record) : key(std::move(key))
    {
        Adopt(std::move(record));
    }

    const std::string& Key() const { return key; }
    bool Restored() const { return restored; }
    ISaveObject* SaveObject() const { return saveObject.get(); }
    // The stored text: as read, or as of the last Flush.
    const std::string& Json() const { return json; }
    // The type the record was restored as ("" while not restored).
    std::string_view TypeName() const { return typeName; }

    // Only a restored record: OnBeforeSave, then its JSON replaces the stored text.
    void Flush();

    // Reads the stored text as T. An empty text gives a new T. A text that cannot be read as T,
    // or that fails T's CheckStored, also gives a new T; the unreadable text is returned so the caller can keep it.
    template <SaveRecord T>
    std::optional<std::string> Restore()
    {
        std::optional<std::string> unreadable;
        std::unique_ptr<T> record;
        if (!json.empty()) {
            std::string error;
            record = SaveJson::FromJson<T>(json, error);
            if constexpr (HasStoredCheck<T>)
                if (record && !record->CheckStored(error))
                    record.reset();
            if (!record) {
                ReportUnreadable(T::SaveTypeName, error);
                unreadable = json;
            }
        }
        Adopt(record ? std::move(record) : std::make_unique<T>());
        return unreadable;
    }

private:
    template <SaveRecord T>
    void Adopt(std::unique_ptr<T> record)
    {
        saveObject = std::move(record);
        serialize = [](ISaveObject& r, SaveJsonWriter& w) { SaveJson::WriteJson(w, static_cast<T&>(r)); };
        typeName = T::SaveTypeName;
        restored = true;
    }
    void ReportUnreadable(std::string_view type, const std::string& error) const;

    std::string key;
    std::string json;
    bool restored = false;
    std::unique_ptr<ISaveObject> saveObject;
    void (*serialize)(ISaveObject&, SaveJsonWriter&) = nullptr;
    std::string_view typeName;
};

} // namespace Kestova
