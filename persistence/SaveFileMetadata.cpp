/*
 * Decides which of two save file copies is newer, and builds the count and time pair it compares,
 * from the clock or from a file.
 */
#include "persistence/SaveFileMetadata.h"

#include <ctime>

#include "persistence/SaveFile.h"
#include "platform/io/UnixClock.h"

namespace Kestova {

bool SaveFileMetadata::IsNewerThan(const SaveFileMetadata& other) const
{
    // Count 5 beats count 4 even with an older timestamp; two counts of 5 are decided by the
    // timestamps.
    if (saveCount == other.saveCount)
        return timestampUnix > other.timestampUnix;
    return saveCount > other.saveCount;
}

bool SaveFileMetadata::IsNewerThan(const std::optional<SaveFileMetadata>& other) const
{
    // The short circuit keeps an empty optional from being dereferenced.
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
    if (timestampUnix > 0) {
        const std::time_t t = static_cast<std::time_t>(timestampUnix);
        std::tm local{};
        localtime_r(&t, &local);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
        when = buf;
    }
    return "SaveFileMetadata(count=" + std::to_string(saveCount) + ", time=" + when + ")";
}

} // namespace Kestova
