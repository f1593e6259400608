/*
 * Tests appendRecord, which adds one job's line to the day file named by the job's local end date
 * in a record folder, and recordFolderProblem, which reports a folder that cannot take records
 * before any job runs. Every RecordFileTest case gets a fresh TempFolder and the Central European
 * zone, so recordOf's end time lands in 2026-12-12.csv. The cases cover making the folder and
 * header, ending a torn last line, a lock another writer holds, folders and files that refuse
 * writes, a read-only mount, a file-size limit and concurrent writers; a failure comes back as a
 * RecordFailure with its path, reason and log line.
 */
#include "RecordTestSupport.h"

#include "records/RecordFile.h"
#include "records/RecordLine.h"
#include "records/RecordReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <set>
#include <thread>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr int64_t kWinterEvening = 1797100214123; // 2026-12-12 19:30:14.123 in Central Europe

// A passing job of 1500 ms ending at kWinterEvening; the COM port follows the fixture (fixture 1
// gives 3), and `scheme` lets callers make lines that differ.
JobRecord recordOf(int fixture, const std::string &scheme = "Daily")
{
    JobRecord record;
    record.startMs = kWinterEvening - 1500;
    record.endMs = kWinterEvening;
    record.durationMs = 1500;
    record.station = "st2";
    record.fixture = fixture;
    record.comPort = fixture + 2;
    record.scheme = scheme;
    record.ok = true;
    record.systemDeleted = 4;
    record.customDeleted = 8;
    return record;
}

class RecordFileTest : public ::testing::Test
{
protected:
    std::string folder() const { return temp.path() + "/records"; }
    std::string dayFile() const { return folder() + "/2026-12-12.csv"; }

    // Declared before `temp`, so the zone is set before the folder is made and restored only after
    // the folder is removed, members being destroyed in reverse order.
    ScopedTimeZone zone{kCentralEurope};
    TempFolder temp;
};

bool exists(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// What the yield summary reads from a day file.
DayFileCount countOf(const std::string &path)
{
    struct Ignore : RecordSink
    {
        void record(const RecordFields &) override {}
    } sink;
    // A missing file reads as empty text, which parses to zero records.
    std::string content = readFile(path).value_or("");
    return parseDayFile(content.data(), content.size(), sink);
}

} // namespace

TEST_F(RecordFileTest, theFirstRecordOfTheDayMakesTheFolderAndTheFileWithItsHeader)
{
    // A records folder not yet made, in a writable parent, is no problem beforehand.
    EXPECT_FALSE(recordFolderProblem(folder()));
    EXPECT_FALSE(appendRecord(folder(), recordOf(1)));
    EXPECT_FALSE(appendRecord(folder(), recordOf(2)));
    EXPECT_EQ(readFile(dayFile()), headerLine() + recordLine(recordOf(1)) + recordLine(recordOf(2)));

    // The next day has a file of its own.
    JobRecord tomorrow = recordOf(1);
    // Adding 24 hours moves the local end date to 2026-12-13, so the file follows the end time.
    tomorrow.endMs += 24 * 3600 * 1000;
    EXPECT_FALSE(appendRecord(folder(), tomorrow));
    EXPECT_EQ(readFile(folder() + "/2026-12-13.csv"), headerLine() + recordLine(tomorrow));
}

TEST_F(RecordFileTest, anEmptyFileLeftBehindGetsTheHeader)
{
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    writeFile(dayFile(), "");
    // The header is written into an existing empty file too, not only into a new one.
    EXPECT_FALSE(appendRecord(folder(), recordOf(1)));
    EXPECT_EQ(readFile(dayFile()), headerLine() + recordLine(recordOf(1)));
}

