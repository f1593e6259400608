/*
 * Runs one whole job through the process-wide path: a job built from a fixture number alone,
 * reading theScheme() and fixtureTable(), against the library linkedDevApi() returns, on a handset
 * laid out as folders on disk. The test creates the handset's files, sets the scheme and the row,
 * starts the job and waits until it is destroyed. It then compares the files that remain with what
 * the scheme's rules leave.
 */
#include "JobHarness.h"

#include "devlink/DevLink.h"
#include "job/TThreadFmt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

void writeFile(const QString &path, const QByteArray &content = "x")
{
    // The parent folders are made first. A fatal ASSERT here ends only this helper, not the
    // calling test.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every regular file under `root`, relative to it, sorted.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    const QDir base(root);
    QDir::Filters filter = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    // Walks breadth-first: folders are queued and visited in turn, and files are collected. An
    // empty folder adds nothing to the result.
    QStringList pending{root};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo &entry : dir.entryInfoList(filter)) {
            if (entry.isDir())
                pending.append(entry.filePath());
            else
                files.append(base.relativeFilePath(entry.filePath()));
        }
    }
    // Sorted so the comparison does not depend on the order of the directory listing.
    files.sort();
    return files;
}

} // namespace

// The station's own path: the process-wide fixture table and scheme, the
// library we ship, real threads and real pauses.
TEST(EmulatedHandsetTest, aWholeJobDeletesExactlyTheFilesTheSchemeSelects)
{
    QTemporaryDir station;
    ASSERT_TRUE(station.isValid());
    const QString handset = station.filePath("handsets/COM5");
    writeFile(handset + "/handset.ini", "[drill]\nconnect_ms=0\n");
    for (const char *name : {"X/sys/SYS_log1.dat", "X/sys/old_SYS.txt", "X/sys/SYS_keep.dat", "X/sys/cal.bin",
                             "X/sys/sub/SYS_inner.dat", "X/user/u1.jpg", "X/user/u2.jpg", "X/other/SYS_o.dat"})
        writeFile(handset + "/" + name);
    // An empty custom folder adds nothing to the listing, whatever the job does with it.
    ASSERT_TRUE(QDir().mkpath(handset + "/X/empty"));

    // The handset folder is named relative to the station, so the working directory is switched
    // there for the job. It is put back before any assertion on the job's outcome.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(station.path()));

    Scheme &scheme = theScheme();
    // The scheme is process-wide, so it is reset first; otherwise fields set by an earlier test
    // would carry over.
    scheme = Scheme{};
    scheme.name = "Line A";
    scheme.sysFPath = "X:\\sys";
    scheme.delSysFPrefix[0] = "SYS";
    scheme.remainSysF[0] = "keep";
    scheme.customFPath[0] = "X:\\empty";
    scheme.customFPath[1] = "X:\\user";
    scheme.delCustomF = true;

    RecordingDisplay display;
    FixtureRow &row = fixtureTable()[1];
    row.station = &display;
    row.comPort = 5;
    row.enabled = true;
    const DevApi &api = linkedDevApi();
    api.DevAcquireHandle(&row.deviceHandle);
    ASSERT_EQ(api.DevInit(row.deviceHandle, 0), 0);

    auto *job = new TThreadFmt(1);
    job->start();
    const bool ended = waitDestroyed(job);
    api.DevReleaseHandle(&row.deviceHandle);
    // Cleared before the fatal ASSERT below, because the row outlives this test and would
    // otherwise keep pointing at the local display.
    row.station = nullptr;
    QDir::setCurrent(before);
    ASSERT_TRUE(ended);

    EXPECT_EQ(display.verdict(), "OK");
    EXPECT_EQ(display.log().back(), "Finish Format FAT");
    // SYS_log1.dat and both user files go. old_SYS.txt lacks the prefix, SYS_keep.dat holds the
    // remain word, sub/SYS_inner.dat sits one folder down, and X/other is not in the scheme, so
    // all of these stay.
    EXPECT_EQ(filesUnder(handset), (QStringList{"X/other/SYS_o.dat", "X/sys/SYS_keep.dat", "X/sys/cal.bin",
                                                "X/sys/sub/SYS_inner.dat", "handset.ini"}));
}
