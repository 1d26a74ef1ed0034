#pragma once
// A text label. Layout of the glyphs is the backend's; the model keeps what to show and how.
#include <string>

#include "platform/ui/Graphic.h"

namespace Platform {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
public:
    Text() = default;

    const std::string& text() const { return content; }
    void SetText(std::string value) { content = std::move(value); }
    // Points; at least 1.
    int fontSize() const { return size; }
    void SetFontSize(int value);
    TextAnchor alignment() const { return anchor; }
    void SetAlignment(TextAnchor value) { anchor = value; }

    std::string DescribeContent() const override;

private:
    std::string content;
    int size = 14; // pt
    TextAnchor anchor = TextAnchor::UpperLeft;
};

} // namespace Platform