TEST_F(RecordFileTest, aLastLineTornByAPowerCutIsEndedBeforeTheNextRecord)
{
    struct Case
    {
        const char *behaviour;
        std::string torn;  // what the cut left after the last whole line
        std::string ended; // what the next append puts before its record
        int64_t records;   // the whole records the file then holds
    };
    const std::string whole = recordLine(recordOf(1));
    const std::string stamp = "2026-12-12T19:30:14.123+01:00";
    // A cut between fields or after a closed quote needs only a CRLF; a cut inside an open quoted
    // field gets a closing quote first, or the new record would read as part of that field; a
    // record that only lost its LF gets just the LF and counts again, hence 3; a quote inside an
    // unquoted field opens nothing.
    const Case cases[] = {
        {"between two fields", whole.substr(0, 40), "\r\n", 2},
        {"between the CR and the LF of a whole record", whole.substr(0, whole.size() - 1), "\n", 3},
        {"inside a quoted scheme name", stamp + ",x,1,st2,1,3,\"Line \"\"A", "\"\r\n", 2},
        {"after a quoted scheme name", stamp + ",x,1,st2,1,3,\"Line, A\",O", "\r\n", 2},
        {"inside a quoted field that spans a line break", stamp + ",x,1,st2,1,3,\"Line\r\nA, \"\"B", "\"\r\n", 2},
        {"just after a line break inside a quoted field", stamp + ",x,1,st2,1,3,\"Line\r\n", "\"\r\n", 2},
        {"after a line with a quote inside an unquoted field", "x,Dai\"ly,y\r\n" + whole.substr(0, 40), "\r\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        TempFolder station;
        const std::string records = station.path() + "/records";
        const std::string file = records + "/2026-12-12.csv";
        ASSERT_EQ(::mkdir(records.c_str(), 0777), 0);
        // Each case has a station folder of its own: header, one whole record, then the torn text.
        const std::string before = headerLine() + whole + c.torn;
        writeFile(file, before);

        EXPECT_FALSE(appendRecord(records, recordOf(2)));

        EXPECT_EQ(readFile(file), before + c.ended + recordLine(recordOf(2)));
        // No record after the torn one is swallowed by it, and a whole one
        // that only lacked its LF counts again.
        EXPECT_EQ(countOf(file).records, c.records);
    }

    // A file that holds only a torn header: no second header, the record on a line of its own.
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    // A file holding only a torn header is not empty, so no header is added: the text is ended
    // with a CRLF and the record follows.
    writeFile(dayFile(), "start,end,dur");
    EXPECT_FALSE(appendRecord(folder(), recordOf(1)));
    EXPECT_EQ(readFile(dayFile()), "start,end,dur\r\n" + whole);
}

TEST_F(RecordFileTest, aLockHeldByAnotherWriterGivesTheRecordUpWithinTheBound)
{
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    const std::string before = headerLine() + recordLine(recordOf(1));
    writeFile(dayFile(), before);
    // Another open file description: a lock of its own, as another program's.
    const int holder = ::open(dayFile().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Both fixtures at once: the second waits for the first within the same bound.
    auto fixture2 = std::async(std::launch::async, [&] { return appendRecord(folder(), recordOf(2)); });
    const std::optional<RecordFailure> failed1 = appendRecord(folder(), recordOf(1));
    const std::optional<RecordFailure> failed2 = fixture2.get();
    const Clock::duration took = Clock::now() - start;
    ::close(holder);

    // The log line names the day file and the wait bound; both writers get the same text.
    const std::string line = "record not written: " + dayFile() + ": locked by another writer for more than 2 s";
    ASSERT_TRUE(failed1);
    ASSERT_TRUE(failed2);
    EXPECT_EQ(failed1->logLine(), line);
    EXPECT_EQ(failed2->logLine(), line);
    EXPECT_GE(took, kRecordLockWait);
    EXPECT_LT(took, kRecordLockWait + std::chrono::seconds(30)) << "a generous bound: a loaded machine";
    // A record given up leaves the file exactly as it was.
    EXPECT_EQ(readFile(dayFile()), before);

    // Once the lock is free, the next record gets in.
    EXPECT_FALSE(appendRecord(folder(), recordOf(2)));
    EXPECT_EQ(readFile(dayFile()), before + recordLine(recordOf(2)));
}

TEST_F(RecordFileTest, aFolderThatCannotBeWrittenOrMadeLeavesNothingBehind)
{
    // The mode bits decide for root too.
    const std::string readOnly = temp.path() + "/read-only";
    // A 0555 folder takes no new entries, so neither a day file nor a records folder can be made
    // in it.
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0555), 0);
    const std::string inReadOnly = readOnly + "/records";
    const std::string locked = temp.path() + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0777), 0);
    writeFile(locked + "/2026-12-12.csv", headerLine());
    ASSERT_EQ(::chmod((locked + "/2026-12-12.csv").c_str(), 0444), 0);
    writeFile(temp.path() + "/plain-file", "x");
    // A day file that can be written, in a folder made read-only since.
    const std::string closed = temp.path() + "/closed";
    ASSERT_EQ(::mkdir(closed.c_str(), 0777), 0);
    writeFile(closed + "/2026-12-12.csv", headerLine());
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);

    struct Case
    {
        const char *behaviour;
        std::string folder;
        std::string failedPath;
        const char *reason;
        bool problemBeforehand; // recordFolderProblem sees it too
    };
    // failedPath is the day file when the folder exists, and the folder itself when it is missing
    // or a plain file; reason is the system error's text. problemBeforehand is false only for the
    // read-only day file, whose folder can be written.
    const Case cases[] = {
        {"a read-only folder", readOnly, readOnly + "/2026-12-12.csv", "Permission denied", true},
        {"a missing folder in a read-only one", inReadOnly, inReadOnly, "Permission denied", true},
        {"a missing folder whose parent is missing", temp.path() + "/share/records", temp.path() + "/share/records",
         "No such file or directory", true},
        {"a file where the folder should be", temp.path() + "/plain-file", temp.path() + "/plain-file",
         "Not a directory", true},
        {"a read-only day file", locked, locked + "/2026-12-12.csv", "Permission denied", false},
        {"a read-only folder with its day file there", closed, closed + "/2026-12-12.csv", "Permission denied",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        const std::optional<RecordFailure> failed = appendRecord(c.folder, recordOf(1));
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->path, c.failedPath);
        EXPECT_EQ(failed->reason, c.reason);
        // The log line is "record not written: ", the path, ": " and the reason.
        EXPECT_EQ(failed->logLine(), "record not written: " + c.failedPath + ": " + c.reason);
        EXPECT_EQ(recordFolderProblem(c.folder).has_value(), c.problemBeforehand);
    }
    // A failure leaves nothing behind: no day file, no records folder, no parent folder, and
    // existing day files keep only their header.
    EXPECT_FALSE(exists(readOnly + "/2026-12-12.csv"));
    EXPECT_FALSE(exists(inReadOnly));
    EXPECT_FALSE(exists(temp.path() + "/share"));
    EXPECT_EQ(readFile(locked + "/2026-12-12.csv"), headerLine());
    EXPECT_EQ(readFile(closed + "/2026-12-12.csv"), headerLine());
}

