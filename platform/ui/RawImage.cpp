#include "platform/ui/RawImage.h"

#include <fmt/format.h>

namespace Platform {

std::string RawImage::DescribeContent() const
{
    return textureName.empty() ? std::string("RawImage(no texture)") : fmt::format("RawImage(\"{}\")", textureName);
}

} // namespace Platform
