/*
 * Checks the line each job appends to the day's CSV file in its record folder. It covers the
 * columns taken from the connect request, the scheme and the outcome, when the line is written
 * relative to the Start caption, how two fixtures share a file, and what a failed write does to
 * the log and the verdict. A scripted clock fixes the start and end instants, so each expected
 * line is lineOf plus the columns from the scheme on. Cases run with their own device, display and
 * scheme through JobRun, while the harness's record and clock pointers are swapped per case.
 */
#include "JobHarness.h"

#include "config/RecordSetting.h"
#include "job/JobClock.h"
#include "job/TThreadFmt.h"
#include "records/RecordFile.h"
#include "records/tests/RecordTestSupport.h"

#include <QPointer>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>

using Lines = std::vector<std::string>;

namespace {

constexpr const char *kHeader =
    "start,end,duration_ms,station,fixture,com_port,scheme,verdict,failed_step,"
    "system_deleted,custom_deleted,stayed,ending\r\n";

// The job starts at 19:30:14.123 in Central Europe on 2026-12-12; its verdict
// shows 4232 ms later on the wall clock, 4230 ms later on the steady one.
class ScriptedClock : public JobClock
{
public:
    JobInstant now() override
    {
        std::lock_guard lock(m_mutex);
        // The first call returns the start instant and every later call the end instant. The lock
        // covers calls that come from the job's thread.
        return m_calls++ == 0 ? JobInstant{1797100214123, 1000} : JobInstant{1797100218355, 5230};
    }

private:
    std::mutex m_mutex;
    int m_calls = 0;
};

// The line of a job of the scripted clock on fixture 1 (COM3): the columns
// from the scheme on.
std::string lineOf(const std::string &fromScheme)
{
    // The duration is 4230, the steady difference of 5230 minus 1000, not the wall clock's
    // difference. Fixture 0 shows as 1, with its port 3.
    return "2026-12-12T19:30:14.123+01:00,2026-12-12T19:30:18.355+01:00,4230," + stationName() + ",1,3," + fromScheme
           + "\r\n";
}

// A station that looks into the record file when the Start caption comes back.
class CaptionWatchingDisplay : public RecordingDisplay
{
public:
    std::string file;
    std::optional<std::string> atStart;

    void SetStartCaption(const std::string &caption) override
    {
        // The file is read before the caption is passed on, so atStart holds the file as it stood
        // when Start came back.
        if (caption == "Start")
            atStart = readFile(file);
        RecordingDisplay::SetStartCaption(caption);
    }
};

class JobRecordTest : public JobHarness
{
protected:
    JobRecordTest()
    {
        // Records go under the temporary station folder; withoutARecordFolder checks that this
        // folder stays empty.
        setting.folder = station.path() + "/records";
        record = &setting;
        scheme.delSysFPrefix[0] = "SYS";
        scheme.customFPath[0] = "/c1";
        scheme.delCustomF = true;
        // keep.txt lacks the SYS prefix, so a passing job deletes 2 system names and 3 custom
        // names, which gives the 2,3,0 of the expected lines.
        device.folders["/sys"] = {"SYS_a", "keep.txt", "SYS_b"};
        device.folders["/c1"] = {"u1", "u2", "u3"};
    }

    // Every scheme of a table of cases like the harness's own.
    void scriptLikeHarness(JobRun &run)
    {
        // Copies the harness script into a case's own device and scheme, which runJob(run) uses
        // instead of the harness's.
        run.scheme = scheme;
        run.device.folders = device.folders;
    }

    std::string dayFile() const { return setting.folder + "/2026-12-12.csv"; }

    ScopedTimeZone zone{kCentralEurope};
    TempFolder station;
    RecordSetting setting;
};

} // namespace

