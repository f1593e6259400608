/*
 * Runs the drill-file cases on each library: every case writes a handset.ini into handsets/COM1
 * through addHandset, then checks how connect, delete, search close and listing react to the drill
 * keys it sets.
 */
#include "HandsetFixture.h"

namespace fs = std::filesystem;

using DrillTest = ContractFixture;

TEST_P(DrillTest, refuseConnectFailsTheConnect)
{
    addHandset(1, "[drill]\nconnect_ms=0\nrefuse_connect=1\n");
    EXPECT_NE(connect(acquire(), 1), 0);
}

TEST_P(DrillTest, aDrillFileTheLibraryCannotReadFailsTheConnect)
{
    // Each text breaks the drill format in one way: a value that is not a number, an unknown key,
    // a key before any section, a flag that is not 0 or 1, a key in another section, or an
    // unclosed section header. addHandset rewrites the same file on each pass.
    for (const char *drill : {"[drill]\nconnect_ms=soon\n", "[drill]\ncolour=blue\n", "connect_ms=0\n",
                              "[drill]\nrefuse_connect=yes\n", "[other]\nconnect_ms=0\n", "[drill\n"}) {
        addHandset(1, drill);
        EXPECT_NE(connect(acquire(), 1), 0) << drill;
    }
}

TEST_P(DrillTest, keysAreReadWithoutRegardToCaseBesideCommentsAndSpaces)
{
    addHandset(1, "; rehearsal for line 3\n# keep it quick\n[Drill]\n  CONNECT_MS = 0 \nrefuse_connect=0\n\n");
    // The 200 ms timeout only passes if CONNECT_MS was read as connect_ms=0; a line the library
    // cannot read fails the connect, as in the case above.
    EXPECT_EQ(connect(acquire(), 1, 200), 0);
}

TEST_P(DrillTest, failDeleteFailsOnlyNamesHoldingTheFragment)
{
    const fs::path sys = addHandset(1, "[drill]\nconnect_ms=0\nfail_delete=_lock\n") / "C/sys";
    makeFile(sys / "a_lock.dat");
    makeFile(sys / "plain.dat");
    const int32_t handle = connected(1);
    // The listing sets the folder that bare delete names resolve in; without it both deletes would
    // be refused.
    list(handle, "C:\\sys");
    uint16_t status = 0;
    EXPECT_NE(dev().DevDeleteFile(handle, "a_lock.dat", &status), 0);
    EXPECT_EQ(dev().DevDeleteFile(handle, "plain.dat", &status), 0);
    EXPECT_TRUE(fs::exists(sys / "a_lock.dat"));
    EXPECT_FALSE(fs::exists(sys / "plain.dat"));
}

TEST_P(DrillTest, failFindCloseFailsTheCloseButEndsTheSearch)
{
    makeFile(addHandset(1, "[drill]\nconnect_ms=0\nfail_find_close=1\n") / "C/sys/a");
    const int32_t handle = connected(1);
    int32_t find = 0;
    uint16_t status = 0;
    ASSERT_EQ(dev().DevFindFirst(handle, "C:\\sys", "*.*", 1, &find, &status), 0);
    const int32_t opened = find;
    EXPECT_NE(dev().DevFindClose(&find), 0);
    EXPECT_EQ(find, 0);
    // The failed close still freed the search, so the old handle value no longer names a search.
    EXPECT_NE(dev().DevFindNext(opened), 0);
}

TEST_P(DrillTest, theDrillFileIsNeverListed)
{
    const fs::path handset = addHandset(1);
    makeFile(handset / "C/a");
    const int32_t handle = connected(1);
    EXPECT_EQ(list(handle, "C:\\"), std::vector<std::string>{"a"});
    EXPECT_EQ(list(handle, "C:"), std::vector<std::string>{"a"});
}

// Another name of the drill file inside a drive is the drill file; a file
// that only looks like it, same size and same time, is a file of the handset.
TEST_P(DrillTest, anotherNameOfTheDrillFileIsHiddenAndALookAlikeIsNot)
{
    const fs::path handset = addHandset(1);
    const fs::path drill = handset / "handset.ini";
    makeFile(handset / "C/twin.ini", "[drill]\nconnect_ms=0\n");
    fs::create_hard_link(drill, handset / "C/copy.ini");
    // twin.ini has the same text as the default drill and now the same write time, so only the
    // file's identity tells it apart from handset.ini.
    fs::last_write_time(handset / "C/twin.ini", fs::last_write_time(drill));
    const int32_t handle = connected(1);
    EXPECT_EQ(list(handle, "C:\\"), std::vector<std::string>{"twin.ini"});
    uint16_t status = 0;
    EXPECT_NE(dev().DevDeleteFile(handle, "copy.ini", &status), 0);
    EXPECT_EQ(dev().DevDeleteFile(handle, "twin.ini", &status), 0);
    EXPECT_TRUE(fs::exists(drill));
    EXPECT_TRUE(fs::exists(handset / "C/copy.ini"));
}

DEV_CONTRACT_SUITE(DrillTest);
