/*
 * Tests the yield summary built from daily record files, both through summariseRecords and through
 * the command line run by RecordFolder::run. writeFixture lays down a shared set of day files, and
 * each test reads a different date range of them. The expected figures can be traced by hand:
 * yield in tenths of a per cent, durations by nearest rank, and the failing step that counts most,
 * where a tie goes to the step a job meets first. Further tests cover the human table, the JSON
 * output, skipped torn lines, odd scheme names, how file names set the range, and the exit status
 * 2 with its message for bad arguments.
 */
#include "records/RecordReader.h"
#include "records/YieldReport.h"
#include "records/YieldSummary.h"
#include "records/tests/SummaryFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

// kLogs is the scheme name as the summary reports it. kLogsField is the same name as a CSV field,
// in quotes with its inner quotes doubled, and it is passed to recordText in place of a plain
// name.
const std::string kLogs = "Logs, \"only\"";
const std::string kLogsField = "\"Logs, \"\"only\"\"\"";

// A few days of both fixtures and two schemes, OK and FAIL at every step.
// 2026-03-03 ends in a line torn by a killed station.
void writeFixture(const RecordFolder &folder)
{
    // The earliest day holds a single 99000 ms job, and it lies before the start date most tests
    // give, so a wrong range shows up at once in the totals.
    folder.writeDay("2026-02-28", recordText("2026-02-28", 99000, 1, "Daily", "OK", ""));
    // This day mixes both fixtures and both schemes and fails once at each of four steps, so the
    // step tie rule and every nearest-rank figure below can be traced by hand.
    folder.writeDay("2026-03-01",
                    recordText("2026-03-01", 30000, 1, "Daily", "OK", "")
                        + recordText("2026-03-01", 5000, 2, "Daily", "FAIL", kStepConnect, kEndingStopped)
                        + recordText("2026-03-01", 31000, 1, "Daily", "OK", "")
                        + recordText("2026-03-01", 20000, 2, kLogsField, "OK", "")
                        + recordText("2026-03-01", 6000, 2, "Daily", "FAIL", kStepSystemSearch)
                        + recordText("2026-03-01", 32000, 1, "Daily", "FAIL", kStepCustomPass)
                        + recordText("2026-03-01", 21000, 2, kLogsField, "FAIL", kStepSystemDelete)
                        + recordText("2026-03-01", 40000, 2, "Daily", "OK", "")
                        + recordText("2026-03-01", 29000, 1, "Daily", "OK", ""));
    // Every job on this day fails: custom pass twice and connect once. The top step is therefore
    // chosen by count, not by which failure comes first.
    folder.writeDay("2026-03-02",
                    recordText("2026-03-02", 11000, 1, kLogsField, "FAIL", kStepCustomPass)
                        + recordText("2026-03-02", 12000, 1, kLogsField, "FAIL", kStepConnect, kEndingAbandoned)
                        + recordText("2026-03-02", 10000, 1, kLogsField, "FAIL", kStepCustomPass));
    // Cutting the second record to 75 characters leaves a torn line, so this day keeps one record
    // and reports one skipped line.
    folder.writeDay("2026-03-03", recordText("2026-03-03", 1000, 1, "Daily", "OK", "")
                                      + recordText("2026-03-03", 2000, 2, "Daily", "OK", "").substr(0, 75));
}

// One group's expected figures. yieldTenths is the yield per cent times ten, so 3 OK out of 4 jobs
// gives 750. A fixture of 0 with an empty scheme marks a total row.
struct Expected
{
    int fixture;
    std::string scheme;
    int64_t jobs, ok, fail, yieldTenths, medianMs, p95Ms;
    std::string topStep;
};

