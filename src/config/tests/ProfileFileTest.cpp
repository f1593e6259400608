/*
 * Tests ProfileFile on real files in a TempCfg folder. Reads give defaults for a missing file, see
 * the file as it stands at each call, and cut values at 2047 characters or at a NUL. Writes must
 * create a missing file, keep every other byte, the permissions and a symlink, and leave no extra
 * file in the folder. A refused write throws Exception with "Unable to write to " and the path,
 * and leaves the file as it was.
 */
#include "config/ProfileFile.h"

#include "common/Exception.h"
#include "config/tests/TempCfg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char *const kFile = "; keep me\r\n[comm]\r\nSelected=0\r\nselectlist=SchemeA\r\n";

mode_t modeOf(const std::string &path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Only the permission bits are kept, so file-type bits do not disturb the comparisons.
    return st.st_mode & 07777;
}

void expectWriteRefused(ProfileFile &file)
{
    try {
        file.writeInt("comm", "Selected", 1);
        // Reached only when writeInt returned normally.
        FAIL() << "the write went through";
    } catch (const Exception &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.path());
    }
}

} // namespace

TEST(ProfileFile, readsGiveDefaultsForAMissingFile)
{
    TempCfg cfg("", false);
    ProfileFile file(cfg.path());
    EXPECT_EQ(file.readString("comm", "selectlist", "none"), "none");
    EXPECT_EQ(file.readInt("f1_setting", "com", 1), 1);
}

TEST(ProfileFile, readsTheFileAsItStandsAtEveryCall)
{
    TempCfg cfg("[comm]\nSelected=1\n");
    ProfileFile file(cfg.path());
    EXPECT_EQ(file.readInt("comm", "Selected", 0), 1);
    cfg.write("[comm]\nSelected=2\n");
    EXPECT_EQ(file.readInt("comm", "Selected", 0), 2);
}

TEST(ProfileFile, valuesAreReadUpTo2047Characters)
{
    const std::string longValue(3000, 'v');
    TempCfg cfg("[s]\nk=" + longValue + "\n");
    ProfileFile file(cfg.path());
    // readString cuts the value at 2047 characters, while findValue returns all 3000.
    EXPECT_EQ(file.readString("s", "k", ""), longValue.substr(0, 2047));
    EXPECT_EQ(file.findValue("s", "k"), longValue);
}

TEST(ProfileFile, aReadEndsAValueAtItsFirstNulByte)
{
    using namespace std::string_literals;
    TempCfg cfg("[s]\r\nSysFPath=C:\\system\0\\..\\..\\x\r\nn=12\0 34\r\nq=\"a\0b\"\r\n"s);
    ProfileFile file(cfg.path());
    // readString and readInt stop at the first NUL byte, while findValue returns every byte of the
    // value.
    EXPECT_EQ(file.readString("s", "SysFPath", ""), "C:\\system");
    EXPECT_EQ(file.findValue("s", "SysFPath"), "C:\\system\0\\..\\..\\x"s);
    EXPECT_EQ(file.readInt("s", "n", 0), 12);
    // Cut at the NUL, the quoted value leaves only "a".
    EXPECT_EQ(file.readString("s", "q", ""), "a");
}

TEST(ProfileFile, aWriteCreatesAMissingFile)
{
    TempCfg cfg("", false);
    ProfileFile file(cfg.path());
    file.writeInt("comm", "Selected", -1);
    EXPECT_EQ(cfg.read(), "[comm]\nSelected=-1\n");
}

TEST(ProfileFile, aWriteKeepsEveryOtherByteThePermissionsAndNoTemporaryFile)
{
    TempCfg cfg(kFile);
    ::chmod(cfg.path().c_str(), 0640);
    ProfileFile file(cfg.path());
    file.writeInt("comm", "Selected", 1);
    EXPECT_EQ(cfg.read(), "; keep me\r\n[comm]\r\nSelected=1\r\nselectlist=SchemeA\r\n");
    EXPECT_EQ(modeOf(cfg.path()), 0640u);
    // The folder holds only cfg.ini, so no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg.folder()), fs::directory_iterator()), 1);
}

// The refusal is expected even when the tests run as root, who could otherwise write a 0444 file.
TEST(ProfileFile, aReadOnlyFileIsRefusedEvenForRootAndLeftAsItWas)
{
    TempCfg cfg(kFile);
    ::chmod(cfg.path().c_str(), 0444);
    ProfileFile file(cfg.path());
    EXPECT_EQ(file.readInt("comm", "Selected", 9), 0);
    expectWriteRefused(file);
    EXPECT_EQ(cfg.read(), kFile);
    EXPECT_EQ(modeOf(cfg.path()), 0444u);

    ::chmod(cfg.path().c_str(), 0644);
    // After the mode is restored, the same ProfileFile object writes, so the refusal left no
    // lasting state.
    file.writeInt("comm", "Selected", 1);
    EXPECT_EQ(file.readInt("comm", "Selected", 9), 1);
}

TEST(ProfileFile, aFolderThatCannotBeWrittenIsRefused)
{
    TempCfg cfg(kFile);
    ::chmod(cfg.folder().c_str(), 0555);
    ProfileFile file(cfg.path());
    // The file itself is writable. Refusing the write because of the folder shows that writing
    // needs the folder to be writable.
    expectWriteRefused(file);
    ::chmod(cfg.folder().c_str(), 0755);
    EXPECT_EQ(cfg.read(), kFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg.folder()), fs::directory_iterator()), 1);

    TempCfg none("", false);
    // A folder that does not exist is refused too, rather than created.
    ProfileFile missing(none.folder() + "/no-such-folder/cfg.ini");
    expectWriteRefused(missing);
}

TEST(ProfileFile, aLinkedCfgIniStaysALink)
{
    TempCfg cfg(kFile);
    const std::string link = cfg.folder() + "/linked.ini";
    fs::create_symlink(cfg.path(), link);
    ProfileFile file(link);
    file.writeInt("comm", "Selected", 1);
    // The write went through the link to its target and did not replace the link with a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(file.readInt("comm", "Selected", 9), 1);
}
