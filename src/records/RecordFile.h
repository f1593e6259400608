#pragma once

#include "records/JobRecord.h"

#include <chrono>
#include <optional>
#include <string>

// Why a record did not reach its file: the path that failed and the system's
// reason for it.
struct RecordFailure
{
    std::string path;
    std::string reason;

    // The station log's line: "record not written: <path>: <reason>".
    std::string logLine() const { return "record not written: " + path + ": " + reason; }
};

// How long an append waits for the day file's lock (and for the other
// fixture's append) before it gives the record up: a record must never hold
// up the line.
inline constexpr std::chrono::seconds kRecordLockWait{2};

// Appends `record` to its day file in `folder` (an absolute path) and flushes
// it to disk before it returns. The folder itself is made when it is missing,
// but never its parents: a folder on a share that is not mounted must not
// quietly become a local one. A folder that may not be written refuses the
// record even when its day file is there. A file that is new, or empty, gets
// the header line first. The whole line goes in one write, under the file's
// lock, so the records of the two fixtures, or of two programs on one folder,
// never mix inside a line; a lock not had within kRecordLockWait fails the
// append. A last line torn by a power cut is ended first (a quote it left
// open closed), so the new record starts a line of its own. On failure
// nothing is left behind: no folder, no file, no partial line.
std::optional<RecordFailure> appendRecord(const std::string &folder, const JobRecord &record);

// What would keep records from reaching `folder` (an absolute path), without
// making or writing anything: nothing when the folder can be written, or it is
// missing and can be made. The same rules as appendRecord, root included.
std::optional<RecordFailure> recordFolderProblem(const std::string &folder);

// The station column: the host name.
std::string stationName();
