#pragma once

#include "devlink/DevModeLib.h"

#include <cstdint>

namespace emuhandset {

// The library's result codes. Callers rely only on 0 and on 18; the others
// tell a reader of a trace which refusal it was.
enum DevResult : int32_t {
    DevOk = 0,
    DevBadHandle = 1,     // a device or find handle the library didn't issue
    DevBadArgument = 2,   // a missing pointer, a bad port, a negative timeout
    DevNotConnected = 3,
    DevBusy = 4,          // the handle is already connecting or connected
    DevStopped = 5,       // the stop flag held the stop value
    DevTimedOut = 6,
    DevOutside = 7,       // the path would leave the handset's folder
    DevNotFound = 8,
    DevNoMore = 9,        // DevFindNext past the last entry
    DevDrillFault = 10,   // a failure asked for by the handset's drill file
    DevIoError = 11,
    DevNoSearch = 12,     // a delete before any search on this connection
    DevBadDrillFile = 13,
    DevNoFile = DEV_FIND_NO_FILE,
};

} // namespace emuhandset
