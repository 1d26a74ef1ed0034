#pragma once
// What two copies of a save file are compared by: how many counted saves each has had, and, on
// a tie, which was saved later.
#include <cstdint>
#include <optional>
#include <string>

namespace Kestova {

class SaveFile;

// Local date and time of a Unix time in strftime's `format`; a time outside the years 1 to 9999
// prints as its number ("99999999999999 (Unix time)").
std::string FormatUnixTime(std::int64_t unixSeconds, const char* format);

struct SaveFileMetadata {
    std::int64_t timestampUnix = 0; // s since 1970-01-01 UTC
    std::int32_t saveCount = 0;

    SaveFileMetadata() = default;
    SaveFileMetadata(std::int64_t timestamp, std::int32_t count) : timestampUnix(timestamp), saveCount(count) {}

    // The save count decides; the timestamp only breaks a tie. Equal records are not newer.
    bool IsNewerThan(const SaveFileMetadata& other) const;
    // Any record is newer than an absent one.
    bool IsNewerThan(const std::optional<SaveFileMetadata>& other) const;

    // Now (UnixClock) with the given count.
    static SaveFileMetadata CreateCurrent(std::int32_t nextSaveCount);
    // The file's lastSavedUnix and saveCount.
    static SaveFileMetadata Of(const SaveFile& file);

    // "SaveFileMetadata(count=12, time=2024-06-15 14:03)" (local time; "never" for 0 or less).
    std::string ToString() const;

    bool operator==(const SaveFileMetadata&) const = default;
};

} // namespace Kestova
