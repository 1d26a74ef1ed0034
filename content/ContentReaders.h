#pragma once
// Readers shared by the game-content loaders, on top of platform/assets/ContentFile.h: required
// members, vectors, colours and names resolved against a table. Each failure names the file and
// the field. Include only from loaders: it brings in the JSON library.
#include <map>
#include <memory>
#include <string>

#include "platform/assets/ContentFile.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Sprite.h"

namespace Kestova {

class PrefabRegistry;
enum class PrefabKind;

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
// As ReadPrefabName, and the template must build that kind of object.
Platform::Prefab ReadPrefabOfKind(const nlohmann::json& object, const std::string& key, const PrefabRegistry& prefabs, PrefabKind kind,
                                  bool required, const Platform::ContentPath& at);

// The relative path of a content file named inside another; nothing outside the content tree.
std::string ContentRelativePath(const nlohmann::json& object, const std::string& key, const Platform::ContentPath& at);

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