TEST_F(JobRecordTest, eachJobLeavesOneLineOfWhatItDidAndHowItEnded)
{
    struct Case
    {
        const char *behaviour;
        std::function<void(JobRun &)> script;
        const char *verdict;
        std::string fromScheme;
    };
    // Deletes are numbered across the whole job: 1 and 2 are SYS_a and SYS_b, and 3 to 5 are u1 to
    // u3. So deleteResultAt[4] keeps u2 and gives 2,2,1. closeResultAt[2] fails the close of /c1,
    // the job's second close, after all three of its names were deleted.
    const Case cases[] = {
        {"a job that passed; its port is the one its connect request carried, its scheme as the tool shows it",
         [this](JobRun &run) {
             // The name holds a comma, so its expected column is quoted.
             run.scheme.name = "Sch\xe9ma, night";
             run.device.afterCall = [this](const std::string &call) {
                 // The port changes after the connect, yet the line keeps 3, the port the connect
                 // request carried.
                 if (call == "DevFindFirst(7,/sys,*.*,1)")
                     rows[0].comPort = 9; // the COM dialog's OK, meanwhile
             };
         },
         "OK", "\"Sch\xc3\xa9ma, night\",OK,,2,3,0,completed"},
        {"a connect the handset refuses", [](JobRun &run) { run.device.connectResult = 5; }, "FAIL",
         "Line A,FAIL,connect,0,0,0,completed"},
        {"a system-file search that cannot open",
         [](JobRun &run) { run.device.findFirstResult["/sys"] = 3; }, "FAIL",
         "Line A,FAIL,system-file search,0,0,0,completed"},
        {"a system-file delete that fails", [](JobRun &run) { run.device.deleteResultAt[2] = 9; }, "FAIL",
         "Line A,FAIL,system-file delete,1,0,0,completed"},
        {"a system-file round meeting a name an earlier round deleted",
         [](JobRun &run) {
             // Because deletes never remove a name, each one answers 0. The case expects the job
             // to fail after 512 deletes among the 513 names.
             run.device.folders["/sys"].clear();
             for (int i = 0; i < 513; ++i)
                 run.device.folders["/sys"].push_back("SYS_" + std::to_string(1000 + i));
             run.device.deletesTakeEffect = false;
         },
         "FAIL", "Line A,FAIL,system-file delete,512,0,0,completed"},
        {"a custom file that stays", [](JobRun &run) { run.device.deleteResultAt[4] = 9; }, "FAIL",
         "Line A,FAIL,custom pass,2,2,1,completed"},
        {"a custom search that cannot open", [](JobRun &run) { run.device.findFirstResult["/c1"] = 4; }, "FAIL",
         "Line A,FAIL,custom pass,2,0,0,completed"},
        {"a custom search whose close fails", [](JobRun &run) { run.device.closeResultAt[2] = 1; }, "FAIL",
         "Line A,FAIL,custom pass,2,3,0,completed"},
        {"the operator's stop during the connect",
         [this](JobRun &run) {
             run.device.onConnect = [this](int32_t *) {
                 rows[0].stopFlag.store(DEV_STOP_VALUE); // the fixture's button, pressed while it waits
                 // Answers -1 once the stop is pressed. The ending column tells this stop apart
                 // from an abandon.
                 return -1;
             };
         },
         "FAIL", "Line A,FAIL,connect,0,0,0,stopped during connect"},
        {"a close during the connect",
         [](JobRun &run) {
             run.device.onConnect = [](int32_t *) {
                 TThreadFmt::abandonAll();
                 return -1;
             };
         },
         "FAIL", "Line A,FAIL,connect,0,0,0,abandoned at close"},
        {"a close during the system-file deletes",
         [](JobRun &run) {
             run.device.afterCall = [](const std::string &call) {
                 // Abandoned after the first delete, so the line counts one system delete.
                 if (call == "DevDeleteFile(7,SYS_a)")
                     TThreadFmt::abandonAll();
             };
         },
         "FAIL", "Line A,FAIL,system-file delete,1,0,0,abandoned at close"},
        {"a close after both passes succeeded",
         [](JobRun &run) {
             run.device.afterCall = [](const std::string &call) {
                 // After the disconnect both passes are done, so no step is named, yet the verdict
                 // is FAIL.
                 if (call == "DevDisconnect(7)")
                     TThreadFmt::abandonAll();
             };
         },
         "FAIL", "Line A,FAIL,,2,3,0,abandoned at close"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        TempFolder folder;
        // Each case gets a fresh folder, so its day file holds only the header and its own line.
        RecordSetting own{"records", folder.path() + "/records"};
        record = &own;
        ScriptedClock scripted;
        clock = &scripted;
        // Reset because the first case moves the port to 9.
        rows[0].comPort = 3;
        JobRun run;
        scriptLikeHarness(run);
        c.script(run);

        runJob(run);

        EXPECT_EQ(run.display.verdict(), c.verdict);
        EXPECT_EQ(readFile(own.folder + "/2026-12-12.csv"), kHeader + lineOf(c.fromScheme));
    }
}

TEST_F(JobRecordTest, theRecordIsOnDiskBeforeTheStartButtonComesBack)
{
    ScriptedClock scripted;
    clock = &scripted;
    CaptionWatchingDisplay watching;
    watching.file = dayFile();
    rows[0].station = &watching;

    runJob();

    EXPECT_EQ(watching.verdict(), "OK");
    // The whole line is already in the file when Start comes back.
    EXPECT_EQ(watching.atStart, kHeader + lineOf("Line A,OK,,2,3,0,completed"));
}

TEST_F(JobRecordTest, bothFixturesAtOnceLeaveWholeLinesNeverMixed)
{
    // Nothing to delete: the two jobs share the scripted library's folders.
    device.folders["/sys"] = {"keep.txt"};
    // With no SYS names and an empty custom folder, neither job can change what the other finds in
    // the shared fake.
    device.folders["/c1"] = {};
    RecordingDisplay second;
    rows[1].station = &second;
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        // QPointer lets waitDestroyed see a job that has already gone.
        QPointer<TThreadFmt> jobs[kFixtureCount];
        for (int f = 0; f < kFixtureCount; ++f) {
            jobs[f] = new TThreadFmt(f, environment());
            jobs[f]->start();
        }
        for (int f = 0; f < kFixtureCount; ++f)
            ASSERT_TRUE(waitDestroyed(jobs[f]));
    }

    // The system clock: the lines may spread over two days' files at midnight.
    Lines lines;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(setting.folder)) {
        ++files;
        const std::string text = readFile(entry.path().string()).value_or("");
        // Each file starts with exactly one header and ends on a complete line.
        ASSERT_EQ(text.substr(0, std::string(kHeader).size()), kHeader);
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        const Lines own = crlfLines(text.substr(std::string(kHeader).size()));
        lines.insert(lines.end(), own.begin(), own.end());
    }
    EXPECT_GE(files, 1);
    ASSERT_EQ(lines.size(), 2u * kRounds);
    int perFixture[kFixtureCount] = {};
    const std::string host = stationName();
    for (const std::string &line : lines) {
        for (int f = 0; f < kFixtureCount; ++f) {
            // Matches each line's tail from the station name on: fixture f shows as f+1 with port
            // 3+f, and nothing was deleted.
            const std::string columns = "," + host + "," + std::to_string(f + 1) + "," + std::to_string(3 + f)
                                        + ",Line A,OK,,0,0,0,completed";
            if (line.size() > columns.size() && line.compare(line.size() - columns.size(), columns.size(), columns) == 0)
                ++perFixture[f];
        }
    }
    // Each fixture left all 25 of its lines whole; a mixed line would match neither tail.
    EXPECT_EQ(perFixture[0], kRounds);
    EXPECT_EQ(perFixture[1], kRounds);
}

