/*
 * Holds the search and delete contract for both libraries: listings of a handset folder walked
 * with DevFindFirst, DevFindGetName and DevFindNext, and bare-name deletes that resolve against
 * the folder of the latest search.
 */
#include "HandsetFixture.h"

#include <cstring>

namespace fs = std::filesystem;

using SearchTest = ContractFixture;
using DeleteTest = ContractFixture;

TEST_P(SearchTest, listsOnlyTheFolderFilesAsBareNamesInByteOrder)
{
    const fs::path sys = addHandset(1) / "C/sys";
    for (const char *name : {"b.txt", "B.txt", "a", "_x", "Z9.bin", "~t"})
        makeFile(sys / name);
    makeFile(sys / "sub/inner.txt");
    const int32_t handle = connected(1);

    // In byte order 'B' and 'Z' sort before '_', which sorts before lowercase letters, and '~'
    // comes last; the sub folder is left out.
    const std::vector<std::string> expected{"B.txt", "Z9.bin", "_x", "a", "b.txt", "~t"};
    EXPECT_EQ(list(handle, "C:\\sys"), expected);
}

TEST_P(SearchTest, theListingIsTheFolderAsTheSearchBeganItDespiteDeletesAndNewFiles)
{
    const fs::path sys = addHandset(1) / "C/sys";
    for (const char *name : {"a", "b", "c", "d"})
        makeFile(sys / name);
    const int32_t handle = connected(1);

    int32_t find = 0;
    uint16_t status = 0;
    ASSERT_EQ(dev().DevFindFirst(handle, "C:\\sys", "*.*", 1, &find, &status), 0);
    EXPECT_NE(find, 0);
    std::vector<std::string> seen;
    do {
        char name[64];
        int32_t entry = 0;
        ASSERT_EQ(dev().DevFindGetName(find, name, sizeof name, &entry), 0);
        seen.emplace_back(name);
        // Deleting while the search is open, the way the custom pass does.
        EXPECT_EQ(dev().DevDeleteFile(handle, name, &status), 0);
        // Files made after the search began must not show up in it.
        makeFile(sys / ("new_" + seen.back()));
    } while (dev().DevFindNext(find) == 0);
    EXPECT_NE(dev().DevFindNext(find), 0) << "past the end stays past the end";
    EXPECT_EQ(dev().DevFindClose(&find), 0);
    EXPECT_EQ(find, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
    // Close zeroed find, and the zeroed value is not a search either.
    EXPECT_NE(dev().DevFindNext(find), 0);
}

TEST_P(SearchTest, aNameLongerThanTheBufferIsCutToFit)
{
    const std::string longName(100, 'n');
    makeFile(addHandset(1) / "C/sys" / longName);
    const int32_t handle = connected(1);
    int32_t find = 0;
    uint16_t status = 0;
    ASSERT_EQ(dev().DevFindFirst(handle, "C:\\sys", "*.*", 1, &find, &status), 0);

    // The buffer holds 80 bytes of '#' but only 64 are offered, so the 16 bytes past the offered
    // size show whether anything was written beyond it.
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    int32_t entry = 0;
    ASSERT_EQ(dev().DevFindGetName(find, buffer, 64, &entry), 0);
    // 63 characters and the terminator fill the 64 bytes.
    EXPECT_EQ(std::string(buffer), longName.substr(0, 63));
    EXPECT_EQ(std::string(buffer + 64, 16), std::string(16, '#'));

    // With one byte there is room only for the terminator; buffer[1] still holds the 'n' from the
    // call before.
    ASSERT_EQ(dev().DevFindGetName(find, buffer, 1, &entry), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], longName[1]) << "nothing written past a one-byte buffer";
    // A size of zero leaves no room even for the terminator and is refused.
    EXPECT_NE(dev().DevFindGetName(find, buffer, 0, &entry), 0);
    EXPECT_EQ(dev().DevFindClose(&find), 0);
}

