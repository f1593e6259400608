/*
 * Exercises the dry run end to end through runSchemeCheck. Each test writes a cfg.ini into a fresh
 * CheckFixture, lays files under the emulated handset, runs the checker with --scheme and
 * --handset, and reads the text or JSON report. The JSON tests walk dryRun.systemPass, customPass
 * and the ok flags, while the text tests look for whole report lines. One test calls
 * HandsetFolder::resolve directly to pin which handset paths are refused and with what reason.
 */
#include "schemecheck/DryRun.h"
#include "schemecheck/HandsetFolder.h"
#include "schemecheck/tests/CheckFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fs = std::filesystem;

namespace {

// SchemeA mixes a lowercase drive and folder (x:\SYS), a forward-slash path, a folder the tests
// never make (gone) and one left empty (none). Empty points at a folder with no file.
const char *const kCfg =
    "[comm]\nselectlist=SchemeA,Empty\n"
    "[SchemeA]\nSysFPath=x:\\SYS\nCustomFPath=X:/user1,X:\\gone,X:\\none\n"
    "DelSysFPrefix=abc,log_\nRemainSysF=keep\nDelCustomF=1\n"
    "[Empty]\nSysFPath=X:\\empty\nDelSysFPrefix=a\n";

// Collects the names of the pass's files whose action matches, in the order the report lists them.
// A pass with no files array gives an empty list.
std::vector<std::string> filesWith(const QJsonObject &pass, const QString &action)
{
    std::vector<std::string> names;
    for (const QJsonValue &file : pass["files"].toArray()) {
        if (file["action"].toString() == action)
            names.push_back(file["name"].toString().toStdString());
    }
    return names;
}

} // namespace

// The handset folders differ in case from the cfg (X/sys for x:\SYS, X/User1 for X:/user1) and
// still resolve, while ABC.txt is kept: the test expects folder lookup to ignore case and token
// matching to respect it.
TEST(DryRun, listsWhatEachPassDeletesAndWhatRemainTokensSpare)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    for (const char *file : {"X/sys/abc1.txt", "X/sys/abclog_.bin", "X/sys/abc_keep.txt",
                             "X/sys/other", "X/sys/ABC.txt", "X/User1/u1.dat", "X/none/.keepdir"})
        f.addFile(file);
    // Removing the placeholder leaves X/none as a folder that exists but is empty, which
    // customPass[2] reports as noFile, unlike the absent X/gone.
    fs::remove(fs::path(f.handset()) / "X/none/.keepdir");
    // A subfolder whose name holds the abc token; it is in none of the delete, spare or keep lists
    // the test checks.
    fs::create_directories(fs::path(f.handset()) / "X/sys/abc_folder");

    // Expects 1, the status for a usable file with warnings.
    EXPECT_EQ(f.run({"--json", "--scheme", "SchemeA", "--handset", f.handset(), f.cfg()}), 1);
    const QJsonObject run = QJsonDocument::fromJson(QByteArray::fromStdString(f.out())).object()["dryRun"].toObject();
    const QJsonObject system = run["systemPass"].toObject();
    // abclog_.bin holds both abc and log_ and is still expected once in the delete list.
    EXPECT_EQ(filesWith(system, "delete"), (std::vector<std::string>{"abc1.txt", "abclog_.bin"}));
    // Both prefixes occur in it, and it takes a single entry all the same.
    EXPECT_EQ(system["files"][3]["times"].toInt(), 1);
    // abc_keep.txt holds the delete token abc, but it also holds the RemainSysF token keep, so it
    // is spared. Its entry at index 2 names the token that spared it.
    EXPECT_EQ(filesWith(system, "spare"), std::vector<std::string>{"abc_keep.txt"});
    EXPECT_EQ(system["files"][2]["remainToken"].toString(), "keep");
    EXPECT_EQ(filesWith(system, "keep"), (std::vector<std::string>{"ABC.txt", "other"}));
    // A deleted entry reports the outcome "deleted" and carries no failure field.
    EXPECT_EQ(system["files"][3]["outcome"].toString(), "deleted");
    EXPECT_FALSE(system["files"][3].toObject().contains("failure"));
    // The system pass succeeds with a null systemFailure even though the job as a whole fails
    // later.
    EXPECT_TRUE(run["systemPassOk"].toBool());
    EXPECT_TRUE(run["systemFailure"].isNull());
    // The custom pass fails at the missing folder.
    EXPECT_FALSE(run["jobOk"].toBool());

    // One entry per CustomFPath folder, in the order written: user1, gone, none.
    const QJsonArray custom = run["customPass"].toArray();
    ASSERT_EQ(custom.size(), 3);
    EXPECT_TRUE(custom[0]["reached"].toBool());
    // With DelCustomF=1, X:/user1 reaches X/User1 and lists u1.dat for deletion.
    EXPECT_EQ(filesWith(custom[0].toObject(), "delete"), std::vector<std::string>{"u1.dat"});
    // gone was never made, so its entry names a problem instead of files.
    EXPECT_EQ(custom[1]["problem"].toString(), "no such folder on the handset");
    EXPECT_TRUE(custom[2]["noFile"].toBool());
    EXPECT_TRUE(fs::exists(fs::path(f.handset()) / "X/sys/abc1.txt")) << "a dry run deletes nothing";
}