TEST_F(JobRecordTest, aRecordThatCannotBeWrittenKeepsTheVerdictAndSaysWhyInOneLogLine)
{
    struct Case
    {
        const char *behaviour;
        std::string folder;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        std::string failedPath;
        std::string reason;
        std::string leftBehind; // what must not exist afterwards
    };
    const std::string readOnly = station.path() + "/read-only";
    const std::string share = station.path() + "/share";
    const Case cases[] = {
        {"a read-only folder", readOnly, [&] { ::mkdir(readOnly.c_str(), 0555); },
         [&] { ::chmod(readOnly.c_str(), 0755); }, readOnly + "/2026-12-12.csv", "Permission denied",
         readOnly + "/2026-12-12.csv"},
        {"a folder whose parent is missing", share + "/records", [] {}, [&] { ::mkdir(share.c_str(), 0755); },
         share + "/records", "No such file or directory", share},
    };

    // What the station shows of a job without records.
    JobRun plain;
    scriptLikeHarness(plain);
    // A run without records gives the log and captions that a failed write is measured against.
    record = nullptr;
    runJob(plain);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        RecordSetting own{c.folder, c.folder};
        record = &own;
        ScriptedClock scripted;
        clock = &scripted;
        // breakIt makes the write fail, either with a folder of mode 0555 or with a record folder
        // whose parent does not exist.
        c.breakIt();
        JobRun failed;
        scriptLikeHarness(failed);
        runJob(failed);

        EXPECT_EQ(failed.display.verdict(), "OK");
        Lines expected = plain.display.log();
        // The failure adds exactly one log line, naming the path and the system's error text, and
        // changes nothing else.
        expected.push_back("record not written: " + c.failedPath + ": " + c.reason);
        EXPECT_EQ(failed.display.log(), expected);
        EXPECT_EQ(failed.display.captions(), plain.display.captions());
        struct stat st{};
        // Nothing is left behind: there is no day file in the read-only folder, and the missing
        // parent is not created.
        EXPECT_NE(::stat(c.leftBehind.c_str(), &st), 0);

        // The next job tries again.
        c.mendIt();
        ScriptedClock again;
        clock = &again;
        JobRun next;
        scriptLikeHarness(next);
        runJob(next);
        EXPECT_EQ(next.display.log(), plain.display.log());
        // Once share exists, the job makes the records folder under it itself. This next job logs
        // nothing beyond the plain run.
        EXPECT_EQ(readFile(c.folder + "/2026-12-12.csv"), kHeader + lineOf("Line A,OK,,2,3,0,completed"));
    }
}

TEST_F(JobRecordTest, withoutARecordFolderNothingIsWritten)
{
    JobRun plain;
    scriptLikeHarness(plain);
    record = nullptr;
    runJob(plain);

    // The section without a folder, and no setting at all.
    const RecordSetting empty{"", ""};
    // Both an empty folder and a null setting leave the log as it is without records, with the
    // verdict OK.
    for (const RecordSetting *none : {&empty, static_cast<const RecordSetting *>(nullptr)}) {
        record = none;
        JobRun run;
        scriptLikeHarness(run);
        runJob(run);
        EXPECT_EQ(run.display.log(), plain.display.log());
        EXPECT_EQ(run.display.verdict(), "OK");
    }
    // Nothing was created under the station folder, not even the records folder.
    EXPECT_TRUE(std::filesystem::is_empty(station.path()));
}