TEST_F(RecordFileTest, aReadOnlyMountIsNamedAsSuch)
{
    const std::string mountPoint = temp.path() + "/mount";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0777), 0);
    // In a mount namespace of the child's own, so nothing outlives the test.
    const int code = inChild([&] {
        // A plain mount namespace first, then one inside a user namespace for a process without
        // the privilege; 77 marks a setup this machine cannot give and becomes a skip.
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return 77;
        // Making / private and recursive keeps the tmpfs mount and its remount from reaching the
        // parent namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("records", mountPoint.c_str(), "tmpfs", 0, "mode=0777") != 0)
            return 77;
        const std::string records = mountPoint + "/records";
        if (::mkdir(records.c_str(), 0777) != 0)
            return 2;
        writeFile(records + "/2026-12-12.csv", headerLine());
        // The folder and its day file are made first, then the mount turns read-only.
        if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return 77;
        const std::string reason = "Read-only file system";
        int wrong = 0;
        // Both a folder that exists and one still to be made must report the read-only file
        // system, beforehand and on an append.
        for (const std::string &folder : {records, mountPoint + "/new"}) {
            const std::optional<RecordFailure> before = recordFolderProblem(folder);
            const std::optional<RecordFailure> failed = appendRecord(folder, recordOf(1));
            wrong += !before || before->reason != reason || !failed || failed->reason != reason;
        }
        // 0 only if all four answers named the read-only file system and the day file still holds
        // just its header; 1 otherwise, 2 if the folder could not be made.
        return wrong == 0 && readFile(records + "/2026-12-12.csv") == headerLine() ? 0 : 1;
    });
    if (code == 77)
        GTEST_SKIP() << "no mount namespace to mount a read-only file system in";
    EXPECT_EQ(code, 0);
}

