#include "schemecheck/DryRun.h"
#include "schemecheck/HandsetFolder.h"
#include "schemecheck/tests/CheckFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fs = std::filesystem;

namespace {

const char *const kCfg =
    "[comm]\nselectlist=SchemeA,Empty\n"
    "[SchemeA]\nSysFPath=x:\\SYS\nCustomFPath=X:/user1,X:\\gone,X:\\none\n"
    "DelSysFPrefix=abc,log_\nRemainSysF=keep\nDelCustomF=1\n"
    "[Empty]\nSysFPath=X:\\empty\nDelSysFPrefix=a\n";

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

TEST(DryRun, listsWhatEachPassDeletesAndWhatRemainTokensSpare)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    for (const char *file : {"X/sys/abc1.txt", "X/sys/abclog_.bin", "X/sys/abc_keep.txt",
                             "X/sys/other", "X/sys/ABC.txt", "X/User1/u1.dat", "X/none/.keepdir"})
        f.addFile(file);
    fs::remove(fs::path(f.handset()) / "X/none/.keepdir");
    fs::create_directories(fs::path(f.handset()) / "X/sys/abc_folder");

    EXPECT_EQ(f.run({"--json", "--scheme", "SchemeA", "--handset", f.handset(), f.cfg()}), 1);
    const QJsonObject run = QJsonDocument::fromJson(QByteArray::fromStdString(f.out())).object()["dryRun"].toObject();
    const QJsonObject system = run["systemPass"].toObject();
    EXPECT_EQ(filesWith(system, "delete"), (std::vector<std::string>{"abc1.txt", "abclog_.bin"}));
    EXPECT_EQ(system["files"][3]["times"].toInt(), 2);
    EXPECT_EQ(filesWith(system, "spare"), std::vector<std::string>{"abc_keep.txt"});
    EXPECT_EQ(system["files"][2]["remainToken"].toString(), "keep");
    EXPECT_EQ(filesWith(system, "keep"), (std::vector<std::string>{"ABC.txt", "other"}));
    EXPECT_TRUE(run["systemPassOk"].toBool());

    const QJsonArray custom = run["customPass"].toArray();
    ASSERT_EQ(custom.size(), 3);
    EXPECT_EQ(filesWith(custom[0].toObject(), "delete"), std::vector<std::string>{"u1.dat"});
    EXPECT_EQ(custom[1]["problem"].toString(), "no such folder on the handset");
    EXPECT_TRUE(custom[2]["noFile"].toBool());
    EXPECT_TRUE(fs::exists(fs::path(f.handset()) / "X/sys/abc1.txt")) << "a dry run deletes nothing";
}

TEST(DryRun, anEmptySystemFolderFailsTheSystemPass)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    fs::create_directories(fs::path(f.handset()) / "X/empty");
    EXPECT_EQ(f.run({"--scheme", "Empty", "--handset", f.handset(), f.cfg()}), 1);
    EXPECT_NE(f.out().find("System-file pass: FAILS"), std::string::npos) << f.out();
    EXPECT_NE(f.out().find("the folder holds no file"), std::string::npos);
    EXPECT_EQ(f.run({"--scheme", "Nope", "--handset", f.handset(), f.cfg()}), 2);
}

TEST(DryRun, handsetPathsNeverLeaveTheHandsetFolder)
{
    CheckFixture f;
    f.addFile("X/sys/a");
    f.addFile("../outside/b");
    fs::create_directory_symlink(fs::path(f.handset()) / "../outside", fs::path(f.handset()) / "X/link");
    const HandsetFolder handset(f.handset());
    std::string problem;
    EXPECT_TRUE(handset.resolve("x:\\SYS\\.\\", problem));
    EXPECT_TRUE(handset.resolve("X:/sys", problem));
    for (const char *path : {"X:\\sys\\..\\..\\..", "X:\\link", "X:\\sys\\C:", "sys", "", "..\\outside"}) {
        EXPECT_FALSE(handset.resolve(path, problem)) << path;
    }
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
    for (const auto &c : cases) {
        EXPECT_FALSE(handset.resolve(c.path, problem)) << c.path;
        EXPECT_EQ(problem, c.problem) << c.path;
    }
}

TEST(DryRun, aNameLongerThanTheNameBufferIsFlagged)
{
    CheckFixture f;
    f.writeCfg(kCfg);
    const std::string longName = "abc" + std::string(70, 'n');
    f.addFile("X/sys/" + longName);
    EXPECT_EQ(f.run({"--scheme", "SchemeA", "--handset", f.handset(), f.cfg()}), 1);
    EXPECT_NE(f.out().find("longer than 63 characters"), std::string::npos) << f.out();
    EXPECT_NE(f.out().find("delete  " + longName.substr(0, 63) + "\n"), std::string::npos);
}
