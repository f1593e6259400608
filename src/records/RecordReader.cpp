#include "records/RecordReader.h"

#include "records/JobRecord.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The columns of kRecordHeader, in order.
enum Column {
    Start, End, DurationMs, Station, Fixture, ComPort, Scheme, Verdict, FailedStep,
    SystemDeleted, CustomDeleted, Stayed, Ending, kColumns
};

// A field as it lies in the buffer: its text without the enclosing quotes;
// `doubled` when that text still holds doubled quotes.
struct Field
{
    char *begin = nullptr;
    char *end = nullptr;
    bool doubled = false;

    std::string_view view() const { return {begin, static_cast<size_t>(end - begin)}; }
};

// Past the line that `p` is in: after its LF, or the end of the data.
char *nextLine(char *p, char *end)
{
    char *lf = static_cast<char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    return lf ? lf + 1 : end;
}

// Splits the record that starts at `p` into exactly kColumns fields. Returns
// where the next record starts, or nullptr when the text is not one record:
// too few or too many fields, a quote inside an unquoted field, a quoted
// field that never closes or is followed by anything but a comma or a line
// end, or a record the data ends in before its LF (a line torn by a power
// cut, even one cut between its CR and its LF: the next append ends it, and
// then it counts). A quoted field may run over line ends; `innerLines` counts
// them.
char *splitRecord(char *p, char *end, Field (&fields)[kColumns], int64_t &innerLines)
{
    int n = 0;
    for (;;) {
        if (n == kColumns)
            return nullptr;
        Field &f = fields[n++];
        f.doubled = false;
        if (p < end && *p == '"') {
            char *q = p + 1;
            f.begin = q;
            for (;;) {
                q = static_cast<char *>(std::memchr(q, '"', static_cast<size_t>(end - q)));
                if (!q)
                    return nullptr;
                if (q + 1 < end && q[1] == '"') {
                    f.doubled = true;
                    q += 2;
                    continue;
                }
                break;
            }
            f.end = q;
            innerLines += std::count(f.begin, f.end, '\n');
            p = q + 1;
        } else {
            f.begin = p;
            while (p < end && *p != ',' && *p != '\n' && *p != '\r' && *p != '"')
                ++p;
            f.end = p;
        }
        if (p == end)
            return nullptr;
        if (*p == ',') {
            ++p;
            continue;
        }
        if (*p == '\n')
            return n == kColumns ? p + 1 : nullptr;
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            return n == kColumns ? p + 2 : nullptr;
        return nullptr;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <typename Int>
bool number(const Field &f, Int &value, bool mayBeNegative)
{
    if (f.begin == f.end || !(isDigit(*f.begin) || (mayBeNegative && *f.begin == '-')))
        return false;
    const auto [last, error] = std::from_chars(f.begin, f.end, value);
    return error == std::errc() && last == f.end;
}

bool isCount(const Field &f)
{
    int64_t value = 0;
    return number(f, value, false);
}

// Local time with the UTC offset and milliseconds, as the records carry it:
// 2026-12-12T19:30:14.123+01:00 (or ...14.123Z).
bool isTimestamp(const Field &f)
{
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.ddd";
    const std::string_view text = f.view();
    if (text.size() < kShape.size())
        return false;
    for (size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i])
            return false;
    }
    const std::string_view offset = text.substr(kShape.size());
    if (offset == "Z")
        return true;
    return offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && isDigit(offset[1])
        && isDigit(offset[2]) && offset[3] == ':' && isDigit(offset[4]) && isDigit(offset[5]);
}

// The field's text with its doubled quotes made single, undone in place.
std::string_view unquoted(Field &f)
{
    if (!f.doubled)
        return f.view();
    char *out = f.begin;
    for (char *in = f.begin; in < f.end; ++in) {
        *out++ = *in;
        if (*in == '"')
            ++in;
    }
    f.end = out;
    f.doubled = false;
    return f.view();
}