// Checks every figure of one group. The trace names the fixture and scheme so a failing row can be
// found, and "-" stands for a group with no failed step.
void expectFigures(const GroupFigures &g, const Expected &e)
{
    SCOPED_TRACE(std::to_string(e.fixture) + " " + e.scheme);
    EXPECT_EQ(g.fixture, e.fixture);
    EXPECT_EQ(g.scheme, e.scheme);
    EXPECT_EQ(g.jobs, e.jobs);
    EXPECT_EQ(g.ok, e.ok);
    EXPECT_EQ(g.fail, e.fail);
    EXPECT_EQ(g.yieldTenths(), e.yieldTenths);
    EXPECT_EQ(g.medianMs, e.medianMs);
    EXPECT_EQ(g.p95Ms, e.p95Ms);
    EXPECT_EQ(g.topFailedStep() ? g.topFailedStep()->step : "-", e.topStep);
}

} // namespace

// With an empty end date the summary reads every day file from the start date on: three of the
// four files, so the earliest day is left out.
TEST(YieldSummary, figuresPerDayFixtureAndSchemeAndOverAllDays)
{
    RecordFolder folder;
    writeFixture(folder);
    const YieldSummary s = summariseRecords(folder.path(), "2026-03-01", "");
    EXPECT_EQ(s.dayFiles, 3);
    // The three days hold 9, 3 and 1 usable records, which makes 13; the torn line is counted
    // apart as skipped.
    EXPECT_EQ(s.records, 13);
    EXPECT_EQ(s.skippedLines, 1);
    ASSERT_EQ(s.skipped.size(), 1u);
    EXPECT_EQ(s.skipped[0].file, "2026-03-03.csv");
    EXPECT_EQ(s.skipped[0].lines, std::vector<int64_t>{3});

    ASSERT_EQ(s.days.size(), 3u);
    const DayFigures &first = s.days[0];
    EXPECT_EQ(first.day, "2026-03-01");
    ASSERT_EQ(first.groups.size(), 3u);
    // Nearest rank: the median of four is the second, the 95th percentile of
    // three the third. Steps tied at one each: the one a job meets first.
    expectFigures(first.groups[0], {1, "Daily", 4, 3, 1, 750, 30000, 32000, kStepCustomPass});
    // The durations 5000, 6000 and 40000 give a median at rank 2 (6000) and a p95 at rank
    // ceil(2.85)=3 (40000). Connect and system search tie at one each, and connect wins as the
    // earlier step of a job.
    expectFigures(first.groups[1], {2, "Daily", 3, 1, 2, 333, 6000, 40000, kStepConnect});
    expectFigures(first.groups[2], {2, kLogs, 2, 1, 1, 500, 20000, 21000, kStepSystemDelete});
    // The day total is 5 OK out of 9, or 55.56 per cent, which rounds to 556 tenths. The median is
    // the fifth of the nine sorted durations, 29000, and the p95 is the ninth, 40000.
    expectFigures(first.total, {0, "", 9, 5, 4, 556, 29000, 40000, kStepConnect});
    const std::vector<std::pair<std::string, int64_t>> allFour{
        {kStepConnect, 1}, {kStepSystemSearch, 1}, {kStepSystemDelete, 1}, {kStepCustomPass, 1}};
    // The total lists its steps in the order a job meets them, not in file order; in file order
    // custom pass would come before system-file delete.
    ASSERT_EQ(first.total.failedSteps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(first.total.failedSteps[i].step, allFour[i].first);
        EXPECT_EQ(first.total.failedSteps[i].count, allFour[i].second);
    }

    ASSERT_EQ(s.days[1].groups.size(), 1u);
    // All three jobs fail, so the yield is 0. The durations 10000, 11000 and 12000 give 11000 and
    // 12000, and custom pass at 2 beats connect at 1.
    expectFigures(s.days[1].groups[0], {1, kLogs, 3, 0, 3, 0, 11000, 12000, kStepCustomPass});
    // The day with the torn line still sums up its one intact record, which is 1000 ms and OK.
    expectFigures(s.days[2].total, {0, "", 1, 1, 0, 1000, 1000, 1000, "-"});

    // Across all days the groups are merged and ordered by fixture and then scheme. Fixture 1
    // "Daily" grows to 5 jobs by taking in the 1000 ms job from the last day.
    ASSERT_EQ(s.groups.size(), 4u);
    expectFigures(s.groups[0], {1, "Daily", 5, 4, 1, 800, 30000, 32000, kStepCustomPass});
    expectFigures(s.groups[1], {1, kLogs, 3, 0, 3, 0, 11000, 12000, kStepCustomPass});
    expectFigures(s.groups[2], {2, "Daily", 3, 1, 2, 333, 6000, 40000, kStepConnect});
    expectFigures(s.groups[3], {2, kLogs, 2, 1, 1, 500, 20000, 21000, kStepSystemDelete});
    // The grand total is 6 OK out of 13, or 46.15 per cent, giving 462 tenths. The median is the
    // seventh of 13 durations, 20000, and custom pass at 3 beats connect at 2.
    expectFigures(s.total, {0, "", 13, 6, 7, 462, 20000, 40000, kStepCustomPass});
}

