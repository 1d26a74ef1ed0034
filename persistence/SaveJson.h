#pragma once
// The one JSON dialect of save files, records and cloud payloads: compact output, members in
// field order, whole floats written with a trailing ".0", absent texts as null, strings escaped
// the same way every time (so a text read and written again comes out byte for byte).
//
// SaveJsonWriter builds the text; SaveJsonValue is a read-only view of parsed JSON that keeps the
// JSON library out of this header; SaveJson::ToJson / FromJson turn records (structs with
// KESTOVA_SAVE_FIELDS, see ISaveObject.h) into text and back.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Kestova {

class SaveJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);
    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // Shortest text that reads back as the same float; whole values keep ".0" ("3.0"); NaN and
    // infinities, which JSON cannot hold, are the strings "NaN", "Infinity", "-Infinity".
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    const std::string& Text() const { return text; }
    std::string Take() { return std::move(text); }
    // Starts a new text; the storage of the last one stays for it.
    void Clear()
    {
        text.clear();
        first.clear();
        afterKey = false;
    }
    void Reserve(std::size_t bytes) { text.reserve(bytes); }

    // Appends `value` as a JSON string: `"` and `\` escaped, control characters as \b \t \n \f \r
    // or \u00XX, U+0085, U+2028 and U+2029 as \uXXXX, everything else as UTF-8. Bytes that are not
    // valid UTF-8 become U+FFFD, so what is written can always be read back.
    static void AppendQuoted(std::string& out, std::string_view value);

private:
    void BeforeValue();
    std::string text;
    std::vector<bool> first; // per open container: nothing written in it yet
    bool afterKey = false;
};

// A view of one parsed JSON value; valid while its SaveJsonDocument lives.
class SaveJsonValue {
public:
    explicit SaveJsonValue(const nlohmann::json* node) : node(node) {}

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    std::size_t Size() const; // array elements or object members
    SaveJsonValue At(std::size_t index) const;
    // The member of an object, or nothing.
    std::optional<SaveJsonValue> Member(std::string_view name) const;
    // Calls f(name, value) for every member of an object, in name order.
    void ForEachMember(const std::function<void(const std::string&, const SaveJsonValue&)>& f) const;

    // Each returns false and sets `error` ("expected ..., got ...") when the value does not fit.
    bool GetBool(bool& out, std::string& error) const;
    // Integers, and floats with no fraction, within [min, max].
    bool GetInteger(std::int64_t& out, std::int64_t min, std::int64_t max, std::string& error) const;
    bool GetUnsigned(std::uint64_t& out, std::string& error) const;
    // Any finite number, or one of the strings "NaN", "Infinity", "-Infinity".
    bool GetNumber(double& out, std::string& error) const;
    bool GetString(std::string& out, std::string& error) const;

    // Short text of the value for messages ("a string", "3.5", "an object").
    std::string Describe() const;

private:
    const nlohmann::json* node;
};

// Owns a parsed text.
class SaveJsonDocument {
public:
    SaveJsonDocument();
    ~SaveJsonDocument();
    SaveJsonDocument(SaveJsonDocument&&) noexcept;
    SaveJsonDocument& operator=(SaveJsonDocument&&) noexcept;

    // Parses `text` (strict JSON, UTF-8). On failure returns false with a one-line reason.
    bool Parse(std::string_view text, std::string& error);
    SaveJsonValue Root() const;

private:
    std::unique_ptr<nlohmann::json> root;
};

namespace SaveJsonDetail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
};
template <class T>
concept HasSaveFields = requires(T& t, FieldProbe& p) { t.VisitSaveFields(p); };

template <class>
inline constexpr bool AlwaysFalse = false;

// Errors carry the path to the value: ".path[1].x: expected a number, got true".
inline std::string JoinPath(const std::string& inner)
{
    return inner.starts_with('[') || inner.starts_with('.') ? inner : ": " + inner;
}
// The path without its leading dot, for messages.
inline void TrimPath(std::string& error)
{
    if (error.starts_with('.'))
        error.erase(0, 1);
}

template <class T>
void WriteValue(SaveJsonWriter& w, const T& v);
template <class T>
bool ReadValue(const SaveJsonValue& j, T& out, std::string& error);

struct FieldWriter {
    SaveJsonWriter& w;
    template <class F>
    void operator()(const char* name, const F& field)
    {
        w.Key(name);
        WriteValue(w, field);
    }
};

struct FieldReader {
    const SaveJsonValue& object;
    std::string& error;
    bool ok = true;
    template <class F>
    void operator()(const char* name, F& field)
    {
        if (!ok)
            return;
        // A member the text lacks keeps its constructed default.
        if (auto member = object.Member(name)) {
            std::string inner;
            if (!ReadValue(*member, field, inner)) {
                // Appended piecewise: GCC 12 warns falsely (-Wrestrict) on "." + std::string at -O3.
                error = ".";
                error += name;
                error += JoinPath(inner);
                ok = false;
            }
        }
    }
};