// Each row of the table is one way the station's delete can fail; every row gets a fresh fixture
// and the same cfg.
TEST(DryRun, aDeleteTheStationFailsFailsTheDryRunWithAWarning)
{
    struct Case
    {
        const char *what;
        const char *file;
        const char *key;
        const char *reasonPart;
        const char *line;
    } const cases[] = {
        {"a name the library refuses", "X/sys/abc\\x", "SysFPath",
         "its delete fails (the library refuses the name: it holds a backslash",
         "    delete  abc\\x  FAILS: the library refuses the name: it holds a backslash, which the library reads "
         "as a path separator; the file stays\n"},
    };
    for (const auto &c : cases) {
        CheckFixture f;
        f.writeCfg(kCfg);
        f.addFile("X/sys/abc1.txt");
        // On a POSIX file system a backslash is an ordinary name character, so this makes a single
        // file in X/sys whose name holds one.
        f.addFile(c.file);
        // In byte order the backslash sorts before z, so abcz comes after the failing delete and
        // is reported as not reached.
        f.addFile("X/sys/abcz");
        f.addFile("X/User1/u1.dat");
        // Status 1: the failing delete turns into a warning, and the file stays usable.
        EXPECT_EQ(f.run({"--scheme", "SchemeA", "--handset", f.handset(), f.cfg()}), 1) << c.what;
        const std::string &out = f.out();
        EXPECT_NE(out.find("System-file pass: FAILS"), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find("    delete  abcz  STAYS: not reached"), std::string::npos) << c.what;
        // A failing system pass stops the job before the custom pass, so u1.dat is never tried.
        EXPECT_NE(out.find("Custom pass, every file found deleted: not reached (the system-file pass fails)"),
                  std::string::npos) << c.what;
        EXPECT_NE(out.find("Job: ends \"Operation Fail\""), std::string::npos) << c.what;
        // Warning lines read "[section] key: reason", so matching on "] SysFPath: " ties the
        // warning to the row's key.
        EXPECT_NE(out.find(std::string("] ") + c.key + ": "), std::string::npos) << c.what;
        EXPECT_NE(out.find(c.reasonPart), std::string::npos) << c.what;
        EXPECT_NE(out.find("the system-file pass stops there and fails"), std::string::npos) << c.what;
    }
}

// Tokens match wherever they occur in a name. a.tmp and z.log are deleted although neither starts
// with its token, and tmp_log.txt, which holds both tokens, appears only once.
TEST(DryRun, aNameHoldingTwoDeletePrefixesIsListedAndDeletedOnce)
{
    CheckFixture f;
    f.writeCfg("[comm]\nselectlist=Tmp\n[Tmp]\nSysFPath=X:\\sys\nDelSysFPrefix=tmp,log\n");
    for (const char *file : {"X/sys/a.tmp", "X/sys/tmp_log.txt", "X/sys/z.log"})
        f.addFile(file);
    // Exit 0: nothing fails and the cfg has no pitfall.
    EXPECT_EQ(f.run({"--scheme", "Tmp", "--handset", f.handset(), f.cfg()}), 0) << f.out();
    const std::string &out = f.out();
    // The three delete lines must be adjacent and in name order, with no second line for
    // tmp_log.txt.
    EXPECT_NE(out.find("    delete  a.tmp\n    delete  tmp_log.txt\n    delete  z.log\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Job: ends OK\n"), std::string::npos) << out;
}

TEST(DryRun, anEmptySystemFolderFailsTheSystemPass)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    // X/empty exists but holds no file, which is enough to fail the system pass.
    fs::create_directories(fs::path(f.handset()) / "X/empty");
    EXPECT_EQ(f.run({"--scheme", "Empty", "--handset", f.handset(), f.cfg()}), 1);
    EXPECT_NE(f.out().find("System-file pass: FAILS"), std::string::npos) << f.out();
    EXPECT_NE(f.out().find("the folder holds no file"), std::string::npos);
    // The handset folder exists, so the unknown scheme Nope reaches the selectlist lookup and
    // exits 2.
    EXPECT_EQ(f.run({"--scheme", "Nope", "--handset", f.handset(), f.cfg()}), 2);
}

