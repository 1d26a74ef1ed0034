#pragma once
// JSON readers for files we did not write ourselves (saves read back, content, cloud answers).
// nlohmann-json keeps the last of two members with the same name and drops the first without a
// word; a save or a content file with a repeated member is damaged or mistaken, never a choice,
// so this parse refuses it and names the member.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// Parses strict JSON (UTF-8, one value). On failure returns nothing and sets `error` to one
// line: the parser's reason with its position, or for a repeated member
// `duplicate member "levels[2].moneyPerDistance"`. `duplicatePath`, when given, receives the
// bare path of the repeated member ("levels[2].moneyPerDistance"; empty for other failures).
std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, std::string& error,
                                              std::string* duplicatePath = nullptr);

// Why a strict parse failed, for readers that word their own messages (the content files).
struct JsonFailure {
    enum class Kind { None, Syntax, DuplicateMember, NumberOutOfRange };
    Kind kind = Kind::None;
    std::string path;     // the member being read ("levels[2].moneyPerDistance"; may be empty)
    std::size_t byte = 0; // Syntax: the parser's byte position
    std::string reason;   // the one-line reason ParseJsonStrict gives
};
std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, JsonFailure& failure);

} // namespace Platform
