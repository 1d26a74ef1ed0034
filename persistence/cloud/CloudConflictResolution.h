#pragma once

namespace Kestova {

// How a start-up download was settled against the local copy.
enum class CloudConflictResolution {
    NoConflict = 0,      // no usable cloud copy (or no local history): local stays, upload it
    LocalPreferred = 1,  // local is at least as new as the cloud copy
    CloudPreferred = 2,  // the cloud copy is newer and replaces the local file
    LocalUnchanged = 3,  // no cloud configured: nothing was compared
    CloudNew = 4,        // reserved; never produced
    SyncFailed = 5,      // the cloud copy was newer but could not be read
};

} // namespace Kestova
