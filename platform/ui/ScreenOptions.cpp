/*
 * Turns the text of the two screen options into numbers and hands them to Screen. Each parser
 * splits its text, converts every part and stores the result only after all checks pass. Validate
 * compares the safe area with the screen size, so it belongs after both parsers and before Apply
 * or ApplyToWindow, neither of which checks that again.
 */
#include "platform/ui/ScreenOptions.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Screen.h"

namespace Platform {

namespace {

// Empty parts are kept, so "1,,2" gives three parts and empty text gives one empty part; the
// callers' count checks rely on this. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// The whole part must be consumed: "12px" stops at the p and fails, as do a leading space or plus
// sign.
bool ToInt(std::string_view s, int& out)
{
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToFloat(std::string_view s, float& out)
{
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

} // namespace

std::string ScreenOptions::ParseSize(std::string_view text)
{
    const auto parts = Split(text, 'x');
    int w = 0, h = 0;
    if (parts.size() != 2 || !ToInt(parts[0], w) || !ToInt(parts[1], h))
        return fmt::format("--screen: \"{}\" is not WIDTHxHEIGHT in whole pixels (e.g. 1080x1920)", text);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return fmt::format("--screen: {}x{} is out of range; each side must be 1 to {} pixels", w, h, kMaxSide);
    width = w;
    height = h;
    return {};
}

std::string ScreenOptions::ParseSafeArea(std::string_view text)
{
    const auto parts = Split(text, ',');
    float v[4] = {};
    bool ok = parts.size() == 4;
    // Testing ok first keeps parts[i] in bounds when the count is wrong and stops at the first bad
    // number.
    for (std::size_t i = 0; ok && i < 4; ++i)
        ok = ToFloat(parts[i], v[i]);
    if (!ok)
        return fmt::format("--safe-area: \"{}\" is not X,Y,WIDTH,HEIGHT in pixels (e.g. 0,0,1080,1800)", text);
    if (v[0] < 0.0f || v[1] < 0.0f || v[2] <= 0.0f || v[3] <= 0.0f)
        return fmt::format("--safe-area: \"{}\" needs X and Y of 0 or more and a positive width and height", text);
    hasSafeArea = true;
    safeArea = {v[0], v[1], v[2], v[3]};
    return {};
}

std::string ScreenOptions::Validate() const
{
    if (!hasSafeArea)
        return {};
    // Touching the edge is allowed: 0,0,1080,1800 fits 1080x1920.
    if (safeArea.x + safeArea.width > static_cast<float>(width) || safeArea.y + safeArea.height > static_cast<float>(height))
        return fmt::format("--safe-area: {:g},{:g},{:g},{:g} reaches outside the {}x{} screen", safeArea.x, safeArea.y,
                           safeArea.width, safeArea.height, width, height);
    return {};
}

void ScreenOptions::Apply() const
{
    Screen::SetResolution(width, height);
    if (hasSafeArea)
        Screen::SetSafeArea(safeArea);
}

void ScreenOptions::ApplyToWindow(int windowWidth, int windowHeight) const
{
    Screen::SetResolution(windowWidth, windowHeight);
    // The sizes are divisors below, so a zero side leaves just the window size applied.
    if (!hasSafeArea || width <= 0 || height <= 0)
        return;
    // For a 1080x1920 screen in a 540x960 window both factors are 0.5, so a safe area 1800 high
    // becomes 900.
    const float sx = static_cast<float>(windowWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(windowHeight) / static_cast<float>(height);
    Screen::SetSafeArea(Rect{safeArea.x * sx, safeArea.y * sy, safeArea.width * sx, safeArea.height * sy});
}

} // namespace Platform