TEST_P(SearchTest, anEmptyFolderGives18AndAMissingOneAnotherFailure)
{
    const fs::path handset = addHandset(1);
    // A folder holding only a sub-folder counts as empty, since listings hold files only.
    fs::create_directories(handset / "C/empty/onlyAFolder");
    makeFile(handset / "C/full/a");
    const int32_t notConnected = acquire();
    const int32_t handle = connected(1);

    int32_t result = -1;
    list(handle, "C:\\empty", &result);
    EXPECT_EQ(result, DEV_FIND_NO_FILE);
    // A missing folder, a drive the handset lacks and a path naming a file all fail with a code
    // other than the empty-folder one.
    for (const char *folder : {"C:\\missing", "D:\\", "C:\\full\\a"}) {
        list(handle, folder, &result);
        EXPECT_NE(result, 0) << folder;
        EXPECT_NE(result, DEV_FIND_NO_FILE) << folder;
    }
    // This handle was acquired but never connected, so the search is refused before any folder is
    // read.
    list(notConnected, "C:\\full", &result);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, DEV_FIND_NO_FILE);
}

TEST_P(SearchTest, aDisconnectEndsTheSearchesOfTheConnection)
{
    makeFile(addHandset(1) / "C/sys/a");
    const int32_t handle = connected(1);
    int32_t find = 0;
    uint16_t status = 0;
    ASSERT_EQ(dev().DevFindFirst(handle, "C:\\sys", "*.*", 1, &find, &status), 0);
    // Disconnect drops every search the connection owned, so the open find handle stops working.
    ASSERT_EQ(dev().DevDisconnect(handle), 0);
    char name[64];
    int32_t entry = 0;
    EXPECT_NE(dev().DevFindGetName(find, name, sizeof name, &entry), 0);
    EXPECT_NE(dev().DevFindClose(&find), 0);
}

TEST_P(DeleteTest, aBareNameIsDeletedInTheFolderOfTheLatestSearch)
{
    const fs::path handset = addHandset(1);
    makeFile(handset / "C/first/same.txt");
    makeFile(handset / "C/second/same.txt");
    const int32_t handle = connected(1);
    // There are two searches in a row, and only the folder of the second counts for the delete.
    list(handle, "C:\\first");
    list(handle, "C:\\second");

    uint16_t status = 0;
    EXPECT_EQ(dev().DevDeleteFile(handle, "same.txt", &status), 0);
    EXPECT_TRUE(fs::exists(handset / "C/first/same.txt"));
    EXPECT_FALSE(fs::exists(handset / "C/second/same.txt"));
    EXPECT_NE(dev().DevDeleteFile(handle, "same.txt", &status), 0) << "already gone";
}

TEST_P(DeleteTest, refusesWithoutASearchAConnectionOrSuchAFile)
{
    const fs::path handset = addHandset(1);
    makeFile(handset / "C/sys/a.txt");
    fs::create_directories(handset / "C/sys/folder");
    const int32_t handle = connected(1);
    uint16_t status = 0;
    // Nothing has been listed on this connection yet, so there is no folder to delete in.
    EXPECT_NE(dev().DevDeleteFile(handle, "a.txt", &status), 0) << "no search yet";
    list(handle, "C:\\sys");
    EXPECT_NE(dev().DevDeleteFile(handle, "missing.txt", &status), 0);
    EXPECT_NE(dev().DevDeleteFile(handle, "folder", &status), 0);
    EXPECT_NE(dev().DevDeleteFile(handle, "", &status), 0);
    EXPECT_NE(dev().DevDeleteFile(handle, nullptr, &status), 0);
    ASSERT_EQ(dev().DevDisconnect(handle), 0);
    EXPECT_NE(dev().DevDeleteFile(handle, "a.txt", &status), 0);
    EXPECT_TRUE(fs::exists(handset / "C/sys/a.txt"));
    EXPECT_TRUE(fs::exists(handset / "C/sys/folder"));
}

DEV_CONTRACT_SUITE(SearchTest);
DEV_CONTRACT_SUITE(DeleteTest);
