// The yield summary over a year of records from a busy line: two fixtures, a
// job every 30 s, 16 hours a day, 365 day files, written in a temporary
// record folder and summed up several times, as `schemecheck --records`
// does. Prints one row of the bench's table. Option: --quick (30 days, three
// runs: a check that the bench itself works).
#include "Stats.h"

#include "records/JobRecord.h"
#include "records/YieldReport.h"
#include "records/YieldSummary.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Jobs start every 30 s from 06:00 for 16 hours: (22 − 6) × 3600 / 30 = 1920 records a day,
// 700,800 over 365 days.
constexpr int kJobSeconds = 30;
constexpr int kFirstHour = 6;
constexpr int kHours = 16;

// A fresh folder under the system temporary directory, removed with everything in it when the
// object goes, also when main leaves by an exception.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "brisk-records-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary record folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // Errors are dropped: the destructor also runs while an exception unwinds, and throwing
        // then would end the program.
        fs::remove_all(m_path, ignored);
    }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Gives dates such as 2026-01-01, used both as the file name and as the date part of every time
// stamp.
std::string dayText(sys_days day)
{
    const year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

std::string timeText(const std::string &day, int64_t msOfDay)
{
    char text[48];
    // Splits milliseconds of the day into hours, minutes, seconds and milliseconds: 21,600,000 on
    // 2026-01-01 gives 2026-01-01T06:00:00.000+01:00.
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d.%03d+01:00", day.c_str(), int(msOfDay / 3'600'000),
                  int(msOfDay / 60'000 % 60), int(msOfDay / 1000 % 60), int(msOfDay % 1000));
    return text;
}

// What was written, so that the summary can be checked against it and the table can show the
// data's size.
struct RecordSet
{
    int64_t records = 0;
    int64_t bytes = 0;
};

// The line's year: both fixtures take turns, mostly scheme "Daily", about
// one job in thirty fails, at every step.
RecordSet writeYear(const std::string &folder, int days)
{
    // Six of the nine draws give "Daily"; the last entry is a quoted field with a comma and
    // doubled quotes inside it.
    static const char *const kSchemes[] = {"Daily", "Daily", "Daily", "Daily", "Daily", "Daily",
                                           "Factory", "Factory", "\"Logs, \"\"only\"\"\""};
    static const char *const kSteps[] = {kStepConnect, kStepSystemSearch, kStepSystemDelete, kStepCustomPass};
    // A fixed seed: every run writes the same records, so runs and machines compare.
    std::mt19937 random(12);
    RecordSet set;
    std::string text;
    const sys_days first = sys_days(year(2026) / January / 1);
    for (int d = 0; d < days; ++d) {
        const std::string day = dayText(first + std::chrono::days(d));
        text = std::string(kRecordHeader) + "\r\n";
        for (int64_t at = kFirstHour * 3600; at < (kFirstHour + kHours) * 3600; at += kJobSeconds) {
            // The parity of the half-minute slot alternates the fixtures: 06:00:00 is slot 720,
            // fixture 1; 06:00:30 is slot 721, fixture 2.
            const int fixture = int(at / kJobSeconds % 2) + 1;
            const bool ok = random() % 30 != 0;
            // Drawn for every job, failed or not, so the sequence of random draws has the same
            // shape whichever jobs fail.
            const size_t stepAt = random() % std::size(kSteps);
            const char *step = ok ? "" : kSteps[stepAt];
            // Good jobs last 24,000 to 31,999 ms, failed ones 800 to 20,799 ms.
            const int64_t duration = ok ? 24'000 + random() % 8'000 : 800 + random() % 20'000;
            const int64_t end = at * 1000 + duration;
            text += timeText(day, at * 1000) + "," + timeText(day, end) + "," + std::to_string(duration)
                + ",line3-station07," + std::to_string(fixture) + "," + std::to_string(fixture + 2) + ","
                + kSchemes[random() % std::size(kSchemes)] + "," + (ok ? "OK" : "FAIL") + "," + step + ","
                + std::to_string(random() % 40) + "," + std::to_string(random() % 300) + ","
                + (ok ? "0" : std::to_string(random() % 3)) + ","
                + (ok || stepAt != 0 ? kEndingCompleted : kEndingStopped) + "\r\n";
            ++set.records;
        }
        // Binary mode keeps the \r\n line ends exactly as written on any platform.
        std::ofstream(folder + "/" + day + ".csv", std::ios::binary) << text;
        set.bytes += int64_t(text.size());
    }
    return set;
}

double secondsSince(steady_clock::time_point start)
{
    return duration<double>(steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    try {
        bool quick = false;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--quick") != 0)
                throw std::invalid_argument(std::string("unknown option ") + argv[i]);
            quick = true;
        }
        const int days = quick ? 30 : 365;
        const int runs = quick ? 3 : 7;

        std::fprintf(stderr, "records: writing %d day files\n", days);
        TemporaryFolder folder;
        const RecordSet set = writeYear(folder.path(), days);

        std::fprintf(stderr, "records: summary\n");
        std::vector<double> textSeconds;
        std::vector<double> jsonSeconds;
        bool whole = true;
        for (int run = 0; run < runs; ++run) {
            for (const bool json : {false, true}) {
                const auto start = steady_clock::now();
                // Each timing covers reading all day files and rendering the report, alternating
                // table and JSON within every run.
                const YieldSummary summary = summariseRecords(folder.path(), "", "");
                const std::string report = json ? yieldReportJson(summary) : yieldReportText(summary);
                (json ? jsonSeconds : textSeconds).push_back(secondsSince(start));
                // Holds only while every written record came back, none was skipped, the job total
                // matches and each report is non-empty.
                whole = whole && summary.records == set.records && summary.skippedLines == 0
                    && summary.total.jobs == set.records && !report.empty();
            }
        }
        const double text = median(textSeconds);
        // The time target is judged on the table's median only; the JSON median is printed but not
        // judged.
        const bool holds = text < 2.0 && whole;
        std::printf("| 7. yield summary of a year of records, %lld records in %d day files (%.0f MB) | %.3f s as a "
                    "table, %.3f s as JSON, median of %d%s | < 2 s | %s |\n",
                    static_cast<long long>(set.records), days, double(set.bytes) / 1e6, text, median(jsonSeconds),
                    runs, whole ? "" : "; **records lost**", holds ? "yes" : "**no**");
        // Exit 1 only for lost records: a slow run still exits 0 and is marked as not holding in
        // the table. Exceptions, an unknown option among them, exit 2.
        return whole ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "records bench: %s\n", error.what());
        return 2;
    }
}
