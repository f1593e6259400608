/*
 * Contract tests for a DevApi table, run by the parameterized ContractFixture for each table
 * DEV_CONTRACT_SUITE supplies. A handset is a folder handsets/COMn under the fixture's station
 * folder. An optional handset.ini in it, with [drill] connect_ms, sets how long a connect takes.
 * The tests cover issuing and releasing handles, connecting to a port's folder, the stop flag,
 * timeouts, hot plugging, independence from the current directory, and two handles used at once
 * from two threads.
 */
#include "HandsetFixture.h"

#include <chrono>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using HandleTest = ContractFixture;
using ConnectTest = ContractFixture;

TEST_P(HandleTest, issuedHandlesAreDistinctNonZeroAndInitOnlyThoseIssued)
{
    const int32_t a = acquire();
    const int32_t b = acquire();
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(dev().DevInit(a, 0), 0);
    EXPECT_EQ(dev().DevInit(b, 0), 0);
    // Zero is never a valid handle.
    EXPECT_NE(dev().DevInit(0, 0), 0);
    // A value mixed from both handles, which the test takes to be unissued, must also be refused.
    EXPECT_NE(dev().DevInit(a ^ b ^ 0x5a5a, 0), 0);
}

TEST_P(HandleTest, releaseInvalidatesTheHandleAndClearsTheSlot)
{
    int32_t slot = 0;
    ASSERT_EQ(dev().DevAcquireHandle(&slot), 0);
    const int32_t handle = slot;
    EXPECT_EQ(dev().DevReleaseHandle(&slot), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_NE(dev().DevInit(handle, 0), 0);
    addHandset(1);
    EXPECT_NE(connect(handle, 1), 0);
    slot = handle;
    // A second release of the same handle fails, yet the slot is still zeroed.
    EXPECT_NE(dev().DevReleaseHandle(&slot), 0);
    EXPECT_EQ(slot, 0);
}

TEST_P(ConnectTest, connectsToTheFolderOfTheRequestedPortAndDisconnectsOnce)
{
    addHandset(7);
    const int32_t handle = acquire();
    // The third argument bounds the wait, so a port with no handset fails quickly.
    EXPECT_NE(connect(handle, 6, 50), 0) << "COM6 has no handset";
    EXPECT_EQ(connect(handle, 7), 0);
    EXPECT_NE(connect(handle, 7), 0) << "already connected";
    EXPECT_EQ(dev().DevDisconnect(handle), 0);
    EXPECT_NE(dev().DevDisconnect(handle), 0);
}

TEST_P(ConnectTest, aStopValueWrittenWhileConnectingGivesUpQuickly)
{
    addHandset(1, "[drill]\nconnect_ms=60000\n");
    const int32_t handle = acquire();
    std::atomic<int32_t> stopFlag{0};
    const auto started = std::chrono::steady_clock::now();
    // The handset needs 60 seconds, longer than the 40-second limit, so only the stop value can
    // end this connect early.
    auto result = std::async(std::launch::async, [&] { return connect(handle, 1, 40000, &stopFlag); });
    stopFlag.store(DEV_STOP_VALUE);
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_NE(result.get(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // A later job clears the flag and the same handle connects again.
    stopFlag.store(0);
    writeText(station() / "handsets/COM1/handset.ini", "[drill]\nconnect_ms=0\n");
    // A stopped connect leaves the handle usable for a fresh connect.
    EXPECT_EQ(connect(handle, 1, 40000, &stopFlag), 0);
}

TEST_P(ConnectTest, aStopValueAlsoEndsTheWaitForAMissingHandset)
{
    const int32_t handle = acquire();
    std::atomic<int32_t> stopFlag{0};
    auto result = std::async(std::launch::async, [&] { return connect(handle, 4, 40000, &stopFlag); });
    stopFlag.store(DEV_STOP_VALUE);
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_NE(result.get(), 0);
}

TEST_P(ConnectTest, timesOutWhenTheHandsetNeverAppearsOrIsTooSlow)
{
    const int32_t handle = acquire();
    // There is no handset at all, so the connect times out after 30 ms.
    EXPECT_NE(connect(handle, 2, 30), 0);
    // Without a drill file the handset takes its default second.
    addHandset(2, "");
    EXPECT_NE(connect(handle, 2, 100), 0);
    addHandset(2, "[drill]\nconnect_ms=0\n");
    // With a 0 ms drill, even a limit of 0 is enough.
    EXPECT_EQ(connect(handle, 2, 0), 0);
}

TEST_P(ConnectTest, aHandsetPluggedInAfterStartIsConnected)
{
    const int32_t handle = acquire();
    auto result = std::async(std::launch::async, [&] { return connect(handle, 3, 30000); });
    // Build the handset beside the folder and move it in whole, the way a
    // handset appears all at once when plugged in.
    const fs::path staged = station() / "staging";
    fs::create_directories(staged);
    writeText(staged / "handset.ini", "[drill]\nconnect_ms=0\n");
    makeFile(staged / "C/sys/a.txt");
    fs::create_directories(station() / "handsets");
    // The rename makes the whole folder appear at once, so the pending connect never sees a
    // half-built handset.
    fs::rename(staged, station() / "handsets/COM3");
    ASSERT_EQ(result.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(list(handle, "C:\\sys"), std::vector<std::string>{"a.txt"});
}

TEST_P(ConnectTest, theConnectionKeepsItsHandsetWhenTheCurrentDirectoryChanges)
{
    makeFile(addHandset(5) / "C/sys/a.txt");
    const int32_t handle = connected(5);
    const fs::path elsewhere = station() / "elsewhere";
    fs::create_directories(elsewhere);
    // The current directory moves after the connect, and the listing below must still reach the
    // handset's files.
    fs::current_path(elsewhere);
    EXPECT_EQ(list(handle, "C:\\sys"), std::vector<std::string>{"a.txt"});
}

TEST_P(ConnectTest, twoHandlesWorkOnTwoHandsetsFromTwoThreadsAtOnce)
{
    constexpr int kFiles = 300;
    for (int port : {1, 2}) {
        const fs::path sys = addHandset(port) / "C/sys";
        for (int i = 0; i < kFiles; ++i)
            makeFile(sys / ("h" + std::to_string(port) + "_" + std::to_string(1000 + i)));
    }
    const int32_t handles[2] = {acquire(), acquire()};

    auto clean = [&](int index) {
        const int32_t handle = handles[index];
        if (connect(handle, index + 1) != 0)
            return -1;
        const auto names = list(handle, "C:\\sys");
        int deleted = 0;
        for (const auto &name : names) {
            uint16_t status = 0;
            // Only successful deletes are counted, so each thread must return exactly its
            // handset's file count.
            deleted += dev().DevDeleteFile(handle, name.c_str(), &status) == 0;
        }
        dev().DevDisconnect(handle);
        return deleted;
    };
    auto first = std::async(std::launch::async, clean, 0);
    auto second = std::async(std::launch::async, clean, 1);
    EXPECT_EQ(first.get(), kFiles);
    EXPECT_EQ(second.get(), kFiles);
    // Both folders end up empty, so neither handle deleted files from the other handset.
    EXPECT_TRUE(fs::is_empty(station() / "handsets/COM1/C/sys"));
    EXPECT_TRUE(fs::is_empty(station() / "handsets/COM2/C/sys"));
}

// Runs the HandleTest and ConnectTest suites against every table the fixture provides.
DEV_CONTRACT_SUITE(HandleTest);
DEV_CONTRACT_SUITE(ConnectTest);
