/*
 * Loads JSON content files and takes typed values out of them, reporting what is wrong as a
 * ContentError with the file and, past parsing, the field. ReadContentJson yields the parsed tree;
 * callers then hand its objects to the Read and Require functions along with a ContentPath for the
 * same spot. The keyed readers look members up through Member and extend the path only when they
 * have to fail.
 */
#include "platform/assets/ContentFile.h"

#include <cmath>
#include <limits>

#include "platform/io/IFileSystem.h"
#include "platform/io/RealFileSystem.h"

namespace Platform {

ContentPath ContentPath::Field(const std::string& key) const
{
    // Works on a copy, so one parent path can serve many members unaltered.
    ContentPath p = *this;
    // The dot goes only between parts: "modules[2]" with key "sleepTimeout" gives
    // "modules[2].sleepTimeout", while a first key stands alone.
    p.path += p.path.empty() ? key : "." + key;
    return p;
}

ContentPath ContentPath::Index(std::size_t i) const
{
    ContentPath p = *this;
    p.path += "[" + std::to_string(i) + "]";
    return p;
}

std::string ContentPath::ToString() const { return path.empty() ? file : file + ": " + path; }

void ContentPath::Fail(const std::string& what) const { throw ContentError(ToString() + ": " + what); }

nlohmann::json ReadContentJson(const std::string& filePath, const std::string& displayName)
{
    auto read = FileSystem::Default().ReadAllText(filePath);
    if (!read.text)
        throw ContentError(displayName + ": cannot read the file (" + read.error + ")");
    try {
        return nlohmann::json::parse(*read.text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(displayName + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) {
        // Numbers too large for a double, among others.
        throw ContentError(displayName + ": not valid JSON (" + e.what() + ")");
    }
}

namespace {
// Treats an absent key, an explicit null and a parent that is not an object alike as no member, so
// the optional readers fall back in all three cases. The pointer refers into the object and lasts
// no longer than it.
const nlohmann::json* Member(const nlohmann::json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}
} // namespace

bool ReadBool(const nlohmann::json& object, const std::string& key, bool fallback, const ContentPath& at)
{
    const auto* v = Member(object, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        at.Field(key).Fail("expected true or false");
    return v->get<bool>();
}

int ReadInt(const nlohmann::json& object, const std::string& key, int fallback, const ContentPath& at)
{
    const auto* v = Member(object, key);
    if (!v)
        return fallback;
    // The check is on the parsed type, so 2.0 is refused although its value is whole.
    if (!v->is_number_integer())
        at.Field(key).Fail("expected a whole number");
    // Above the signed 64-bit range the parser keeps an unsigned number, which would wrap.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        at.Field(key).Fail("number out of range");
    const auto value = v->get<std::int64_t>();
    // Tested at 64 bits, before the narrowing: -3000000000 fits there but not in an int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        at.Field(key).Fail("number out of range");
    return static_cast<int>(value);
}

float ReadFloat(const nlohmann::json& object, const std::string& key, float fallback, const ContentPath& at)
{
    const auto* v = Member(object, key);
    if (!v)
        return fallback;
    if (!v->is_number())
        at.Field(key).Fail("expected a number");
    const double value = v->get<double>();
    // Compared as doubles, since 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        at.Field(key).Fail("number out of range");
    return static_cast<float>(value);
}

std::string ReadString(const nlohmann::json& object, const std::string& key, const std::string& fallback, const ContentPath& at)
{
    const auto* v = Member(object, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        at.Field(key).Fail("expected a text");
    return v->get<std::string>();
}

const nlohmann::json& RequireObject(const nlohmann::json& value, const ContentPath& at)
{
    if (!value.is_object())
        at.Fail("expected an object");
    return value;
}

// There is no default here: a missing or null list fails just as a wrong type does. The result
// refers into the object, which must outlive it.
const nlohmann::json& RequireArray(const nlohmann::json& object, const std::string& key, const ContentPath& at)
{
    const auto* v = Member(object, key);
    if (!v || !v->is_array())
        at.Field(key).Fail("expected a list");
    return *v;
}

} // namespace Platform