TEST_F(RecordFileTest, aFullDiskTakesNoPartOfTheRecord)
{
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    const std::string before = headerLine() + recordLine(recordOf(1));
    writeFile(dayFile(), before);
    // A file-size limit a few bytes past the file's end: the line gets in only in part.
    const int code = inChild([&] {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG, "File too large",
        // instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes past the end: the record line is longer, so only part of it fits, and the file
        // read after must show that part gone again.
        const rlimit limit{before.size() + 10, before.size() + 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        const std::optional<RecordFailure> failed = appendRecord(folder(), recordOf(2));
        return failed && failed->reason == "File too large" ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(dayFile()), before);

    // A first record of the day that does not get in leaves no folder and no file.
    TempFolder station;
    const std::string records = station.path() + "/records";
    EXPECT_EQ(inChild([&] {
                  std::signal(SIGXFSZ, SIG_IGN);
                  // A 20-byte limit cannot hold the header, so the first record of the day fails;
                  // the child returns 0 when appendRecord reports that failure.
                  const rlimit limit{20, 20};
                  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                      return 2;
                  return appendRecord(records, recordOf(2)) ? 0 : 1;
              }),
              0);
    EXPECT_FALSE(exists(records));
}

TEST_F(RecordFileTest, recordsAppendedAtOnceNeverMixInsideALine)
{
    // Both fixtures of this program, and a second program on the same folder,
    // appending at the same time from the first record of the day on.
    constexpr int kPerWriter = 200;
    // 300-byte scheme names make each line long, so interleaved writes would show as split lines.
    const std::string longName(300, 'n');
    auto appendMany = [&](int fixture) {
        int failures = 0;
        for (int i = 0; i < kPerWriter; ++i)
            failures += appendRecord(folder(), recordOf(fixture, longName + std::to_string(i))) ? 1 : 0;
        return failures;
    };
    // The forked child plays the second program, writing fixture 3 from a process of its own.
    const pid_t other = ::fork();
    if (other == 0)
        ::_exit(appendMany(3) == 0 ? 0 : 1);
    int failures[2] = {};
    std::thread fix1([&] { failures[0] = appendMany(1); });
    std::thread fix2([&] { failures[1] = appendMany(2); });
    fix1.join();
    fix2.join();
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);

    const std::string content = readFile(dayFile()).value_or("");
    // The file must end in a CRLF: no writer left a line open.
    ASSERT_EQ(content.substr(content.size() - 2), "\r\n");
    const std::vector<std::string> lines = crlfLines(content);
    // One header and 600 records: racing for the day's first record gave no second header.
    ASSERT_EQ(lines.size(), 1u + 3 * kPerWriter);
    EXPECT_EQ(lines[0] + "\r\n", headerLine());
    std::set<std::string> seen;
    for (size_t i = 1; i < lines.size(); ++i)
        seen.insert(lines[i] + "\r\n");
    std::set<std::string> expected;
    for (int fixture = 1; fixture <= 3; ++fixture) {
        for (int i = 0; i < kPerWriter; ++i)
            expected.insert(recordLine(recordOf(fixture, longName + std::to_string(i))));
    }
    // With the line count above, set equality means each written line is there once, whole, and no
    // other line is.
    EXPECT_EQ(seen, expected);
}

TEST(StationNameTest, theStationIsTheHostName)
{
    char name[256] = {};
    // Passing sizeof name - 1 leaves the last byte zero, so the name ends even if cut short.
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(stationName(), name);
    EXPECT_FALSE(stationName().empty());
}
