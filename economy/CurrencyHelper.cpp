#include "economy/CurrencyHelper.h"

#include <cmath>
#include <cstdio>

namespace Kestova {

namespace {

std::string Fixed(float value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

} // namespace

std::string CurrencyHelper::Format(std::int32_t value)
{
    // Small and negative amounts are shown whole. (Going through a float here would round
    // amounts below -16,777,216.)
    if (value < 1000)
        return std::to_string(value);

    // The division runs in single precision on purpose: 9,999 becomes 9.999 and shows as 10K.
    float a = static_cast<float>(value);
    int k = 0;
    do {
        a = a / 1000.0f;
        ++k;
    } while (a >= 1000.0f);
    const std::string suffix = k >= 0 && k < static_cast<int>(DIGITS.size()) ? DIGITS[static_cast<std::size_t>(k)] : "";

    std::string text;
    if (a >= 100.0f) {
        text = Fixed(std::floor(a), 0);
    } else if (a >= 10.0f) {
        text = Fixed(a, 1);
        if (text.back() == '0')
            text.resize(text.size() - 2);
    } else {
        text = Fixed(a, 2);
        if (text.back() == '0') {
            text.pop_back();
            if (text.back() == '0')
                text.resize(text.size() - 2);
        }
    }
    return text + suffix;
}

} // namespace Kestova
