#include "platform/render/ShaderGlobals.h"

namespace Platform {

MaterialProperties& ShaderGlobals::Table()
{
    static MaterialProperties table;
    return table;
}

} // namespace Platform
