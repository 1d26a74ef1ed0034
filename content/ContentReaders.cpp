/*
 * Turns the text of content files into checked values, reporting a problem as an error that names
 * the file and, where known, the field. Reading goes from file to text to strict JSON to a
 * top-level object; the loaders then pull members out of that object with the typed readers,
 * passing along the ContentPath that locates them. Optional members that are absent or null give a
 * fallback or an empty value, and required ones fail instead. Because Fail throws, code after a
 * check may rely on it.
 */
#include "content/ContentReaders.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <sys/stat.h>

#include <fmt/format.h>

#include "content/RegularFile.h"
#include "content/prefabs/PrefabRegistry.h"
#include "platform/io/StrictJson.h"

namespace Kestova {

using namespace Platform;
using nlohmann::json;

namespace {

// Null counts as absent. The order matters: indexing a const json with a key it lacks is
// undefined, so contains comes first.
bool Present(const json& object, const std::string& key)
{
    return object.is_object() && object.contains(key) && !object[key].is_null();
}

// The caller has checked the list's length. The range is tested on the double, before the cast:
// 1e39 is a fine double but exceeds the largest float, about 3.4e38, and converting it would be
// undefined.
float Component(const json& list, std::size_t i, const ContentPath& at)
{
    const json& v = list[i];
    if (!v.is_number())
        at.Fail("expected numbers");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        at.Fail("number out of range");
    return static_cast<float>(d);
}

} // namespace

// Gives the parsed value, or turns the parser's failure into a ContentError: with the member's
// path where there is one, otherwise with the byte position or the parser's reason.
json ParseContentJson(std::string_view text, const std::string& displayName)
{
    JsonFailure failure;
    std::optional<json> parsed = ParseJsonStrict(text, failure);
    if (parsed)
        return std::move(*parsed);
    switch (failure.kind) {
    case JsonFailure::Kind::DuplicateMember:
        // The library would keep the last and drop the first without a word.
        throw ContentError(displayName + ": " + failure.path + ": the member appears twice; keep one");
    case JsonFailure::Kind::NumberOutOfRange:
        throw ContentError((failure.path.empty() ? displayName : displayName + ": " + failure.path) + ": number out of range");
    case JsonFailure::Kind::Syntax:
        // Without a byte position, control falls through to the general message, which gives the
        // reason.
        if (failure.byte > 0)
            throw ContentError(displayName + ": not valid JSON (byte " + std::to_string(failure.byte) + ")");
        break;
    case JsonFailure::Kind::None:
        break;
    }
    throw ContentError(displayName + ": not valid JSON (" + failure.reason + ")");
}

json ReadContentFile(const std::string& path, const std::string& displayName)
{
    std::string problem;
    const auto text = ReadRegularFile(path, MaxContentFileBytes, problem);
    if (!text)
        throw ContentError(displayName + ": cannot read the file (" + problem + ")");
    return ParseContentJson(*text, displayName);
}

ContentTable ReadContentTable(const std::string& contentDir, const std::string& file)
{
    ContentPath at("content/" + file);
    json root = ReadContentFile(contentDir + "/" + file, at.File());
    RequireObject(root, at);
    return {std::move(root), std::move(at)};
}

// Presence is tested first, since ReadFloat would quietly give the fallback for a missing member;
// 0.0f is just a filler.
float RequireFloat(const json& object, const std::string& key, const std::string& what, const ContentPath& at)
{
    if (!Present(object, key))
        at.Field(key).Fail("missing; expected " + what);
    return ReadFloat(object, key, 0.0f, at);
}

// An empty string is reported as missing too, so callers can rely on a non-empty result.
std::string RequireString(const json& object, const std::string& key, const std::string& what, const ContentPath& at)
{
    const std::string value = ReadString(object, key, "", at);
    if (value.empty())
        at.Field(key).Fail("missing; expected " + what);
    return value;
}

// The result refers into `object`, which must outlive it.
const json& RequireObjectMember(const json& object, const std::string& key, const ContentPath& at)
{
    if (!Present(object, key))
        at.Field(key).Fail("missing; expected an object");
    return RequireObject(object[key], at.Field(key));
}

std::string ContentRelativePath(const json& object, const std::string& key, const ContentPath& at)
{
    const std::string path = ReadString(object, key, "", at);
    if (path.empty())
        at.Field(key).Fail("missing; expected a file under content/, such as \"data/Currencies.json\"");
    // A NUL would cut the path short at c_str() in ReferencedContentFile, so the name tested here
    // would not be the one looked up.
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        at.Field(key).Fail("expected a relative path under content/");
    std::size_t start = 0;
    // `<=` lets a trailing slash show up as an empty last part: for "data/" the second pass starts
    // at 5, the size, and fails. "data/Boosters.json" gives "data" and "Boosters.json", then start
    // is 19, past the size of 18, and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            at.Field(key).Fail("expected a relative path under content/ without empty, \".\" or \"..\" parts");
        start = end + 1;
    }
    return path;
}

std::string ReferencedContentFile(const json& object, const std::string& key, const std::string& contentDir, const ContentPath& at)
{
    const std::string path = ContentRelativePath(object, key, at);
    struct stat info {};
    if (::stat((contentDir + "/" + path).c_str(), &info) != 0)
        at.Field(key).Fail(fmt::format("no file content/{} ({})", path, std::strerror(errno)));
    // stat follows links, so a link to a regular file passes and a directory does not.
    if (!S_ISREG(info.st_mode))
        at.Field(key).Fail(fmt::format("content/{} is not a regular file", path));
    return path;
}

