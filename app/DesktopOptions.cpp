/*
 * Parses a typed window size and stores it once it has passed every check, so a refused text
 * leaves the old size in place.
 */
#include "app/DesktopOptions.h"

#include <cstdio>

#include <fmt/format.h>

namespace Kestova {

std::string DesktopOptions::ParseWindowSize(const std::string& text)
{
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion catches trailing text: "540x960" gives 3, "540x960p" gives 4.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return fmt::format("--window: expected WxH in pixels (540x960), got \"{}\"", text);
    if (w < 64 || h < 64 || w > 16384 || h > 16384)
        return fmt::format("--window: sides must be 64 to 16384 px, got {}x{}", w, h);
    width = w;
    height = h;
    return {};
}

} // namespace Kestova
