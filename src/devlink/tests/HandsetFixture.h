#pragma once

#include "devlink/DevLink.h"
#include "devlink/DevModeLib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// A device-mode library under test: the emulated one, or the Wine bridge with
// the stand-in Windows library behind it. Both are loaded at run time, side by
// side, so one table of cases holds both to the same contract.
struct DevLibrary
{
    std::string name;
    std::string path;
    bool bridge = false;
};
const DevLibrary &emulatedLibrary();
const DevLibrary &bridgeLibrary();
// The ten operations of the library at path, loaded once.
const DevApi &loadDevApi(const std::string &path);
// Why the bridge can't be tested on this machine, or empty.
std::string bridgeUnavailable();
// The bridge's settings file for a station folder: the stand-in library, the
// tests' Wine prefix, and the limits given.
std::string bridgeSettings(int connectLimitMs = 45000, int callLimitMs = 10000);
std::string standInLibrary();
std::string testWinePrefix();

inline void PrintTo(const DevLibrary &library, std::ostream *out) { *out << library.name; }

// Each test runs in a fresh station folder of its own, with a handsets folder
// it fills, and gets the old current directory back at its end.
class HandsetFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    virtual const DevLibrary &library() const { return emulatedLibrary(); }
    const DevApi &dev() const { return *m_api; }

    std::filesystem::path station() const { return m_station; }
    // handsets/COM<port>, created with a drill file that makes the connect
    // immediate unless another drill text is given.
    std::filesystem::path addHandset(int port, const std::string &drill = "[drill]\nconnect_ms=0\n");
    static void makeFile(const std::filesystem::path &file, const std::string &text = "x");
    static void writeText(const std::filesystem::path &file, const std::string &text);

    // A device handle the fixture gives back at the end.
    int32_t acquire();
    // The connect request as the format job fills it.
    static ConnectRequest request(int port, int32_t timeoutMs = 40000);
    int32_t connect(int32_t handle, int port, int32_t timeoutMs = 40000, std::atomic<int32_t> *stopFlag = nullptr);
    // A device handle connected to the handset on port.
    int32_t connected(int port);

    // Walks a whole search of folder and closes it; result is DevFindFirst's.
    std::vector<std::string> list(int32_t handle, const char *folder, int32_t *result = nullptr);

private:
    const DevApi *m_api = nullptr;
    std::filesystem::path m_oldDir;
    std::filesystem::path m_station;
    std::vector<int32_t> m_handles;
};

// The contract both libraries keep: every case runs once on each.
class ContractFixture : public HandsetFixture, public ::testing::WithParamInterface<DevLibrary>
{
protected:
    const DevLibrary &library() const override { return GetParam(); }
};

#define DEV_CONTRACT_SUITE(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Libraries, suite, ::testing::Values(emulatedLibrary(), bridgeLibrary()), \
                             [](const auto &info) { return info.param.name; })