Sprite ReadSpriteValue(const json& object, const std::string& key, const ContentPath& at)
{
    if (!Present(object, key))
        return {};
    const json& value = object[key];
    const ContentPath here = at.Field(key);
    if (value.is_string())
        return {value.get<std::string>(), {}};
    RequireObject(value, here);
    Sprite sprite{RequireString(value, "name", "the sprite's name", here), {}};
    // Unlike the sprite itself, a `size` of null is an error: it is present and is not an array.
    if (value.contains("size")) {
        const json& size = value["size"];
        // Past a texture's size a sprite is a typo, and its layout arithmetic would leave float range.
        constexpr double MaxSide = 16384.0;
        // Maps a side that is not a number, not above 0 or past the limit to 0.0, so one
        // comparison catches them: [64, 0] fails, [64, 32] passes. The length is tested before
        // side is called, which keeps the index inside the array.
        const auto side = [&size](std::size_t i) {
            const double v = size[i].is_number() ? size[i].get<double>() : 0.0;
            return v > 0.0 && v <= MaxSide ? v : 0.0;
        };
        if (!size.is_array() || size.size() != 2 || side(0) == 0.0 || side(1) == 0.0)
            here.Field("size").Fail("expected [width, height] in pixels, both above 0 and at most 16384");
        sprite.size = {static_cast<float>(side(0)), static_cast<float>(side(1))};
    }
    return sprite;
}

Vector2 ReadVector2(const json& object, const std::string& key, Vector2 fallback, const ContentPath& at)
{
    if (!Present(object, key))
        return fallback;
    const json& v = object[key];
    const ContentPath here = at.Field(key);
    if (!v.is_array() || v.size() != 2)
        here.Fail("expected [x, y]");
    return {Component(v, 0, here), Component(v, 1, here)};
}

Vector3 ReadVector3(const json& object, const std::string& key, Vector3 fallback, const ContentPath& at)
{
    if (!Present(object, key))
        return fallback;
    const json& v = object[key];
    const ContentPath here = at.Field(key);
    if (!v.is_array() || v.size() != 3)
        here.Fail("expected [x, y, z]");
    return {Component(v, 0, here), Component(v, 1, here), Component(v, 2, here)};
}

Color ReadColor(const json& object, const std::string& key, Color fallback, const ContentPath& at)
{
    if (!Present(object, key))
        return fallback;
    const json& v = object[key];
    const ContentPath here = at.Field(key);
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        here.Fail("expected [r, g, b] or [r, g, b, a], each 0..1");
    // Three numbers mean opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    Color c{Component(v, 0, here), Component(v, 1, here), Component(v, 2, here), v.size() == 4 ? Component(v, 3, here) : 1.0f};
    for (float channel : {c.r, c.g, c.b, c.a})
        if (channel < 0.0f || channel > 1.0f)
            here.Fail("expected [r, g, b] or [r, g, b, a], each 0..1");
    return c;
}

// The fallback is tested as well, so a default outside the range fails even when the file leaves
// the member out. The negated comparison also refuses NaN, which a test for below or above would
// let through.
float ReadFloatIn(const json& object, const std::string& key, float fallback, float min, float max, const ContentPath& at)
{
    const float value = ReadFloat(object, key, fallback, at);
    if (!(value >= min && value <= max))
        at.Field(key).Fail(fmt::format("expected a number from {:g} to {:g}", min, max));
    return value;
}

int ReadIntIn(const json& object, const std::string& key, int fallback, int min, int max, const ContentPath& at)
{
    const int value = ReadInt(object, key, fallback, at);
    if (value < min || value > max)
        at.Field(key).Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

// An optional member that is present must still resolve: a name the lookup does not know is an
// error rather than an empty prefab.
Prefab ReadPrefabName(const json& object, const std::string& key, const std::function<Prefab(const std::string&)>& find, bool required,
                      const ContentPath& at)
{
    if (!Present(object, key)) {
        if (required)
            at.Field(key).Fail("missing; expected a prefab name");
        return {};
    }
    if (!object[key].is_string())
        at.Field(key).Fail("expected a prefab name or null");
    const std::string name = object[key].get<std::string>();
    Prefab prefab = find ? find(name) : Prefab{};
    if (!prefab)
        at.Field(key).Fail("no prefab named \"" + name + "\"");
    return prefab;
}

Prefab ReadPrefabName(const json& object, const std::string& key, const PrefabRegistry& prefabs, bool required, const ContentPath& at)
{
    return ReadPrefabName(object, key, [&prefabs](const std::string& name) { return prefabs.Find(name); }, required, at);
}

// An empty prefab, possible when the member is optional, has no kind to compare and is returned as
// it is.
Prefab ReadPrefabOfKind(const json& object, const std::string& key, const PrefabRegistry& prefabs, PrefabKind kind, bool required,
                        const ContentPath& at)
{
    Prefab prefab = ReadPrefabName(object, key, prefabs, required, at);
    if (prefab && prefabs.KindOf(prefab.name) != kind)
        at.Field(key).Fail("\"" + prefab.name + "\" is not " + PrefabKindName(kind) + " template");
    return prefab;
}

} // namespace Kestova
