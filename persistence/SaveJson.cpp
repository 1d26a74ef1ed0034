/*
 * Builds JSON text piece by piece and reads parsed JSON back through typed getters. The writer
 * appends to one string and keeps a stack of flags, one per open object or list, from which every
 * value learns whether a comma is due. Callers must pair each Begin with its End and follow each
 * Key with one value. On the reading side the document owns the parsed tree, and the values handed
 * out are plain pointers into it, whose getters refuse a misfit by returning false with a reason.
 */
#include "persistence/SaveJson.h"

#include "platform/io/StrictJson.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Kestova {

// --- writer ---------------------------------------------------------------------------------

void SaveJsonWriter::BeforeValue()
{
    // A key has already placed the comma for its member, so the value after it adds none. For
    // {"a":1,"b":2}, Key("a") finds the flag true and clears it, 1 returns here, and Key("b")
    // finds it false and writes the comma.
    if (afterKey) {
        afterKey = false;
        return;
    }
    // Outside any container there is no flag, so a top-level value gets no separator.
    if (!first.empty()) {
        if (!first.back())
            text.push_back(',');
        first.back() = false;
    }
}

void SaveJsonWriter::BeginObject()
{
    BeforeValue();
    text.push_back('{');
    first.push_back(true);
}

void SaveJsonWriter::EndObject()
{
    text.push_back('}');
    // The parent's flag was cleared when this object began, so the next sibling gets its comma. An
    // End without a Begin would pop an empty vector, which is undefined.
    first.pop_back();
}

void SaveJsonWriter::BeginArray()
{
    BeforeValue();
    text.push_back('[');
    first.push_back(true);
}

void SaveJsonWriter::EndArray()
{
    text.push_back(']');
    first.pop_back();
}

void SaveJsonWriter::Key(std::string_view name)
{
    BeforeValue();
    AppendQuoted(text, name);
    text.push_back(':');
    afterKey = true;
}

void SaveJsonWriter::Null()
{
    BeforeValue();
    text += "null";
}

void SaveJsonWriter::Bool(bool value)
{
    BeforeValue();
    text += value ? "true" : "false";
}

void SaveJsonWriter::Int(std::int64_t value)
{
    BeforeValue();
    // The longest results, -9223372036854775808 and 18446744073709551615 in UInt, take 20
    // characters, so to_chars cannot run out of room and its error code is not checked.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    text.append(buf, r.ptr);
}

void SaveJsonWriter::UInt(std::uint64_t value)
{
    BeforeValue();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    text.append(buf, r.ptr);
}

namespace {

// Plain notation for everyday magnitudes, the shortest exponent form for the rest; either way
// the shortest digits that read back as the same value, and a whole value keeps ".0".
template <class F>
void AppendFloating(std::string& text, F value)
{
    if (std::isnan(value)) {
        text += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        text += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buf[400];
    const F magnitude = std::fabs(value);
    // Zero is named separately because it lies below the 1e-5 bound. 1500000 comes out in fixed
    // form, while 1e20 becomes 1e+20.
    const bool plain = magnitude == 0 || (magnitude >= F(1e-5) && magnitude < F(1e15));
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
    text += digits;
    // An exponent already marks the number as floating, so 1e+20 stays as it is while 3 becomes
    // 3.0.
    if (digits.find_first_of(".eE") == std::string_view::npos)
        text += ".0";
}

} // namespace

void SaveJsonWriter::Float(float value)
{
    BeforeValue();
    // Passed on as float, not widened: 0.1f prints as 0.1, where the same value as a double would
    // need 0.10000000149011612.
    AppendFloating(text, value);
}

void SaveJsonWriter::Double(double value)
{
    BeforeValue();
    AppendFloating(text, value);
}

void SaveJsonWriter::String(std::string_view value)
{
    BeforeValue();
    AppendQuoted(text, value);
}

void SaveJsonWriter::AppendQuoted(std::string& out, std::string_view s)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    // Unsigned bytes, since with a signed char those from 0x80 up would be negative and pass the
    // ASCII test.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
            ++p;
            continue;
        }
        // One UTF-8 sequence: its length, and the range its second byte must lie in (this rules
        // out overlong forms, surrogates and code points past U+10FFFF).
        int length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) { length = 3; lo = 0xA0; }
        else if (c == 0xED) { length = 3; hi = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) { length = 4; lo = 0x90; }
        else if (c == 0xF4) { length = 4; hi = 0x8F; }
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        // The length test must come before p[1] is read, or a sequence cut off at the end of the
        // text would be read past its end.
        bool valid = length > 0 && end - p >= length && p[1] >= lo && p[1] <= hi;
        for (int i = 2; valid && i < length; ++i)
            valid = p[i] >= 0x80 && p[i] <= 0xBF;
        if (!valid) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            // Skips one byte, not the whole expected length, so valid characters after a bad lead
            // byte survive: C3 41 gives U+FFFD and then A.
            ++p;
            continue;
        }
        if (length == 2 && c == 0xC2 && p[1] == 0x85)
            out += "\\u0085";
        else if (length == 3 && c == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9))
            out += p[2] == 0xA8 ? "\\u2028" : "\\u2029";
        else
            out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        p += length;
    }
    out.push_back('"');
}

// --- reading --------------------------------------------------------------------------------

using nlohmann::json;

