/*
 * Tests the pieces a record line is built from: localTimeText, which writes a millisecond time as
 * local time in the TZ zone with milliseconds and its UTC offset; dayFileName, which names a day
 * file by that local date; csvField's quoting; and the order of recordLine's columns against
 * headerLine. ScopedTimeZone sets TZ for each case, so results depend on the POSIX zone strings
 * given.
 */
#include "RecordTestSupport.h"

#include "records/RecordLine.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-12 18:30:14.123 UTC and 2026-07-01 22:30:00.005 UTC.
constexpr int64_t kWinterEvening = 1797100214123;
constexpr int64_t kSummerNight = 1782945000005;

} // namespace

TEST(RecordLineTest, timesAreLocalWithTheirOffsetAndTheDayFileIsTheLocalDate)
{
    struct Case
    {
        const char *zone;
        int64_t ms;
        const char *text;
        const char *dayFile;
    };
    // A POSIX TZ offset has the opposite sign: "<+0530>-5:30" is UTC+5:30, so 18:30:14.123 UTC
    // becomes 00:00:14.123 the next day and the file 2026-12-13.csv.
    const Case cases[] = {
        {kCentralEurope, kWinterEvening, "2026-12-12T19:30:14.123+01:00", "2026-12-12.csv"},
        // Summer time, and a local date a day ahead of the UTC date.
        {kCentralEurope, kSummerNight, "2026-07-02T00:30:00.005+02:00", "2026-07-02.csv"},
        {"EST5EDT,M3.2.0,M11.1.0", kWinterEvening, "2026-12-12T13:30:14.123-05:00", "2026-12-12.csv"},
        {"<+0530>-5:30", kWinterEvening, "2026-12-13T00:00:14.123+05:30", "2026-12-13.csv"},
        {"<-0330>3:30", kSummerNight, "2026-07-01T19:00:00.005-03:30", "2026-07-01.csv"},
        {"UTC0", 0, "1970-01-01T00:00:00.000+00:00", "1970-01-01.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.ms));
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(localTimeText(c.ms), c.text);
        EXPECT_EQ(dayFileName(c.ms), c.dayFile);
    }
}

TEST(RecordLineTest, aFieldIsQuotedOnlyWhenItHoldsACommaAQuoteOrALineBreak)
{
    EXPECT_EQ(csvField("Daily"), "Daily");
    EXPECT_EQ(csvField(""), "");
    // A semicolon or bytes above 0x7F need no quotes.
    EXPECT_EQ(csvField("Sch\xc3\xa9ma; night shift"), "Sch\xc3\xa9ma; night shift");
    EXPECT_EQ(csvField("Line A, night"), "\"Line A, night\"");
    EXPECT_EQ(csvField("the \"long\" one"), "\"the \"\"long\"\" one\"");
    EXPECT_EQ(csvField("a\rb"), "\"a\rb\"");
    EXPECT_EQ(csvField("a\nb"), "\"a\nb\"");
}

TEST(RecordLineTest, aRecordIsOneLineOfItsColumnsInTheHeadersOrder)
{
    ScopedTimeZone zone(kCentralEurope);
    JobRecord record;
    // 19:30:14.123 less 61.877 s gives the start 19:29:12.246, yet the line shows 61876: the
    // duration is written as given, not from the two times.
    record.startMs = kWinterEvening - 61877;
    record.endMs = kWinterEvening;
    record.durationMs = 61876;
    record.station = "line3-st2";
    record.fixture = 2;
    record.comPort = 14;
    record.scheme = "Factory \"B\", night";
    record.ok = false;
    record.failedStep = kStepCustomPass;
    record.systemDeleted = 4;
    record.customDeleted = 7;
    record.stayed = 1;
    record.ending = kEndingCompleted;

    EXPECT_EQ(recordLine(record),
              "2026-12-12T19:29:12.246+01:00,2026-12-12T19:30:14.123+01:00,61876,line3-st2,2,14,"
              "\"Factory \"\"B\"\", night\",FAIL,custom pass,4,7,1,completed\r\n");

    record.ok = true;
    record.failedStep.clear();
    record.scheme = "Daily";
    record.stayed = 0;
    // A passing job writes OK and an empty failed_step.
    EXPECT_EQ(recordLine(record),
              "2026-12-12T19:29:12.246+01:00,2026-12-12T19:30:14.123+01:00,61876,line3-st2,2,14,"
              "Daily,OK,,4,7,0,completed\r\n");

    EXPECT_EQ(headerLine(),
              "start,end,duration_ms,station,fixture,com_port,scheme,verdict,failed_step,"
              "system_deleted,custom_deleted,stayed,ending\r\n");
}