TEST(YieldSummary, theTableForPeople)
{
    RecordFolder folder;
    writeFixture(folder);
    // run returns the exit status. The error stream is printed when the call fails, so the reason
    // shows in the test log.
    ASSERT_EQ(folder.run({"--records", folder.path(), "--from", "2026-03-01", "--to", "2026-03-02"}), 0)
        << folder.err();
    // Over these two days there are 12 records, and the total is 5 out of 12, giving 41.7 per
    // cent. The median is the sixth sorted duration, 20000. Each day ends with an "all" row, and a
    // blank line separates the blocks.
    const std::string expected = "Records in " + folder.path() + ", from 2026-03-01 to 2026-03-02\n"
        "2 day files, 12 records, 0 lines skipped\n"
        "Durations in ms: the median and the 95th percentile by nearest rank. Failing step: on a tie, the\n"
        "one a job meets first.\n"
        "day         fixture  scheme        jobs  OK  FAIL  yield %  median ms  p95 ms  most frequent failing step\n"
        "\n"
        "2026-03-01  1        Daily            4   3     1     75.0      30000   32000  custom pass (1)\n"
        "2026-03-01  2        Daily            3   1     2     33.3       6000   40000  connect (1)\n"
        "2026-03-01  2        Logs, \"only\"     2   1     1     50.0      20000   21000  system-file delete (1)\n"
        "2026-03-01  all                       9   5     4     55.6      29000   40000  connect (1)\n"
        "\n"
        "2026-03-02  1        Logs, \"only\"     3   0     3      0.0      11000   12000  custom pass (2)\n"
        "2026-03-02  all                       3   0     3      0.0      11000   12000  custom pass (2)\n"
        "\n"
        "all days    1        Daily            4   3     1     75.0      30000   32000  custom pass (1)\n"
        "all days    1        Logs, \"only\"     3   0     3      0.0      11000   12000  custom pass (2)\n"
        "all days    2        Daily            3   1     2     33.3       6000   40000  connect (1)\n"
        "all days    2        Logs, \"only\"     2   1     1     50.0      20000   21000  system-file delete (1)\n"
        "all days    all                      12   5     7     41.7      20000   40000  custom pass (3)\n";
    EXPECT_EQ(folder.out(), expected);
}

TEST(YieldSummary, aTornLastLineIsSkippedAndTheSummarySaysWhere)
{
    RecordFolder folder;
    writeFixture(folder);
    ASSERT_EQ(folder.run({"--records", folder.path(), "--from", "2026-03-03"}), 0);
    // With one of each, the counts take the singular forms, and the skipped line is located by
    // file name and line.
    EXPECT_NE(folder.out().find("1 day file, 1 record, 1 line skipped (2026-03-03.csv line 3)\n"), std::string::npos)
        << folder.out();

    std::string lines;
    for (int i = 0; i < 14; ++i)
        lines += i % 3 ? recordText("2026-03-04", 1000, 1, "Daily", "OK", "") : "torn\r\n";
    folder.writeDay("2026-03-04", lines);
    ASSERT_EQ(folder.run({"--records", folder.path(), "--from", "2026-03-03"}), 0);
    // Lines within one file are joined by commas, and different files are joined by semicolons.
    EXPECT_NE(folder.out().find("6 lines skipped (2026-03-03.csv line 3; 2026-03-04.csv lines 2, 5, 8, 11, 14)"),
              std::string::npos)
        << folder.out();
}

