#pragma once
// Readers shared by the game-content loaders, on top of platform/assets/ContentFile.h: required
// members, vectors, colours and names resolved against a table. Each failure names the file and
// the field. Include only from loaders: it brings in the JSON library.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/ContentFile.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class PrefabRegistry;
enum class PrefabKind;

// The largest content file read: a course of ten thousand placements is a few MB.
constexpr std::size_t MaxContentFileBytes = 16u << 20;

// Parses a content file's text. Stricter than the JSON library on its own, which keeps the last of
// two members with the same name and names no field for a number past a double: both stop the
// start here with the member's path ("content/data/GameData.json: moneyPerDistance: ...").
nlohmann::json ParseContentJson(std::string_view text, const std::string& displayName);
// Reads and parses `path`; a file that is missing, not a regular file or over
// MaxContentFileBytes is a ContentError naming `displayName`.
nlohmann::json ReadContentFile(const std::string& path, const std::string& displayName);

// A content file whose top level is an object, and the path its messages start from
// ("content/" + file). Every loader reads its file through this.
struct ContentTable {
    nlohmann::json root;
    Platform::ContentPath at;
};
ContentTable ReadContentTable(const std::string& contentDir, const std::string& file);

// Each entry of the list `key` as an object with its path; an absent list is empty unless required.
template <class F>
void ForEachEntry(const nlohmann::json& object, const std::string& key, const Platform::ContentPath& at, bool required, F&& read)
{
    if (!required && (!object.contains(key) || object[key].is_null()))
        return;
    const nlohmann::json& list = Platform::RequireArray(object, key, at);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Platform::ContentPath item = at.Field(key).Index(i);
        read(Platform::RequireObject(list[i], item), item);
    }
}

// The member must be there and be a number; "missing; expected <what>" otherwise.
float RequireFloat(const nlohmann::json& object, const std::string& key, const std::string& what, const Platform::ContentPath& at);
std::string RequireString(const nlohmann::json& object, const std::string& key, const std::string& what, const Platform::ContentPath& at);
const nlohmann::json& RequireObjectMember(const nlohmann::json& object, const std::string& key, const Platform::ContentPath& at);

// [x, y] / [x, y, z] / [r, g, b(, a)]; absent gives the fallback.
Platform::Vector2 ReadVector2(const nlohmann::json& object, const std::string& key, Platform::Vector2 fallback, const Platform::ContentPath& at);
Platform::Vector3 ReadVector3(const nlohmann::json& object, const std::string& key, Platform::Vector3 fallback, const Platform::ContentPath& at);
Platform::Color ReadColor(const nlohmann::json& object, const std::string& key, Platform::Color fallback, const Platform::ContentPath& at);

// A number in [min, max]; absent gives the fallback.
float ReadFloatIn(const nlohmann::json& object, const std::string& key, float fallback, float min, float max, const Platform::ContentPath& at);
int ReadIntIn(const nlohmann::json& object, const std::string& key, int fallback, int min, int max, const Platform::ContentPath& at);

// A prefab named by the member; absent or null gives an empty prefab unless `required`.
Platform::Prefab ReadPrefabName(const nlohmann::json& object, const std::string& key, const PrefabRegistry& prefabs, bool required,
                                const Platform::ContentPath& at);
// The same through a lookup function; an empty one knows no prefab.
Platform::Prefab ReadPrefabName(const nlohmann::json& object, const std::string& key,
                                const std::function<Platform::Prefab(const std::string&)>& find, bool required,
                                const Platform::ContentPath& at);
// As ReadPrefabName, and the template must build that kind of object.
Platform::Prefab ReadPrefabOfKind(const nlohmann::json& object, const std::string& key, const PrefabRegistry& prefabs, PrefabKind kind,
                                  bool required, const Platform::ContentPath& at);

// The relative path of a content file named inside another; nothing outside the content tree.
std::string ContentRelativePath(const nlohmann::json& object, const std::string& key, const Platform::ContentPath& at);

// As ContentRelativePath, and the file must be there (under `contentDir`): a misspelt name is the
// field's error, not only the missing file's.
std::string ReferencedContentFile(const nlohmann::json& object, const std::string& key, const std::string& contentDir,
                                  const Platform::ContentPath& at);

// A sprite is its name, or {"name": ..., "size": [w, h]}; null or absent is none.
Platform::Sprite ReadSpriteValue(const nlohmann::json& object, const std::string& key, const Platform::ContentPath& at);

// An entry of a table named by the member ("no <kind> named "x"" otherwise).
template <class T>
std::shared_ptr<T> ReadNamed(const nlohmann::json& object, const std::string& key, const std::map<std::string, std::shared_ptr<T>>& table,
                             const std::string& kind, bool required, const Platform::ContentPath& at)
{
    const std::string name = ReadString(object, key, "", at);
    if (name.empty()) {
        if (required)
            at.Field(key).Fail("missing; expected the name of a " + kind);
        return nullptr;
    }
    auto it = table.find(name);
    if (it == table.end())
        at.Field(key).Fail("no " + kind + " named \"" + name + "\"");
    return it->second;
}

} // namespace Kestova
