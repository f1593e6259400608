#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The reading side of the record folder: which day files there are, and the
// records of one day file as the yield summary needs them. The columns and
// their form are those of JobRecord.h.

// A record folder or day file that cannot be read, with the reason.
class RecordReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the summary takes from one record, as views into the day file's
// buffer: valid only during the call that hands them over. The scheme and the
// failed step are the fields' bytes with their quotes undone.
struct RecordFields
{
    int fixture = 0;
    int64_t durationMs = 0;
    bool ok = false;
    std::string_view scheme;
    std::string_view failedStep;
};

class RecordSink
{
public:
    virtual ~RecordSink() = default;
    virtual void record(const RecordFields &fields) = 0;
};

// How many of a day file's skipped lines are named by number; the rest are
// only counted.
inline constexpr size_t kSkippedLinesNamed = 10;

struct DayFileCount
{
    int64_t records = 0;
    int64_t skipped = 0;
    std::vector<int64_t> skippedLines; // 1-based, the first kSkippedLinesNamed
};

// Hands each whole record of a day file's contents to `sink` and counts the
// lines that are not one: a last line without its LF (torn), a wrong number
// of fields, a non-number where a number belongs, an unknown verdict or
// ending. The header line (and a UTF-8 byte order mark before it) is passed
// over; so are empty lines. A skipped line costs only itself: reading goes on
// at the next line. `data` is changed in place where a quoted scheme or step
// has doubled quotes.
DayFileCount parseDayFile(char *data, size_t size, RecordSink &sink);

// A date written YYYY-MM-DD that the calendar has.
bool isDayText(std::string_view text);

struct DayFile
{
    std::string day;  // YYYY-MM-DD
    std::string path;
};

// The day files (`YYYY-MM-DD.csv`) of `folder` whose day lies from `from` to
// `to` (either may be empty: no bound), by day. Only the names are looked
// at, so a file outside the range is never opened. Other files are passed
// over; a folder or anything else under a day file's name in the range is
// listed, so that reading it fails rather than leave the day out. Throws
// RecordReadError when the folder cannot be listed.
std::vector<DayFile> listDayFiles(const std::string &folder, const std::string &from, const std::string &to);

// Reads the whole file into `buffer`, whose storage is reused from file to
// file. Throws RecordReadError when it cannot, or when the path is not a
// regular file.
void readWholeFile(const std::string &path, std::string &buffer);
