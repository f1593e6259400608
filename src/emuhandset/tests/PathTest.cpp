/*
 * Checks how handset paths resolve: drive letters and components match in any case with either
 * separator, links are followed only while they stay inside the handset, and the drill file is
 * kept out of every listing and delete. OutsidePathTest builds an outside folder in the station
 * next to a handset that links to it, so each refusal can be checked against a file that must
 * survive.
 */
#include "HandsetFixture.h"

namespace fs = std::filesystem;

using PathTest = HandsetFixture;

TEST_F(PathTest, componentsMatchWithoutRegardToCaseAndEitherSeparator)
{
    makeFile(addHandset(1) / "C/Sys/Deep/f.txt");
    const int32_t handle = connected(1);
    // The last two spellings add a trailing separator, a doubled separator and a "." component,
    // and resolution skips all of them.
    for (const char *folder : {"C:\\Sys\\Deep", "c:/sys/deep", "C:\\SYS/deep\\", "c:\\\\sys\\.\\DEEP//"})
        EXPECT_EQ(list(handle, folder), std::vector<std::string>{"f.txt"}) << folder;

    uint16_t status = 0;
    // The deletes resolve in the folder of the latest listing, C:\Sys\Deep, so the uppercase name
    // reaches f.txt.
    EXPECT_EQ(dev().DevDeleteFile(handle, "F.TXT", &status), 0);
    EXPECT_FALSE(fs::exists(station() / "handsets/COM1/C/Sys/Deep/f.txt"));
}

TEST_F(PathTest, aLinkThatStaysInsideTheHandsetIsFollowed)
{
    const fs::path handset = addHandset(1);
    makeFile(handset / "C/sys/f.txt");
    fs::create_directory_symlink(handset / "C/sys", handset / "C/alias");
    const int32_t handle = connected(1);
    EXPECT_EQ(list(handle, "C:\\alias"), std::vector<std::string>{"f.txt"});
}

class OutsidePathTest : public HandsetFixture
{
protected:
    void SetUp() override
    {
        HandsetFixture::SetUp();
        m_outside = station() / "outside";
        makeFile(m_outside / "keep.txt");
        const fs::path handset = addHandset(1);
        makeFile(handset / "C/sys/a.txt");
        fs::create_directory_symlink(m_outside, handset / "C/out");
        fs::create_symlink(m_outside / "keep.txt", handset / "C/sys/link.txt");
        m_handle = connected(1);
    }

    fs::path m_outside;
    int32_t m_handle = 0;
};

TEST_F(OutsidePathTest, aFolderReachingOutsideTheHandsetIsRefused)
{
    const std::string absolute = m_outside.string();
    // Refused in turn: ".." components, a host path with no drive, a link whose real path leaves
    // the handset (in two spellings), names without a drive, a two-letter drive and a colon inside
    // a component.
    for (const char *folder : {"C:\\..\\..\\..\\outside", "C:\\sys\\..\\..\\..\\..\\outside", absolute.c_str(),
                               "C:\\out", "c:/OUT/", "sys", "\\sys", "CC:\\sys", "C:\\sys:x"}) {
        int32_t result = 0;
        const auto names = list(m_handle, folder, &result);
        EXPECT_NE(result, 0) << folder;
        // A refusal must differ from the answer for a folder that exists but holds no files.
        EXPECT_NE(result, DEV_FIND_NO_FILE) << folder;
        EXPECT_TRUE(names.empty()) << folder;
    }
}

TEST_F(OutsidePathTest, aRefusedDeleteLeavesTheOutsideFileInPlace)
{
    uint16_t status = 0;
    int32_t result = 0;
    list(m_handle, "C:\\out", &result);
    ASSERT_NE(result, 0);
    EXPECT_NE(dev().DevDeleteFile(m_handle, "keep.txt", &status), 0) << "the refused search set no folder";

    // The link is not a file of the handset: it is neither listed nor deleted.
    EXPECT_EQ(list(m_handle, "C:\\sys"), std::vector<std::string>{"a.txt"});
    const std::string absolute = (m_outside / "keep.txt").string();
    // None of these is a bare name except the link, and the link is not a regular file.
    for (const char *name : {"link.txt", "..\\..\\..\\..\\outside\\keep.txt", "../../../../outside/keep.txt",
                             absolute.c_str(), "..", "."})
        EXPECT_NE(dev().DevDeleteFile(m_handle, name, &status), 0) << name;
    EXPECT_TRUE(fs::exists(m_outside / "keep.txt"));
    EXPECT_TRUE(fs::is_symlink(station() / "handsets/COM1/C/sys/link.txt"));
}

TEST_F(PathTest, theDrillFileIsNeverListedNorDeletedWhateverPathReachesIt)
{
    const fs::path handset = addHandset(1);
    const fs::path drill = handset / "handset.ini";
    makeFile(handset / "C/sys/a.txt");
    // A link back to the handset's own top folder stays inside the handset.
    fs::create_directory_symlink("..", handset / "C/up");
    fs::create_hard_link(drill, handset / "C/sys/copy.ini");
    fs::create_symlink("../../handset.ini", handset / "C/sys/drill.lnk");
    const int32_t handle = connected(1);

    for (const char *top : {"C:\\up", "c:/UP/", "C:\\up\\C\\up"}) {
        int32_t result = 0;
        EXPECT_EQ(list(handle, top, &result), std::vector<std::string>{}) << top;
        // The top folder holds no listable file, so each search ends with the no-file answer, even
        // after passing through the link twice.
        EXPECT_EQ(result, DEV_FIND_NO_FILE) << top;
    }
    uint16_t status = 0;
    for (const char *name : {"handset.ini", "HANDSET.INI", "Handset.ini"})
        EXPECT_NE(dev().DevDeleteFile(handle, name, &status), 0) << name;

    EXPECT_EQ(list(handle, "C:\\up\\C\\sys"), std::vector<std::string>{"a.txt"});
    // copy.ini is the drill file under another name through a hard link, and drill.lnk is a
    // symbolic link, not a regular file.
    for (const char *name : {"copy.ini", "COPY.INI", "drill.lnk"})
        EXPECT_NE(dev().DevDeleteFile(handle, name, &status), 0) << name;
    EXPECT_TRUE(fs::exists(drill));
    EXPECT_TRUE(fs::exists(handset / "C/sys/copy.ini"));
    EXPECT_EQ(dev().DevDeleteFile(handle, "A.TXT", &status), 0) << "other files still go";
}

TEST_F(PathTest, aDrillFileThatIsALinkIntoADriveHidesItsTarget)
{
    const fs::path handset = addHandset(1, "");
    makeFile(handset / "C/sys/drill.txt", "[drill]\nconnect_ms=0\n");
    makeFile(handset / "C/sys/b.txt");
    // Here the drill file is a link to a file inside a drive. Reading the drill follows the link,
    // and the identity comparison then hides the target file itself.
    fs::create_symlink("C/sys/drill.txt", handset / "handset.ini");
    const int32_t handle = connected(1);
    EXPECT_EQ(list(handle, "C:\\sys"), std::vector<std::string>{"b.txt"});
    uint16_t status = 0;
    EXPECT_NE(dev().DevDeleteFile(handle, "drill.txt", &status), 0);
    EXPECT_TRUE(fs::exists(handset / "C/sys/drill.txt"));
}
