#pragma once

#include "records/JobRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

// How a record looks in the day's file (see JobRecord.h for the columns).

// `ms` (wall clock, ms since the epoch) as the station's local time with its
// UTC offset: 2026-12-12T19:30:14.123+01:00.
std::string localTimeText(int64_t ms);

// The day file a job that ended at `endMs` belongs to: "YYYY-MM-DD.csv" of
// the local date.
std::string dayFileName(int64_t endMs);

// One field of a line: as it is, or in quotes with its quotes doubled when it
// holds a comma, a quote, a CR or an LF.
std::string csvField(std::string_view text);

// The header line and a record's line, each ended with CRLF.
std::string headerLine();
std::string recordLine(const JobRecord &record);
