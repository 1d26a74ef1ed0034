#pragma once
#include <string>

namespace Kestova {

// Settings passed to a storage back end. The local-file back end ignores them.
struct SaveWrapperConfig {
    std::string WebGLPrefix = "gameName"; // key prefix of browser-storage back ends
};

} // namespace Kestova
