/*
 * Turns the text of an input script into a checked list of commands, or into one error message
 * naming the file and line. Script::Load reads the file and hands its text to Script::Parse, which
 * goes line by line: it cuts comments, splits off the command word and checks the arguments for
 * that word. The state carried between lines is the line of the `down` still held, so unpaired or
 * overlapping pointer commands are refused before anything is played. The helpers pass views into
 * the source text, and names are copied into strings before they are stored. Every error leaves
 * through EscapeControls.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "content/RegularFile.h"

namespace Kestova {

namespace {

using Kind = ScriptCommand::Kind;

// '\r' counts as blank, so a file with CRLF line ends parses like one with LF: Parse cuts at '\n'
// and the '\r' left behind is dropped here.
std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A run of blanks is one separator, so " 10  20 " gives "10" and "20". The tokens are views into
// `s`; wait-page relies on that to find where its last word begins.
std::vector<std::string_view> Split(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        // False only when trailing blanks used up the text; without the test they would add an
        // empty token.
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole token must be a number: from_chars stops at the 'x' of "1.5x", so `ptr` falls short of
// `end` and the token is refused.
std::optional<double> Number(std::string_view token)
{
    double value = 0.0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    // from_chars accepts "inf" and "nan". They must stop here, because a NaN compares false with
    // every limit and would pass the range checks in Parse.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A name: the rest of the line, or a "quoted" name followed by more tokens.
struct NameAndRest {
    std::string name;
    std::vector<std::string_view> rest;
};

// Unquoted, the name takes all the text with its inner blanks and `rest` stays empty. Quoted, "Run
// Result" 5 gives the name Run Result and the rest {"5"}. `problem` leaves out the command word,
// which the caller puts in front.
std::optional<NameAndRest> SplitName(std::string_view args, std::string& problem)
{
    NameAndRest out;
    args = Trim(args);
    if (args.empty()) {
        problem = "expects a name";
        return std::nullopt;
    }
    if (args.front() == '"') {
        const auto close = args.find('"', 1);
        if (close == std::string_view::npos) {
            problem = "the quoted name is not closed";
            return std::nullopt;
        }
        // The name starts at index 1, so its length is close - 1: for "ab" the closing quote is at
        // 3 and two characters are taken.
        out.name = std::string(args.substr(1, close - 1));
        out.rest = Split(args.substr(close + 1));
    } else {
        out.name = std::string(args);
    }
    // Catches "" and quoted blanks; unquoted text is already known not to be empty.
    if (Trim(out.name).empty()) {
        problem = "expects a name";
        return std::nullopt;
    }
    return out;
}

// Length of the UTF-8 sequence at `i`, 0 when it is not well formed (overlong, surrogate, past
// U+10FFFF, cut short); `code` gets its code point.
std::size_t Utf8Sequence(std::string_view s, std::size_t i, char32_t& code)
{
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and match none of
    // the ranges below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms. From
    // 0xF5 up the code point would pass U+10FFFF. All of these return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        // `min` is the smallest code point that needs this length; a smaller result means an
        // overlong form.
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 AF decodes to 0x2F, below 0x800, ED A0 80
    // to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

// Each branch moves `i` on by at least one byte, so the loop ends on any input. Newlines and tabs
// are escaped too, which keeps a message on one line. A backslash is copied as it is, so the
// result is for reading and cannot be reliably turned back.
std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            char32_t code = 0;
            const std::size_t length = Utf8Sequence(text, i, code);
            if (length == 0) {
                // Only this byte is escaped and decoding starts again at the next one, so a bad
                // byte does not swallow good text: C3 28 becomes \xC3 followed by "(".
                out += fmt::format("\\x{:02X}", c);
                ++i;
            } else if (code < 0xA0) {
                out += fmt::format("\\u{:04X}", static_cast<unsigned>(code)); // C1 controls: CSI and its kin
                i += length;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }
    return out;
}

// The switch has no default, so a compiler that checks enum switches can point out a Kind added
// without a name.
std::string_view ScriptCommandName(Kind kind)
{
    switch (kind) {
    case Kind::Tap: return "tap";
    case Kind::Drag: return "drag";
    case Kind::Down: return "down";
    case Kind::Move: return "move";
    case Kind::Up: return "up";
    case Kind::Press: return "press";
    case Kind::Wait: return "wait";
    case Kind::WaitPage: return "wait-page";
    }
    return "?";
}

// Stops at the first bad line and returns no partial script. In a script that is returned,
// positions and durations are within their limits and each `down` has its `up`, which ScriptPlayer
// relies on.
std::optional<Script> Script::Parse(std::string_view source, const std::string& fileName, std::string& error)
{
    Script script;
    script.fileName = fileName;
    int lineNumber = 0;
    int heldSince = 0; // line of the `down` whose pointer is still held; 0 = none
    // Editors on some systems put a byte-order mark in front of UTF-8 text.
    std::size_t pos = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // `<=` lets a last line without a newline, or an empty source, go through the loop once. Only
    // size + 1, set below when no newline is left, ends it. Text ending in a newline yields one
    // more empty line, which is skipped.
    while (pos <= source.size()) {
        const auto newline = source.find('\n', pos);
        std::string_view line = source.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? source.size() + 1 : newline + 1;
        ++lineNumber;
        // The comment is cut before quotes are looked at, so a '#' ends the line inside a quoted
        // name too.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty())
            continue;

        auto fail = [&](const std::string& message) {
            error = EscapeControls(fmt::format("{}:{}: {}", fileName, lineNumber, message));
            return std::nullopt;
        };
        const auto space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view args = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        // Used by the commands that take numbers and by `up`. press and wait-page read `args`
        // instead, since their names may hold blanks.
        const std::vector<std::string_view> tokens = Split(args);

        ScriptCommand command;
        command.line = lineNumber;
        // Reads tokens[first..] as numbers into `out`; false with a message on a bad one.
        auto numbers = [&](std::size_t min, std::size_t max, std::vector<double>& out, std::string& problem) {
            // The count is checked first, so after a success the caller may index `n` up to min -
            // 1 without a test of its own.
            if (tokens.size() < min || tokens.size() > max) {
                problem = min == max ? fmt::format("{} expects {} numbers, got {}", word, min, tokens.size())
                                     : fmt::format("{} expects {} to {} numbers, got {}", word, min, max, tokens.size());
                return false;
            }
            for (std::string_view t : tokens) {
                const auto value = Number(t);
                if (!value) {
                    problem = fmt::format("{}: \"{}\" is not a number", word, t);
                    return false;
                }
                out.push_back(*value);
            }
            return true;
        };
        // Bounded, so a typo cannot hang the session or overflow a frame count.
        auto seconds = [&](double value, std::string& problem) {
            // Zero passes: a zero move still takes one step, and a zero wait ends without a frame.
            if (value < 0.0) {
                problem = fmt::format("{}: a duration cannot be negative, got {}", word, value);
                return false;
            }
            if (value > MaxSeconds) {
                problem = fmt::format("{}: a duration cannot be more than {} s, got {}", word, MaxSeconds, value);
                return false;
            }
            return true;
        };
        // The first `count` numbers are screen positions; they must stay within float range.
        auto positions = [&](const std::vector<double>& values, std::size_t count, std::string& problem) {
            // `count` keeps a trailing duration out of the check: in drag 0 0 10 10 2 the first
            // four values are positions. Negative positions are allowed down to -MaxCoordinate.
            for (std::size_t i = 0; i < count && i < values.size(); ++i)
                if (std::abs(values[i]) > MaxCoordinate) {
                    problem = fmt::format("{}: a position cannot be more than {} px off the origin, got {}", word, MaxCoordinate, values[i]);
                    return false;
                }
            return true;
        };
        std::vector<double> n;
        std::string problem;

        if (word == "tap" || word == "down") {
            // The order matters: `positions` and the indexing below need the values that `numbers`
            // has read.
            if (!numbers(2, 2, n, problem) || !positions(n, 2, problem))
                return fail(problem);
            command.kind = word == "tap" ? Kind::Tap : Kind::Down;
            command.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
            if (command.kind == Kind::Down) {
                if (heldSince)
                    return fail(fmt::format("down: the pointer pressed at line {} is still down (use up first)", heldSince));
                // Line numbers start at 1, so a held pointer can never look like the 0 that means
                // none.
                heldSince = lineNumber;
            } else if (heldSince) {
                return fail(fmt::format("tap: the pointer pressed at line {} is still down (use up first)", heldSince));
            }
        } else if (word == "drag") {
            // The fifth number is optional: drag 10 20 300 20 takes DefaultDragSeconds, 0.3 s.
            if (!numbers(4, 5, n, problem) || !positions(n, 4, problem) || (n.size() == 5 && !seconds(n[4], problem)))
                return fail(problem);
            if (heldSince)
                return fail(fmt::format("drag: the pointer pressed at line {} is still down (use up first)", heldSince));
            command.kind = Kind::Drag;
            command.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
            command.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
            command.seconds = n.size() == 5 ? n[4] : DefaultDragSeconds;
        } else if (word == "move") {
            if (!numbers(2, 3, n, problem) || !positions(n, 2, problem) || (n.size() == 3 && !seconds(n[2], problem)))
                return fail(problem);
            if (!heldSince)
                return fail("move: no pointer is down (use down first)");
            command.kind = Kind::Move;
            // `from` holds the target here. The start is not stored, because the driver remembers
            // where the held pointer is.
            command.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
            command.seconds = n.size() == 3 ? n[2] : DefaultMoveSeconds;
        } else if (word == "up") {
            if (!tokens.empty())
                return fail("up takes no arguments");
            if (!heldSince)
                return fail("up: no pointer is down");
            // Clears the hold, so a later tap, drag, press or down is accepted again.
            heldSince = 0;
            command.kind = Kind::Up;
        } else if (word == "wait") {
            if (!numbers(1, 1, n, problem) || !seconds(n[0], problem))
                return fail(problem);
            // No check for a held pointer: a wait between down and up is how a script makes a long
            // press. wait-page is allowed there too.
            command.kind = Kind::Wait;
            command.seconds = n[0];
        } else if (word == "press") {
            auto name = SplitName(args, problem);
            if (!name)
                return fail("press " + problem + " (an object path such as \"UI/Start Screen/Safe Area/Tap To Start\")");
            // Only a quoted path can leave a rest; an unquoted one takes the whole line.
            if (!name->rest.empty())
                return fail("press takes one object path");
            // A press is played as a tap at the object's centre, so it would add a second pointer
            // to the held one.
            if (heldSince)
                return fail(fmt::format("press: the pointer pressed at line {} is still down (use up first)", heldSince));
            command.kind = Kind::Press;
            command.text = name->name;
        } else if (word == "wait-page") {
            auto name = SplitName(args, problem);
            if (!name)
                return fail("wait-page " + problem + " (a page object name such as \"Run Result\")");
            command.kind = Kind::WaitPage;
            command.seconds = DefaultWaitPageTimeout;
            command.text = name->name;
            std::vector<std::string_view> rest = name->rest;
            const std::string_view trimmed = Trim(args);
            // front() is valid here, since SplitName has already refused empty arguments.
            if (trimmed.front() != '"') {
                // Unquoted: a trailing number is the time-out, the words before it the name.
                const std::vector<std::string_view> words = Split(trimmed);
                // With a single word the number is the name itself: wait-page 2 waits for a page
                // called "2". A longer name that ends in a number has to be quoted.
                if (words.size() > 1 && Number(words.back())) {
                    // The distance between the two views is the length of the name part: in Run
                    // Result 5 the last word starts at 11, and the 11 characters before it trim to
                    // "Run Result".
                    command.text = std::string(Trim(trimmed.substr(0, static_cast<std::size_t>(words.back().data() - trimmed.data()))));
                    rest = {words.back()};
                }
            }
            if (rest.size() > 1)
                return fail("wait-page takes a page name and an optional time-out");
            if (rest.size() == 1) {
                const auto timeout = Number(rest[0]);
                if (!timeout)
                    return fail(fmt::format("wait-page: \"{}\" is not a number", rest[0]));
                // Unlike the durations above, a time-out of zero is refused.
                if (*timeout <= 0.0 || *timeout > MaxSeconds)
                    return fail(fmt::format("wait-page: the time-out must be more than 0 and at most {} s, got {}", MaxSeconds, *timeout));
                command.seconds = *timeout;
            }
        } else {
            return fail(fmt::format("unknown command \"{}\" (expected tap, drag, down, move, up, press, wait or wait-page)", word));
        }
        script.commands.push_back(std::move(command));
    }
    // Reported at the line of the `down`, not at the end of the file, since that is the line to
    // correct.
    if (heldSince) {
        error = EscapeControls(fmt::format("{}:{}: the pointer pressed here is never released (add up)", fileName, heldSince));
        return std::nullopt;
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error)
{
    std::string problem;
    const auto text = ReadRegularFile(path, MaxFileBytes, problem);
    if (!text) {
        // This matches the opening words of ReadRegularFile's message; if they change there, the
        // addition silently disappears.
        if (problem.starts_with("it is larger"))
            problem += ", the most a script may be";
        error = EscapeControls(fmt::format("{}: cannot read the script file: {}", path, problem));
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

} // namespace Kestova