bool SaveJsonValue::IsNull() const { return node->is_null(); }
bool SaveJsonValue::IsObject() const { return node->is_object(); }
bool SaveJsonValue::IsArray() const { return node->is_array(); }
bool SaveJsonValue::IsString() const { return node->is_string(); }
// The library reports size 1 for a number or a text; here those count as 0.
std::size_t SaveJsonValue::Size() const { return node->is_array() || node->is_object() ? node->size() : 0; }
// The library does not check this index: the value must be a list and index below Size().
SaveJsonValue SaveJsonValue::At(std::size_t index) const { return SaveJsonValue(&(*node)[index]); }

std::optional<SaveJsonValue> SaveJsonValue::Member(std::string_view name) const
{
    if (!node->is_object())
        return std::nullopt;
    auto it = node->find(name);
    if (it == node->end())
        return std::nullopt;
    return SaveJsonValue(&*it);
}

void SaveJsonValue::ForEachMember(const std::function<void(const std::string&, const SaveJsonValue&)>& f) const
{
    if (!node->is_object())
        return;
    for (auto it = node->begin(); it != node->end(); ++it)
        f(it.key(), SaveJsonValue(&*it));
}

std::string SaveJsonValue::Describe() const
{
    switch (node->type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a text";
    default: return node->dump();
    }
}

bool SaveJsonValue::GetBool(bool& out, std::string& error) const
{
    if (!node->is_boolean()) {
        error = "expected true or false, got " + Describe();
        return false;
    }
    out = node->get<bool>();
    return true;
}

bool SaveJsonValue::GetInteger(std::int64_t& out, std::int64_t min, std::int64_t max, std::string& error) const
{
    bool fits = false;
    // Must be tested before is_number_integer, which is also true for unsigned numbers: one past
    // the int64 range would turn negative there. Only max is compared, which relies on min being 0
    // or less and max not negative.
    if (node->is_number_unsigned()) {
        const auto u = node->get<std::uint64_t>();
        fits = u <= static_cast<std::uint64_t>(max);
        out = static_cast<std::int64_t>(u);
    } else if (node->is_number_integer()) {
        // Assigned before the range check, so out means nothing when the result is false.
        out = node->get<std::int64_t>();
        fits = out >= min && out <= max;
    } else if (node->is_number_float()) {
        // The bounds are tested before the cast, because converting a double outside the int64
        // range is undefined. 5.0 reads as 5, 5.5 fails the trunc test and 1e19 fails the upper
        // bound.
        const double d = node->get<double>();
        // Exact bounds: 2^63 is the first double past the int64 range.
        fits = std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(min) && d < 9223372036854775808.0 &&
               static_cast<std::int64_t>(d) <= max;
        if (fits)
            out = static_cast<std::int64_t>(d);
    }
    if (!fits)
        error = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + Describe();
    return fits;
}

bool SaveJsonValue::GetUnsigned(std::uint64_t& out, std::string& error) const
{
    if (node->is_number_unsigned()) {
        out = node->get<std::uint64_t>();
        return true;
    }
    // Negative integers and floats end up here: 7.0 reads as 7, -1 is refused, and a float of 2^63
    // or more is refused although a plain integer of that size is accepted above.
    std::int64_t i = 0;
    if (!GetInteger(i, 0, std::numeric_limits<std::int64_t>::max(), error))
        return false;
    out = static_cast<std::uint64_t>(i);
    return true;
}

bool SaveJsonValue::GetNumber(double& out, std::string& error) const
{
    if (node->is_number()) {
        out = node->get<double>();
        if (std::isfinite(out))
            return true;
    } else if (node->is_string()) {
        const auto& s = node->get_ref<const std::string&>();
        // These spellings match what AppendFloating writes, and the comparison is exact, so "nan"
        // is refused.
        if (s == "NaN") { out = std::numeric_limits<double>::quiet_NaN(); return true; }
        if (s == "Infinity") { out = std::numeric_limits<double>::infinity(); return true; }
        if (s == "-Infinity") { out = -std::numeric_limits<double>::infinity(); return true; }
    }
    error = "expected a number, got " + Describe();
    return false;
}

bool SaveJsonValue::GetString(std::string& out, std::string& error) const
{
    if (!node->is_string()) {
        error = "expected a text, got " + Describe();
        return false;
    }
    out = node->get_ref<const std::string&>();
    return true;
}

SaveJsonDocument::SaveJsonDocument() : root(std::make_unique<json>()) {}
// Defined here because unique_ptr needs the complete json type to delete it, and the header only
// has a forward declaration.
SaveJsonDocument::~SaveJsonDocument() = default;
// Moving leaves the source without a root. Parse dereferences it, so a moved-from document can
// only be assigned to or destroyed.
SaveJsonDocument::SaveJsonDocument(SaveJsonDocument&&) noexcept = default;
SaveJsonDocument& SaveJsonDocument::operator=(SaveJsonDocument&&) noexcept = default;

// A failed parse leaves a null root, not the previous tree. Either outcome replaces the tree in
// place, so values taken from an earlier Root() must not be used afterwards.
bool SaveJsonDocument::Parse(std::string_view text, std::string& error)
{
    // A repeated member is refused: the plain parse would keep the last one and drop the first,
    // and a file that reads as less than it holds must count as damaged, not be rewritten.
    if (auto parsed = Platform::ParseJsonStrict(text, error)) {
        *root = std::move(*parsed);
        return true;
    }
    *root = json();
    return false;
}

// The tree sits on the heap, so this pointer stays good when the document is moved, as long as the
// new owner lives.
SaveJsonValue SaveJsonDocument::Root() const { return SaveJsonValue(root.get()); }

} // namespace Kestova
