#include "platform/io/StrictJson.h"

#include <unordered_set>
#include <vector>

namespace Platform {

namespace {

using json = nlohmann::json;

struct DuplicateMember {
    std::string path;
};

// One open object or array of the parse, for the path in messages and the names seen so far.
struct Frame {
    bool isObject = false;
    std::size_t index = 0;               // arrays: the element being read
    std::string key;                     // objects: the member being read
    std::unordered_set<std::string> keys; // objects: every member name seen
};

std::string PathOf(const std::vector<Frame>& frames)
{
    std::string path;
    for (const Frame& f : frames) {
        if (f.isObject) {
            if (!path.empty())
                path += '.';
            path += f.key;
        } else {
            path += '[' + std::to_string(f.index) + ']';
        }
    }
    return path;
}

// Drops the library's "[json.exception.parse_error.101] " prefix; the rest says where.
std::string ParserReason(std::string_view what)
{
    if (what.starts_with("[json.exception.")) {
        auto close = what.find("] ");
        if (close != std::string_view::npos)
            what.remove_prefix(close + 2);
    }
    return std::string(what);
}

} // namespace

std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, JsonFailure& failure)
{
    failure = {};
    std::vector<Frame> frames;
    // A finished value moves its array on to the next element.
    auto valueDone = [&frames] {
        if (!frames.empty() && !frames.back().isObject)
            ++frames.back().index;
    };
    json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            frames.push_back(Frame{event == json::parse_event_t::object_start, 0, {}, {}});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!frames.empty())
                frames.pop_back();
            valueDone();
            break;
        case json::parse_event_t::key:
            if (!frames.empty()) {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    throw DuplicateMember{PathOf(frames)};
            }
            break;
        case json::parse_event_t::value:
            valueDone();
            break;
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), check);
    } catch (const DuplicateMember& d) {
        failure.kind = JsonFailure::Kind::DuplicateMember;
        failure.path = d.path;
        failure.reason = "duplicate member \"" + d.path + "\"";
    } catch (const json::parse_error& e) {
        failure.kind = JsonFailure::Kind::Syntax;
        failure.byte = e.byte;
        failure.reason = ParserReason(e.what());
    } catch (const json::out_of_range& e) {
        // A number past the range of a double, while reading the member it belongs to.
        failure.kind = JsonFailure::Kind::NumberOutOfRange;
        failure.path = PathOf(frames);
        failure.reason = ParserReason(e.what());
    } catch (const json::exception& e) {
        failure.kind = JsonFailure::Kind::Syntax;
        failure.reason = ParserReason(e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseJsonStrict(std::string_view text, std::string& error, std::string* duplicatePath)
{
    JsonFailure failure;
    auto parsed = ParseJsonStrict(text, failure);
    error = failure.reason;
    if (duplicatePath)
        *duplicatePath = failure.kind == JsonFailure::Kind::DuplicateMember ? failure.path : std::string();
    return parsed;
}

} // namespace Platform
