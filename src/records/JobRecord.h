#pragma once

#include <cstdint>
#include <string>

// One format job as the line keeps it: a line of the day's record file
// (`YYYY-MM-DD.csv` in the record folder, local date of the job's end), CSV
// as RFC 4180, UTF-8, a header line when the file is new. The columns, in
// this order (kRecordHeader):
//
//   start, end      local time with the UTC offset, milliseconds:
//                   2026-12-12T19:30:14.123+01:00; start when the job's
//                   thread began, end when its verdict was shown
//   duration_ms     whole milliseconds from start to end, on a steady clock
//                   (so it may differ by a little from end - start, and a
//                   clock set during the job does not change it)
//   station         the host name
//   fixture         1 or 2
//   com_port        the COM port number the connect request carried
//   scheme          the scheme's name, shown as the tool shows it (UTF-8)
//   verdict         OK or FAIL
//   failed_step     empty on OK; otherwise one of kStepConnect, ... (the
//                   step the job was in when it failed or was abandoned),
//                   or empty on a FAIL that no step caused: a job abandoned
//                   at close after its passes had succeeded
//   system_deleted  files deleted by the system-file pass (deletes the
//                   library answered with success)
//   custom_deleted  files deleted by the custom pass
//   stayed          files the custom pass could not delete
//   ending          completed (the job ran to its own end, OK or FAIL),
//                   stopped during connect (the operator's stop value ended
//                   the connect), abandoned at close (the program ended
//                   while the job ran)
//
// A field is quoted when it holds a comma, a quote, a CR or an LF, with its
// quotes doubled; every line, the header's too, ends with CRLF. A last line
// without its line break was torn by a power cut: readers skip it. The next
// append ends it first (with a closing quote when it stopped inside a quoted
// field), so such a line stays in the file, shorter than the header; readers
// skip any line whose fields do not parse as a record.
inline constexpr const char *kRecordHeader =
    "start,end,duration_ms,station,fixture,com_port,scheme,verdict,failed_step,"
    "system_deleted,custom_deleted,stayed,ending";

inline constexpr const char *kStepConnect = "connect";
inline constexpr const char *kStepSystemSearch = "system-file search";
inline constexpr const char *kStepSystemDelete = "system-file delete";
inline constexpr const char *kStepCustomPass = "custom pass";

inline constexpr const char *kEndingCompleted = "completed";
inline constexpr const char *kEndingStopped = "stopped during connect";
inline constexpr const char *kEndingAbandoned = "abandoned at close";

struct JobRecord
{
    int64_t startMs = 0;    // wall clock, ms since the epoch
    int64_t endMs = 0;      // wall clock, ms since the epoch
    int64_t durationMs = 0; // measured on a steady clock
    std::string station;
    int fixture = 1;        // 1 or 2
    int32_t comPort = 0;
    std::string scheme;     // display form (UTF-8)
    bool ok = false;
    std::string failedStep; // empty when ok
    int64_t systemDeleted = 0;
    int64_t customDeleted = 0;
    int64_t stayed = 0;
    std::string ending = kEndingCompleted;
};