// No cfg is written here; resolve returns false and sets problem for any path it will not use.
TEST(DryRun, handsetPathsNeverLeaveTheHandsetFolder)
{
    CheckFixture f;
    f.addFile("X/sys/a");
    // addFile works relative to handsets/COM3, so this makes handsets/outside/b, a sibling of the
    // handset folder.
    f.addFile("../outside/b");
    // X/link leads out of the handset folder to that sibling.
    fs::create_directory_symlink(fs::path(f.handset()) / "../outside", fs::path(f.handset()) / "X/link");
    const HandsetFolder handset(f.handset());
    std::string problem;
    EXPECT_TRUE(handset.resolve("x:\\SYS\\.\\", problem));
    EXPECT_TRUE(handset.resolve("X:/sys", problem));
    // These are refused in turn: climbing above the handset with .., a link out of it, a second
    // drive inside the path, paths with no drive, and the empty path.
    for (const char *path : {"X:\\sys\\..\\..\\..", "X:\\link", "X:\\sys\\C:", "sys", "", "..\\outside"}) {
        EXPECT_FALSE(handset.resolve(path, problem)) << path;
    }
    // Checked alone once more, so that problem holds this path's reason.
    EXPECT_FALSE(handset.resolve("X:\\link", problem));
    EXPECT_EQ(problem, "the path leaves the handset folder");

    // Each refusal says why; a link out of the handset is refused before
    // anyone asks what lies at its end.
    fs::create_symlink(fs::path(f.handset()) / "../outside/b", fs::path(f.handset()) / "X/sys/b");
    const struct {
        const char *path;
        const char *problem;
    } cases[] = {
        {"sys\\a", "not a handset path: it names no drive such as X:"},
        {"X:\\sys\\a", "no such folder on the handset"},
        {"X:\\nothere", "no such folder on the handset"},
        {"X:\\sys\\b", "the path leaves the handset folder"},
    };
    // X:\sys\a exists but is a file, hence "no such folder". X:\sys\b also ends at a file, yet its
    // reason is that the link leaves the handset.
    for (const auto &c : cases) {
        EXPECT_FALSE(handset.resolve(c.path, problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
}

// The name is 73 bytes: abc followed by 70 n. The report shows its first 63, which no file
// carries, so that delete fails and the pass fails with it.
TEST(DryRun, aNameLongerThanTheNameBufferIsFlagged)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    const std::string longName = "abc" + std::string(70, 'n');
    f.addFile("X/sys/" + longName);
    EXPECT_EQ(f.run({"--scheme", "SchemeA", "--handset", f.handset(), f.cfg()}), 1);
    EXPECT_NE(f.out().find("delete  " + longName.substr(0, 63)
                           + "  FAILS: it is longer than 63 characters and the job asks for its first 63: "
                             "no file has that name; the file stays\n"),
              std::string::npos)
        << f.out();
    EXPECT_NE(f.out().find("System-file pass: FAILS"), std::string::npos);
}

TEST(DryRun, theDrillFileIsNeverListedNorDeletedThroughALinkToTheHandsetsTopFolder)
{
    CheckFixture f;
    f.writeCfg("[comm]\nselectlist=Up\n[Up]\nSysFPath=X:\\sys\nDelSysFPrefix=a\nCustomFPath=X:\\up,x:\\UP\\X\\sys\n"
               "DelCustomF=1\n");
    const fs::path handset = f.handset();
    f.addFile("X/sys/a1");
    std::ofstream(handset / "handset.ini") << "[drill]\nconnect_ms=0\n";
    // The target .. is relative to X, so X/up leads to the handset's top folder, and x:\UP\X\sys
    // leads back into X/sys.
    fs::create_directory_symlink("..", handset / "X/up");
    fs::create_hard_link(handset / "handset.ini", handset / "X/sys/a_drill.ini");

    // Exit 0: no warning at all, so the drill file fails nothing.
    EXPECT_EQ(f.run({"--json", "--scheme", "Up", "--handset", f.handset(), f.cfg()}), 0) << f.out();
    const QJsonObject run = QJsonDocument::fromJson(QByteArray::fromStdString(f.out())).object()["dryRun"].toObject();
    // Only a1 is listed, not a_drill.ini, although both names hold the token a.
    EXPECT_EQ(filesWith(run["systemPass"].toObject(), "delete"), std::vector<std::string>{"a1"});
    const QJsonArray custom = run["customPass"].toArray();
    ASSERT_EQ(custom.size(), 2);
    EXPECT_TRUE(custom[0]["noFile"].toBool()) << "the top folder holds no file of the handset";
    // The second folder is X/sys reached through the link, and its file list stays empty: neither
    // a1 nor the drill file shows up there.
    EXPECT_TRUE(custom[1]["files"].toArray().isEmpty());
    EXPECT_TRUE(run["jobOk"].toBool());
}