TEST(YieldSummary, namesThatLookAlikeControlsAndWideCharactersKeepTheTableTrue)
{
    RecordFolder folder;
    const std::string day = "2026-03-06";
    // The names test a trailing blank, a C1 control, a lone high byte, a wide name, a tab, quotes
    // with a backslash, and a zero-width character.
    folder.writeDay(day, recordText(day, 1000, 1, "Daily", "OK", "") + recordText(day, 2000, 1, "\"Daily \"", "OK", "")
                             + recordText(day, 3000, 1, "Bad\xC2\x85name", "OK", "")
                             + recordText(day, 4000, 1, "Sch\x81", "OK", "")
                             + recordText(day, 5000, 2, "\xE6\x97\xA5\xE6\x9C\xAC", "OK", "")
                             + recordText(day, 6000, 2, "\"Tab\there\"", "OK", "")
                             + recordText(day, 7000, 2, "\"\"\"Quoted\"\" \\\"", "OK", "")
                             + recordText(day, 8000, 2, "Zero\xE2\x80\x8Bwidth", "OK", ""));
    ASSERT_EQ(folder.run({"--records", folder.path()}), 0) << folder.err();
    // A C1 control (NEL as UTF-8, or a Western code page byte that decodes to
    // one) never reaches the terminal; a wide name takes two columns a character.
    const std::string expected =
        "day         fixture  scheme             jobs  OK  FAIL  yield %  median ms  p95 ms  most frequent failing step\n"
        "\n"
        "2026-03-06  1        \"Bad\\x85name\"         1   1     0    100.0       3000    3000  -\n"
        "2026-03-06  1        Daily                 1   1     0    100.0       1000    1000  -\n"
        "2026-03-06  1        \"Daily \"              1   1     0    100.0       2000    2000  -\n"
        "2026-03-06  1        \"Sch\\x81\"             1   1     0    100.0       4000    4000  -\n"
        "2026-03-06  2        \"\\\"Quoted\\\" \\\\\"       1   1     0    100.0       7000    7000  -\n"
        "2026-03-06  2        \"Tab\\x09here\"         1   1     0    100.0       6000    6000  -\n"
        "2026-03-06  2        \"Zero\\u200bwidth\"     1   1     0    100.0       8000    8000  -\n"
        "2026-03-06  2        \xE6\x97\xA5\xE6\x9C\xAC                  1   1     0    100.0       5000    5000  -\n"
        "2026-03-06  all                            8   8     0    100.0       4000    8000  -\n";
    const std::string out = folder.out();
    // The comparison starts at the header row, which skips the lines above it that contain the
    // temporary folder path.
    const size_t table = out.find("day  ");
    ASSERT_NE(table, std::string::npos) << out;
    EXPECT_EQ(out.substr(table, expected.size()), expected);
}

