// Reads arbitrary bytes as a script: no crash, no hang, no sanitizer report; a script that parses
// holds only commands the player can carry out (bounded numbers, a held pointer released), and an
// error message never carries a control byte to the terminal.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Script.h"

using namespace Kestova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = Script::Parse(text, "fuzz.txt", error);
    if (!script) {
        for (unsigned char c : error)
            if (c < 0x20 || c == 0x7F)
                std::abort();
        return 0;
    }
    bool held = false;
    for (const ScriptCommand& c : script->commands) {
        if (!(c.seconds >= 0.0 && c.seconds <= Script::MaxSeconds))
            std::abort();
        for (float v : {c.from.x, c.from.y, c.to.x, c.to.y})
            if (!std::isfinite(v) || std::fabs(v) > Script::MaxCoordinate)
                std::abort();
        if (c.kind == ScriptCommand::Kind::Down)
            held = true;
        if (c.kind == ScriptCommand::Kind::Up)
            held = false;
    }
    if (held)
        std::abort();
    return 0;
}