// Checks every field of a split record and fills `record`; false when one
// does not hold what its column must. Nothing in the buffer changes unless
// the record is whole, so a skipped line can be read again as the start of
// the next one.
bool readFields(Field (&fields)[kColumns], RecordFields &record)
{
    const std::string_view verdict = fields[Verdict].view();
    const std::string_view ending = fields[Ending].view();
    int32_t comPort = 0;
    int fixture = 0;
    if (!isTimestamp(fields[Start]) || !isTimestamp(fields[End])
        || !number(fields[DurationMs], record.durationMs, false) || !number(fields[Fixture], fixture, false)
        || (fixture != 1 && fixture != 2) || !number(fields[ComPort], comPort, true)
        || (verdict != "OK" && verdict != "FAIL") || !isCount(fields[SystemDeleted])
        || !isCount(fields[CustomDeleted]) || !isCount(fields[Stayed])
        || (ending != kEndingCompleted && ending != kEndingStopped && ending != kEndingAbandoned))
        return false;
    record.ok = verdict == "OK";
    // A job that passed has no failed step; a record saying both is not one.
    if (record.ok && fields[FailedStep].begin != fields[FailedStep].end)
        return false;
    record.fixture = fixture;
    record.scheme = unquoted(fields[Scheme]);
    record.failedStep = unquoted(fields[FailedStep]);
    return true;
}

bool isBlankLine(const char *p, const char *end)
{
    return *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n'));
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

DayFileCount parseDayFile(char *data, size_t size, RecordSink &sink)
{
    DayFileCount count;
    char *p = data;
    char *const end = data + size;
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    int64_t line = 1;

    const std::string_view header = kRecordHeader;
    if (static_cast<size_t>(end - p) >= header.size() && std::memcmp(p, header.data(), header.size()) == 0) {
        char *after = p + header.size();
        if (after == end || isBlankLine(after, end)) {
            p = nextLine(after, end);
            ++line;
        }
    }

    Field fields[kColumns];
    while (p < end) {
        if (isBlankLine(p, end)) {
            p = nextLine(p, end);
            ++line;
            continue;
        }
        int64_t innerLines = 0;
        char *next = splitRecord(p, end, fields, innerLines);
        RecordFields record;
        if (next && readFields(fields, record)) {
            sink.record(record);
            ++count.records;
            line += 1 + innerLines;
            p = next;
        } else {
            ++count.skipped;
            if (count.skippedLines.size() < kSkippedLinesNamed)
                count.skippedLines.push_back(line);
            p = nextLine(p, end);
            ++line;
        }
    }
    return count;
}

bool isDayText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isDigit(text[i]))
            return false;
    }
    const auto digits = [&](size_t at, size_t n) {
        int value = 0;
        for (size_t i = at; i < at + n; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    return day <= kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

std::vector<DayFile> listDayFiles(const std::string &folder, const std::string &from, const std::string &to)
{
    namespace fs = std::filesystem;
    const auto failure = [&](const std::error_code &error) {
        return RecordReadError("cannot read the record folder " + folder + ": " + error.message());
    };
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        throw failure(error);
    std::vector<DayFile> files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            throw failure(error);
        const std::string name = it->path().filename().string();
        if (name.size() != 14 || name.compare(10, 4, ".csv") != 0)
            continue;
        const std::string day = name.substr(0, 10);
        // YYYY-MM-DD sorts as the days do, so the range is a comparison of texts.
        if (!isDayText(day) || (!from.empty() && day < from) || (!to.empty() && day > to))
            continue;
        files.push_back({day, it->path().string()});
    }
    if (error)
        throw failure(error);
    std::sort(files.begin(), files.end(), [](const DayFile &a, const DayFile &b) { return a.day < b.day; });
    return files;
}

void readWholeFile(const std::string &path, std::string &buffer)
{
    const auto failure = [&]() {
        return RecordReadError("cannot read " + path + ": " + std::generic_category().message(errno));
    };
    // Non-blocking: a pipe under a day file's name must not hold the summary.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw failure();
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        throw failure();
    if (!S_ISREG(info.st_mode))
        throw RecordReadError("cannot read " + path + ": not a file");
    // What the station appends while we read belongs to the next summary: the
    // size at the open is the file we summarise.
    buffer.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw failure();
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    buffer.resize(done);
}