TEST(YieldSummary, theJsonForAnImportJob)
{
    RecordFolder folder;
    writeFixture(folder);
    // The same scheme written in the Western code page and in UTF-8 is one
    // scheme; a tab in a name is escaped.
    folder.writeDay("2026-03-05", recordText("2026-03-05", 3000, 1, "Sch\xE9ma", "OK", "")
                                      + recordText("2026-03-05", 4000, 1, "Schéma", "FAIL", "\"odd, step\"")
                                      + recordText("2026-03-05", 5000, 2, "Tab\there", "OK", ""));
    ASSERT_EQ(folder.run({"--json", "--records", folder.path(), "--from", "2026-03-01"}), 0) << folder.err();

    QJsonParseError error;
    // The whole of the output is parsed, so any text printed beside the JSON makes the parse fail.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(folder.out()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << folder.out();
    const QJsonObject root = document.object();
    EXPECT_EQ(root["folder"].toString().toStdString(), folder.path());
    EXPECT_EQ(root["from"].toString(), "2026-03-01");
    // Without --to, the end of the range is null and not an empty string.
    EXPECT_TRUE(root["to"].isNull());
    // The four day files are the three fixture days from the start date on plus the added day, and
    // 9+3+1+3 makes 16 records.
    EXPECT_EQ(root["dayFiles"].toInt(), 4);
    EXPECT_EQ(root["records"].toInt(), 16);
    EXPECT_EQ(root["skippedLines"].toInt(), 1);
    // Each skipped entry carries its count next to the line numbers.
    EXPECT_EQ(root["skipped"].toArray()[0].toObject(),
              (QJsonObject{{"file", "2026-03-03.csv"}, {"count", 1}, {"lines", QJsonArray{3}}}));
    EXPECT_EQ(root["percentileMethod"].toString(), "nearest rank");

    const QJsonArray days = root["days"].toArray();
    ASSERT_EQ(days.size(), 4);
    const QJsonObject first = days[0].toObject();
    EXPECT_EQ(first["day"].toString(), "2026-03-01");
    // In the JSON, yieldPercent is a number with one decimal, and topFailedStep is given together
    // with the full failedSteps list.
    const QJsonObject expectedGroup{{"fixture", 2},
                                    {"scheme", QString::fromStdString(kLogs)},
                                    {"jobs", 2},
                                    {"ok", 1},
                                    {"fail", 1},
                                    {"yieldPercent", 50.0},
                                    {"medianMs", 20000},
                                    {"p95Ms", 21000},
                                    {"topFailedStep", kStepSystemDelete},
                                    {"failedSteps", QJsonArray{QJsonObject{{"step", kStepSystemDelete}, {"count", 1}}}}};
    EXPECT_EQ(first["groups"].toArray()[2].toObject(), expectedGroup);
    const QJsonObject dayTotal = first["total"].toObject();
    // Totals leave out the fixture key, where the table writes "all".
    EXPECT_FALSE(dayTotal.contains("fixture"));
    EXPECT_EQ(dayTotal["yieldPercent"].toDouble(), 55.6);
    // A day with no failure has a null top step; the table shows "-" instead.
    EXPECT_EQ(days[2]["total"].toObject()["topFailedStep"], QJsonValue(QJsonValue::Null));

    // The Western code page spelling and the UTF-8 spelling of "Schéma" make one group of 2 jobs.
    // The quoted CSV field "odd, step" comes out unquoted, comma included.
    const QJsonArray odd = days[3]["groups"].toArray();
    ASSERT_EQ(odd.size(), 2);
    EXPECT_EQ(odd[0]["scheme"].toString(), QString::fromUtf8("Schéma"));
    EXPECT_EQ(odd[0]["jobs"].toInt(), 2);
    EXPECT_EQ(odd[0]["topFailedStep"].toString(), "odd, step");
    EXPECT_EQ(odd[1]["scheme"].toString(), "Tab\there");

    const QJsonObject all = root["allDays"].toObject();
    // There are six groups: the four fixture groups plus "Schéma" on fixture 1 and the tab name on
    // fixture 2. The total is 8 OK out of 16, which is 50.0.
    EXPECT_EQ(all["groups"].toArray().size(), 6);
    EXPECT_EQ(all["total"].toObject()["jobs"].toInt(), 16);
    EXPECT_EQ(all["total"].toObject()["yieldPercent"].toDouble(), 50.0);
}

