/*
 * Tests parseDayFile on whole day-file texts held in memory. parse hands the text to a Collect
 * sink, which copies each record's fields into a Read, and returns that list next to the
 * DayFileCount the parser gives back, so a test can check both what was read and which lines were
 * skipped. Most cases put the line under test between good records after a header, so a skipped
 * line has a known line number and the records around it must still count.
 */
#include "records/RecordLine.h"
#include "records/RecordReader.h"
#include "records/tests/SummaryFixture.h"

#include <gtest/gtest.h>

namespace {

// One record as the sink saw it; the defaulted == and the operator<< below let EXPECT_EQ compare
// vectors of them and print any mismatch.
struct Read
{
    int fixture;
    int64_t durationMs;
    bool ok;
    std::string scheme;
    std::string failedStep;

    bool operator==(const Read &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Read &r)
{
    return out << "{" << r.fixture << ", " << r.durationMs << ", " << r.ok << ", \"" << r.scheme << "\", \""
               << r.failedStep << "\"}";
}

class Collect : public RecordSink
{
public:
    void record(const RecordFields &f) override
    {
        // Scheme and failed step are copied into strings the Read owns.
        records.push_back({f.fixture, f.durationMs, f.ok, std::string(f.scheme), std::string(f.failedStep)});
    }
    std::vector<Read> records;
};

struct Parsed
{
    DayFileCount count;
    std::vector<Read> records;
};

Parsed parse(std::string content)
{
    Collect sink;
    Parsed parsed;
    // The parser takes a pointer and a length, so `content` must outlive the call; records reach
    // the sink in file order.
    parsed.count = parseDayFile(content.data(), content.size(), sink);
    parsed.records = sink.records;
    return parsed;
}

const std::string kDay = "2026-03-01";
const std::string kStamp = "2026-03-01T08:00:00.000+01:00";

} // namespace

TEST(RecordReader, aLineThatIsNotAWholeRecordIsSkippedCountedAndNamedAndReadingGoesOn)
{
    const std::string good = recordText(kDay, 30000, 1, "Daily", "OK", "");
    const std::string rest = "line3-st07,1,3,Daily,OK,,2,5,0,completed\r\n";
    // A whole record has thirteen fields: the two stamps, the duration and the ten fields of
    // `rest`. Each case breaks that. For "torn inside a number", substr(0, 62) keeps the two
    // 29-character stamps, their two commas and "30", then nothing.
    const struct
    {
        const char *what;
        std::string line;
    } cases[] = {
        {"torn inside the last field", good.substr(0, good.size() - 6)},
        {"torn inside a number", good.substr(0, 62)},
        {"twelve fields", kStamp + "," + kStamp + ",30000,line3-st07,1,3,Daily,OK,,2,5,completed\r\n"},
        {"fourteen fields", kStamp + "," + kStamp + ",30000," + rest.substr(0, rest.size() - 2) + ",x\r\n"},
        {"a duration that is no number", kStamp + "," + kStamp + ",30 s," + rest},
        {"a negative duration", kStamp + "," + kStamp + ",-5," + rest},
        {"a deleted count that is no number", kStamp + "," + kStamp + ",30000,line3-st07,1,3,Daily,OK,,2,five,0,completed\r\n"},
        {"fixture 3", recordText(kDay, 30000, 3, "Daily", "OK", "")},
        {"a COM port that is no number", kStamp + "," + kStamp + ",30000,line3-st07,1,COM3,Daily,OK,,2,5,0,completed\r\n"},
        {"an unknown verdict", recordText(kDay, 30000, 1, "Daily", "ok", "")},
        {"an unknown ending", recordText(kDay, 30000, 1, "Daily", "OK", "", "finished")},
        {"a pass with a failed step", recordText(kDay, 30000, 1, "Daily", "OK", kStepConnect)},
        {"a start that is no time", "yesterday," + kStamp + ",30000," + rest},
        {"an end without its offset", kStamp + ",2026-03-01T08:00:30.000,30000," + rest},
        {"a quote inside an unquoted field", recordText(kDay, 30000, 1, "Dai\"ly", "OK", "")},
        {"text after a closing quote", recordText(kDay, 30000, 1, "\"Dai\"ly", "OK", "")},
        {"the header again", headerText()},
        {"a lone CR inside a line", recordText(kDay, 30000, 1, "Dai\rly", "OK", "")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A torn line is ended by the next append's line break.
        const std::string line = c.line.ends_with('\n') ? c.line : c.line + "\r\n";
        const Parsed parsed = parse(headerText() + good + line + good);
        EXPECT_EQ(parsed.count.records, 2);
        EXPECT_EQ(parsed.count.skipped, 1);
        EXPECT_EQ(parsed.count.skippedLines, std::vector<int64_t>{3});
        EXPECT_EQ(parsed.records.size(), 2u);
    }
}

TEST(RecordReader, aLastLineWithoutItsLfIsSkippedAndNamed)
{
    // Whole as text or not: without its LF a power cut may have cut it, and
    // the next append ends it.
    const std::string good = recordText(kDay, 30000, 1, "Daily", "OK", "");
    const struct
    {
        const char *what;
        std::string last;
    } cases[] = {
        {"torn between two fields", good.substr(0, 40)},
        {"cut between its CR and its LF", good.substr(0, good.size() - 1)},
        {"cut before its CR", good.substr(0, good.size() - 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = parse(headerText() + good + c.last);
        EXPECT_EQ(parsed.count.records, 1);
        EXPECT_EQ(parsed.count.skipped, 1);
        EXPECT_EQ(parsed.count.skippedLines, std::vector<int64_t>{3});
    }
}

TEST(RecordReader, aTornQuotedFieldDoesNotSwallowTheRecordAfterIt)
{
    // The open quote of the torn line would run on into the next record.
    const std::string torn = recordText(kDay, 30000, 2, "\"Logs, \"\"only\"\"\"", "OK", "").substr(0, 90);
    // The cut at 90 bytes falls inside the quoted scheme, which starts at byte 81 after the
    // stamps, duration, station, fixture and COM port; the piece must hold no line break, or the
    // quote would not be left open.
    ASSERT_EQ(torn.find('\n'), std::string::npos);
    // The torn text gets the CRLF the next append would give it; the record after must still read
    // as its own line, its quoted "A, B" included.
    const Parsed parsed = parse(headerText() + torn + "\r\n" + recordText(kDay, 31000, 2, "\"A, B\"", "OK", "")
                                + recordText(kDay, 32000, 1, "Daily", "OK", ""));
    EXPECT_EQ(parsed.count.skipped, 1);
    EXPECT_EQ(parsed.count.skippedLines, std::vector<int64_t>{2});
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].scheme, "A, B");
    EXPECT_EQ(parsed.records[1].durationMs, 32000);
}

TEST(RecordReader, readsQuotedFieldsLfLineEndsAndAByteOrderMark)
{
    std::string lf = recordText(kDay, 21000, 2, "Daily", "FAIL", kStepSystemSearch);
    // Removes the CR before the final LF, so this record ends in a bare LF.
    lf.erase(lf.size() - 2, 1);
    std::string quotedNumbers = kStamp + "," + kStamp + ",\"23000\",line3-st07,\"1\",3,Daily,OK,,2,5,0,completed\r\n";
    // A byte order mark before the header, doubled quotes in a quoted scheme, a quoted step, empty
    // lines from the extra "\r\n" and "\n", a CRLF kept inside a quoted scheme and quoted numeric
    // fields must all read without a skip.
    const Parsed parsed = parse("\xEF\xBB\xBF" + headerText()
                                + recordText(kDay, 20000, 1, "\"Logs, \"\"only\"\"\"", "FAIL", "\"custom pass\"")
                                + "\r\n" + lf + "\n" + recordText(kDay, 24000, 2, "\"Two\r\nlines\"", "OK", "")
                                + quotedNumbers);
    EXPECT_EQ(parsed.count.skipped, 0);
    // Records come in file order; the quoted step "custom pass" reads as kStepCustomPass, the
    // quotes gone.
    const std::vector<Read> expected{
        {1, 20000, false, "Logs, \"only\"", kStepCustomPass},
        {2, 21000, false, "Daily", kStepSystemSearch},
        {2, 24000, true, "Two\r\nlines", ""},
        {1, 23000, true, "Daily", ""},
    };
    EXPECT_EQ(parsed.records, expected);
}

TEST(RecordReader, aSkippedLineIsNamedByItsLineInTheFilePastRecordsThatSpanLines)
{
    const Parsed parsed = parse(headerText() + recordText(kDay, 1, 1, "\"A\nB\nC\"", "OK", "") + "\r\n"
                                + recordText(kDay, 2, 1, "Daily", "OK", "") + "garbage\r\n"
                                + recordText(kDay, 3, 1, "Daily", "OK", "") + "also garbage\r\n");
    EXPECT_EQ(parsed.count.records, 3);
    EXPECT_EQ(parsed.count.skippedLines, (std::vector<int64_t>{7, 9}));
}

TEST(RecordReader, readsTheLinesTheStationWrites)
{
    // A round trip: lines made by recordLine, with a station and scheme that need quoting and a
    // stopped, failed job, must read back to the same fields.
    JobRecord passed;
    passed.startMs = 1'780'000'000'000;
    passed.endMs = passed.startMs + 31'234;
    passed.durationMs = 31'234;
    passed.station = "line3, \"st07\"";
    passed.fixture = 2;
    passed.comPort = 4;
    passed.scheme = "Logs, \"only\"";
    passed.ok = true;
    passed.systemDeleted = 7;
    JobRecord stopped = passed;
    stopped.fixture = 1;
    stopped.scheme = "Schéma";
    stopped.ok = false;
    stopped.failedStep = kStepConnect;
    stopped.ending = kEndingStopped;
    stopped.durationMs = 900;

    const Parsed parsed = parse(headerLine() + recordLine(passed) + recordLine(stopped));
    EXPECT_EQ(parsed.count.skipped, 0);
    const std::vector<Read> expected{{2, 31234, true, "Logs, \"only\"", ""}, {1, 900, false, "Schéma", kStepConnect}};
    EXPECT_EQ(parsed.records, expected);
}

TEST(RecordReader, aDayIsADateTheCalendarHas)
{
    // Leap days in a year divisible by 4 and in one divisible by 400.
    for (const char *day : {"2026-03-01", "2024-02-29", "2000-02-29", "2026-12-31", "2026-04-30"})
        EXPECT_TRUE(isDayText(day)) << day;
    // 1900 is a century not divisible by 400, so its February 29 fails; the rest fail on month or
    // day range, missing zero padding, separators, trailing text, a short year or empty text.
    for (const char *day : {"2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-03-00",
                            "2026-3-01", "2026/03/01", "2026-03-01x", "26-03-01", ""})
        EXPECT_FALSE(isDayText(day)) << day;
}
