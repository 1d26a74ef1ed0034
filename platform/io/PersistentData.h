#pragma once
// The persistent data directory: where saves, preferences and logs live. Chosen once:
// the --data-dir flag, else $XDG_DATA_HOME/kestova, else $HOME/.local/share/kestova.
// Created on first use.
#include <string>
#include <string_view>

namespace Platform {

class PersistentData {
public:
    // The directory, made absolute and created if missing. Empty only when no home directory
    // can be found at all (with an engine-log error).
    static std::string Path();
    // Uses `dir` from now on (the --data-dir flag); an empty `dir` goes back to the environment.
    static void SetPath(std::string_view dir);
    // The full path of `name` in the directory. A name that is not a plain file name (empty,
    // ".", "..", or containing "/", "\" or a NUL) would reach outside it: engine-log error and
    // an empty result.
    static std::string File(std::string_view name);

    // The resolution rule, apart from the process environment (tests). A relative or empty
    // XDG_DATA_HOME is ignored, as the XDG rules say. Returns empty when all three are empty.
    static std::string Resolve(std::string_view explicitDir, std::string_view xdgDataHome, std::string_view home);
};

} // namespace Platform
