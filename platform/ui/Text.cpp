/*
 * Keeps the font size at 1 or more by refusing smaller values with an error, and formats the
 * label's description.
 */
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace Platform {

void Text::SetFontSize(int value)
{
    if (value < 1) {
        Debug::LogError(fmt::format("Text.fontSize: {} is not a font size; ignored.", value));
        return;
    }
    size = value;
}

std::string Text::DescribeContent() const { return fmt::format("Text(\"{}\", {})", content, size); }

} // namespace Platform
