/*
 * Turns stored save times into readable local text and ranks two copies of a save file. A record
 * is filled either from the clock or from an existing file, then compared by count and time. Both
 * the comparison and the text form leave the record unchanged.
 */
#include "persistence/SaveFileMetadata.h"

#include <ctime>

#include "persistence/SaveFile.h"
#include "platform/io/UnixClock.h"

namespace Kestova {

std::string FormatUnixTime(std::int64_t unixSeconds, const char* format)
{
    // Past the calendar's four-digit years (or past what localtime can convert) a date would be
    // garbage: the number is printed as it is.
    constexpr std::int64_t YearTenThousand = 253402300800; // 10000-01-01 00:00 UTC
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    char buf[64];
    // The first bounds still let in times thousands of years before year 1, so the converted year
    // is checked as well. strftime returns 0 when the text does not fit in buf, whose contents are
    // then unusable.
    if (unixSeconds < YearTenThousand && unixSeconds > -YearTenThousand && localtime_r(&t, &local) &&
        local.tm_year + 1900 >= 1 && local.tm_year + 1900 <= 9999 && std::strftime(buf, sizeof buf, format, &local) > 0)
        return buf;
    return std::to_string(unixSeconds) + " (Unix time)";
}

bool SaveFileMetadata::IsNewerThan(const SaveFileMetadata& other) const
{
    // Count 12 saved at time 100 beats count 11 saved at time 200.
    if (saveCount == other.saveCount)
        return timestampUnix > other.timestampUnix;
    return saveCount > other.saveCount;
}

bool SaveFileMetadata::IsNewerThan(const std::optional<SaveFileMetadata>& other) const
{
    return !other || IsNewerThan(*other);
}

SaveFileMetadata SaveFileMetadata::CreateCurrent(std::int32_t nextSaveCount)
{
    return {Platform::UnixClock::Now(), nextSaveCount};
}

SaveFileMetadata SaveFileMetadata::Of(const SaveFile& file) { return {file.LastSavedUnix(), file.SaveCount()}; }

std::string SaveFileMetadata::ToString() const
{
    std::string when = "never";
    if (timestampUnix > 0)
        when = FormatUnixTime(timestampUnix, "%Y-%m-%d %H:%M");
    return "SaveFileMetadata(count=" + std::to_string(saveCount) + ", time=" + when + ")";
}

} // namespace Kestova
