/*
 * Checks that each drill key changes the emulated handset as its test's name says, and that any
 * drill file the library cannot parse makes the connect fail.
 */
#include "HandsetFixture.h"

namespace fs = std::filesystem;

using DrillTest = HandsetFixture;

TEST_F(DrillTest, refuseConnectFailsTheConnect)
{
    addHandset(1, "[drill]\nconnect_ms=0\nrefuse_connect=1\n");
    EXPECT_NE(connect(acquire(), 1), 0);
}

TEST_F(DrillTest, aDrillFileTheLibraryCannotReadFailsTheConnect)
{
    // Each text is a different parse failure: a non-numeric value, an unknown key, a key before
    // any section, a flag other than 0 or 1, a foreign section and an unclosed header.
    for (const char *drill : {"[drill]\nconnect_ms=soon\n", "[drill]\ncolour=blue\n", "connect_ms=0\n",
                              "[drill]\nrefuse_connect=yes\n", "[other]\nconnect_ms=0\n", "[drill\n"}) {
        addHandset(1, drill);
        EXPECT_NE(connect(acquire(), 1), 0) << drill;
    }
}

TEST_F(DrillTest, keysAreReadWithoutRegardToCaseBesideCommentsAndSpaces)
{
    addHandset(1, "; rehearsal for line 3\n# keep it quick\n[Drill]\n  CONNECT_MS = 0 \nrefuse_connect=0\n\n");
    // With connect_ms=0 read through the spaces and capitals, the connect finishes within the
    // short 200 ms timeout.
    EXPECT_EQ(connect(acquire(), 1, 200), 0);
}

TEST_F(DrillTest, failDeleteFailsOnlyNamesHoldingTheFragment)
{
    const fs::path sys = addHandset(1, "[drill]\nconnect_ms=0\nfail_delete=_lock\n") / "C/sys";
    makeFile(sys / "a_lock.dat");
    makeFile(sys / "plain.dat");
    const int32_t handle = connected(1);
    // The listing makes C:\sys the folder in which the deletes below resolve their names.
    list(handle, "C:\\sys");
    uint16_t status = 0;
    EXPECT_NE(DevDeleteFile(handle, "a_lock.dat", &status), 0);
    EXPECT_EQ(DevDeleteFile(handle, "plain.dat", &status), 0);
    EXPECT_TRUE(fs::exists(sys / "a_lock.dat"));
    EXPECT_FALSE(fs::exists(sys / "plain.dat"));
}

TEST_F(DrillTest, failFindCloseFailsTheCloseButEndsTheSearch)
{
    makeFile(addHandset(1, "[drill]\nconnect_ms=0\nfail_find_close=1\n") / "C/sys/a");
    const int32_t handle = connected(1);
    int32_t find = 0;
    uint16_t status = 0;
    ASSERT_EQ(DevFindFirst(handle, "C:\\sys", "*.*", 1, &find, &status), 0);
    const int32_t opened = find;
    EXPECT_NE(DevFindClose(&find), 0);
    // The failing close still zeroes the caller's find handle, and the handle it held no longer
    // answers.
    EXPECT_EQ(find, 0);
    EXPECT_NE(DevFindNext(opened), 0);
}

TEST_F(DrillTest, theDrillFileIsNeverListed)
{
    const fs::path handset = addHandset(1);
    makeFile(handset / "C/a");
    const int32_t handle = connected(1);
    EXPECT_EQ(list(handle, "C:\\"), std::vector<std::string>{"a"});
    EXPECT_EQ(list(handle, "C:"), std::vector<std::string>{"a"});
}