template <class T>
void WriteValue(SaveJsonWriter& w, const T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        w.Int(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t))
            w.UInt(v);
        else
            w.Int(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (IsOptional<T>::value) {
        if (v)
            WriteValue(w, *v);
        else
            w.Null();
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
            for (bool b : v)
                w.Bool(b);
        } else {
            for (const auto& e : v)
                WriteValue(w, e);
        }
        w.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        w.BeginObject();
        for (const auto& [k, e] : v) {
            w.Key(k);
            WriteValue(w, e);
        }
        w.EndObject();
    } else if constexpr (HasSaveFields<T>) {
        w.BeginObject();
        FieldWriter fields{w};
        // The field list is one visitor for reading and writing; writing does not change it.
        const_cast<T&>(v).VisitSaveFields(fields);
        w.EndObject();
    } else {
        static_assert(AlwaysFalse<T>, "this type cannot be a stored field: see ISaveObject.h");
    }
}

template <class T>
bool ReadValue(const SaveJsonValue& j, T& out, std::string& error)
{
    if constexpr (std::is_same_v<T, bool>) {
        return j.GetBool(out, error);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U raw{};
        if (!ReadValue(j, raw, error))
            return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            std::uint64_t u = 0;
            if (!j.GetUnsigned(u, error))
                return false;
            out = static_cast<T>(u);
        } else {
            std::int64_t i = 0;
            if (!j.GetInteger(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), error))
                return false;
            out = static_cast<T>(i);
        }
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        double d = 0;
        if (!j.GetNumber(d, error))
            return false;
        if constexpr (std::is_same_v<T, float>) {
            // Past FLT_MAX by less than half a step still rounds to FLT_MAX.
            constexpr double limit = 3.4028235677973366e+38;
            constexpr double fmax = std::numeric_limits<float>::max();
            if (d - d == 0) { // finite
                if (d >= limit || d <= -limit) {
                    error = "expected a number in the float range, got " + j.Describe();
                    return false;
                }
                d = d > fmax ? fmax : (d < -fmax ? -fmax : d);
            }
        }
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.IsNull()) { // an absent text in a field that cannot be absent reads as empty
            out.clear();
            return true;
        }
        return j.GetString(out, error);
    } else if constexpr (IsOptional<T>::value) {
        if (j.IsNull()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!ReadValue(j, v, error))
            return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        if (j.IsNull())
            return true;
        if (!j.IsArray()) {
            error = "expected a list, got " + j.Describe();
            return false;
        }
        const std::size_t n = j.Size();
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            typename T::value_type v{};
            std::string inner;
            if (!ReadValue(j.At(i), v, inner)) {
                error = "[" + std::to_string(i) + "]" + JoinPath(inner);
                return false;
            }
            out.push_back(std::move(v));
        }
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        out.clear();
        if (j.IsNull())
            return true;
        if (!j.IsObject()) {
            error = "expected an object, got " + j.Describe();
            return false;
        }
        bool ok = true;
        j.ForEachMember([&](const std::string& name, const SaveJsonValue& value) {
            if (!ok)
                return;
            typename T::mapped_type v{};
            std::string inner;
            if (!ReadValue(value, v, inner)) {
                error = "." + name + JoinPath(inner);
                ok = false;
                return;
            }
            out[name] = std::move(v);
        });
        return ok;
    } else if constexpr (HasSaveFields<T>) {
        if (!j.IsObject()) {
            error = "expected an object, got " + j.Describe();
            return false;
        }
        FieldReader fields{j, error};
        out.VisitSaveFields(fields);
        return fields.ok;
    } else {
        static_assert(AlwaysFalse<T>, "this type cannot be a stored field: see ISaveObject.h");
    }
}

} // namespace SaveJsonDetail

namespace SaveJson {

// The JSON text of a record (or of any storable value).
template <class T>
std::string ToJson(const T& value)
{
    SaveJsonWriter w;
    SaveJsonDetail::WriteValue(w, value);
    return w.Take();
}
// The same text, written after what `w` holds.
template <class T>
void WriteJson(SaveJsonWriter& w, const T& value)
{
    SaveJsonDetail::WriteValue(w, value);
}

// Reads `text` into `out`, which keeps its defaults for members the text lacks; members it does
// not know are ignored. On failure returns false with the reason in `error`; `out` may then be
// partly filled.
template <class T>
bool FromJson(std::string_view text, T& out, std::string& error)
{
    SaveJsonDocument doc;
    if (!doc.Parse(text, error))
        return false;
    const bool ok = SaveJsonDetail::ReadValue(doc.Root(), out, error);
    SaveJsonDetail::TrimPath(error);
    return ok;
}

// A new T read from `text`, or nothing (with the reason in `error`).
template <class T>
std::unique_ptr<T> FromJson(std::string_view text, std::string& error)
{
    auto out = std::make_unique<T>();
    if (!FromJson(text, *out, error))
        return nullptr;
    return out;
}

} // namespace SaveJson

} // namespace Kestova
