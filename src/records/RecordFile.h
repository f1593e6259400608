#pragma once

#include "records/JobRecord.h"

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

// Appends `record` to its day file in `folder` (an absolute path) and flushes
// it to disk before it returns. The folder itself is made when it is missing,
// but never its parents: a folder on a share that is not mounted must not
// quietly become a local one. A file that is new, or empty, gets the header
// line first. The whole line goes in one write, so the records of the two
// fixtures, or of two programs on one folder, never mix inside a line; a last
// line torn by a power cut is ended first, so the new record starts a line of
// its own. On failure nothing is left behind: no folder, no file, no partial
// line.
std::optional<RecordFailure> appendRecord(const std::string &folder, const JobRecord &record);

// What would keep records from reaching `folder` (an absolute path), without
// making or writing anything: nothing when the folder can be written, or it is
// missing and can be made. The same rules as appendRecord, root included.
std::optional<RecordFailure> recordFolderProblem(const std::string &folder);

// The station column: the host name.
std::string stationName();
