#pragma once

#include "devlink/DevModeLib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Each test runs in a fresh station folder of its own, with a handsets folder
// it fills, and gets the old current directory back at its end.
class HandsetFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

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
    static std::vector<std::string> list(int32_t handle, const char *folder, int32_t *result = nullptr);

private:
    std::filesystem::path m_oldDir;
    std::filesystem::path m_station;
    std::vector<int32_t> m_handles;
};