TEST(YieldSummary, theRangeComesFromTheFileNamesAndLeavesOtherFilesUnopened)
{
    RecordFolder folder;
    writeFixture(folder);
    // Anything under a day file's name outside the range is never opened; inside it, it is an error.
    std::filesystem::create_directory(folder.dayFile("2026-02-27"));
    // "2026-03-1" does not match the YYYY-MM-DD form, and neither does notes.txt, so no range ever
    // picks them up.
    folder.writeDay("2026-03-1", "not a day file\r\n");
    writeFile(folder.path() + "/notes.txt", "not a day file\r\n");

    // A single-day range holds the one 99000 ms record, so its median is that record.
    EXPECT_EQ(summariseRecords(folder.path(), "2026-02-28", "2026-02-28").total.medianMs, 99000);
    const YieldSummary tail = summariseRecords(folder.path(), "2026-03-02", "");
    // From this date on, the range takes the day with 3 records and the torn day with 1.
    EXPECT_EQ(tail.dayFiles, 2);
    EXPECT_EQ(tail.records, 4);
    // These two days hold 1 and 9 records, giving 10 jobs.
    EXPECT_EQ(summariseRecords(folder.path(), "2026-02-28", "2026-03-01").total.jobs, 10);
    EXPECT_EQ(summariseRecords(folder.path(), "2027-01-01", "").dayFiles, 0);

    // With only --to given, the range starts at the earliest name, which takes in the directory
    // and so fails with exit status 2.
    EXPECT_EQ(folder.run({"--records", folder.path(), "--to", "2026-03-01"}), 2);
    EXPECT_EQ(folder.err(), "schemecheck: cannot read " + folder.dayFile("2026-02-27") + ": not a file\n");

    // A range past every file still exits 0 and prints zero counts with a short note instead of a
    // table.
    ASSERT_EQ(folder.run({"--records", folder.path(), "--from", "2026-04-01"}), 0);
    EXPECT_EQ(folder.out(), "Records in " + folder.path()
                                + ", from 2026-04-01\n0 day files, 0 records, 0 lines skipped\nNo records to sum up.\n");
}

TEST(YieldSummary, badArgumentsAndAnUnreadableFolderExitTwoWithAClearMessage)
{
    RecordFolder folder;
    writeFixture(folder);
    const std::string missing = folder.path() + "/none";
    const std::string file = folder.dayFile("2026-03-01");
    // Each case gives the arguments and the first line expected on the error stream after
    // "schemecheck: ".
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--records"}, "--records needs a value"},
        {{"--json"}, "--records needs a value"},
        {{"--records", folder.path(), "--from"}, "--from needs a value"},
        {{"--records", folder.path(), "--to", ""}, "--to needs a value"},
        {{"--records", folder.path(), "--records", folder.path()}, "--records is given twice"},
        {{"--json", "--records", folder.path(), "--json"}, "--json is given twice"},
        {{"--records", folder.path(), "--from", "2026-3-1"}, "--from takes a date YYYY-MM-DD, not 2026-3-1"},
        {{"--records", folder.path(), "--to", "2026-02-30"}, "--to takes a date YYYY-MM-DD, not 2026-02-30"},
        {{"--records", folder.path(), "--from", "2026-03-02", "--to", "2026-03-01"},
         "--from 2026-03-02 is after --to 2026-03-01"},
        {{"--records", folder.path(), "--csv"}, "unexpected argument --csv"},
        {{"--records", folder.path(), "extra"}, "unexpected argument extra"},
        {{"--records", missing}, "cannot read the record folder " + missing + ": No such file or directory"},
        {{"--records", file}, "cannot read the record folder " + file + ": Not a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(folder.run(c.args), 2);
        EXPECT_EQ(folder.out(), "");
        // Only the first line is compared, because argument errors go on to print the usage text.
        EXPECT_EQ(folder.err().substr(0, folder.err().find('\n')), "schemecheck: " + c.message);
    }
    // A wrong call shows the usage; a folder that cannot be read only says why.
    EXPECT_EQ(folder.run({"--records", folder.path(), "--csv"}), 2);
    EXPECT_NE(folder.err().find(recordsUsage()), std::string::npos);
    EXPECT_EQ(folder.run({"--records", missing}), 2);
    EXPECT_EQ(folder.err().find("usage:"), std::string::npos);
    // --help or -h exits 0 and prints the usage text to the output even when --records is given
    // too.
    EXPECT_EQ(folder.run({"--records", folder.path(), "--help"}), 0);
    EXPECT_EQ(folder.out(), recordsUsage());
    EXPECT_EQ(folder.run({"--records", folder.path(), "-h"}), 0);
    EXPECT_EQ(folder.out(), recordsUsage());
}
