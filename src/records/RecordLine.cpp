/*
 * Turns a JobRecord into the text of its day file. Millisecond timestamps become local time with
 * the UTC offset and give the day file's name, string fields are quoted only when they must be,
 * and the header and each record end with CRLF.
 */
#include "records/RecordLine.h"

#include <cstdio>
#include <ctime>

namespace {

struct LocalTime
{
    std::tm tm{};
    int ms = 0;
};

LocalTime localTime(int64_t ms)
{
    // Floor division: an instant before the epoch still has 0..999 ms.
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    // For example, -1 ms gives seconds -1 and rest 999, that is .999 of the second before the
    // epoch.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    LocalTime local;
    const std::time_t t = static_cast<std::time_t>(seconds);
    ::localtime_r(&t, &local.tm);
    local.ms = static_cast<int>(rest);
    return local;
}

} // namespace

std::string localTimeText(int64_t ms)
{
    const LocalTime local = localTime(ms);
    // tm_gmtoff counts seconds east of UTC. For example, -16200 gives the sign '-' and 270
    // minutes, written as "-04:30".
    const long offset = local.tm.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm.tm_year + 1900,
                  local.tm.tm_mon + 1, local.tm.tm_mday, local.tm.tm_hour, local.tm.tm_min, local.tm.tm_sec, local.ms,
                  offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::string dayFileName(int64_t endMs)
{
    const LocalTime local = localTime(endMs);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d.csv", local.tm.tm_year + 1900, local.tm.tm_mon + 1,
                  local.tm.tm_mday);
    return text;
}

std::string csvField(std::string_view text)
{
    // For example, a"b becomes "a""b", with the quote doubled inside enclosing quotes.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string headerLine()
{
    return std::string(kRecordHeader) + "\r\n";
}

std::string recordLine(const JobRecord &record)
{
    // Only the free-text columns go through csvField; the timestamps, numbers and verdict never
    // hold a comma, quote or line break.
    const std::string fields[] = {
        localTimeText(record.startMs),
        localTimeText(record.endMs),
        std::to_string(record.durationMs),
        csvField(record.station),
        std::to_string(record.fixture),
        std::to_string(record.comPort),
        csvField(record.scheme),
        record.ok ? "OK" : "FAIL",
        csvField(record.failedStep),
        std::to_string(record.systemDeleted),
        std::to_string(record.customDeleted),
        std::to_string(record.stayed),
        csvField(record.ending),
    };
    std::string line;
    for (const std::string &field : fields) {
        // Comparing addresses puts a comma before every field except the first.
        if (&field != &fields[0])
            line += ',';
        line += field;
    }
    return line + "\r\n";
}
