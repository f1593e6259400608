/*
 * Sets up and tears down a station folder for each test and wraps the library's handle, connect
 * and search calls. SetUp makes the station the current directory, because the handsets are
 * reached from there. Tests then add handset folders under handsets/COM<port> and acquire and
 * connect handles. TearDown disconnects and releases every handle that acquire recorded, restores
 * the directory and deletes the station.
 */
#include "HandsetFixture.h"

#include <fstream>
#include <stdlib.h>

namespace fs = std::filesystem;

void HandsetFixture::SetUp()
{
    m_oldDir = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "devmode-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Canonical, so the handset roots built under it match the real paths that resolution compares
    // against.
    m_station = fs::canonical(pattern);
    fs::current_path(m_station);
}

void HandsetFixture::TearDown()
{
    for (int32_t handle : m_handles) {
        DevDisconnect(handle);
        DevReleaseHandle(&handle);
    }
    // The old directory is restored first so the station is not the current directory while it is
    // removed; remove_all reports failures through ec instead of throwing.
    fs::current_path(m_oldDir);
    std::error_code ec;
    fs::remove_all(m_station, ec);
}

fs::path HandsetFixture::addHandset(int port, const std::string &drill)
{
    const fs::path folder = m_station / "handsets" / ("COM" + std::to_string(port));
    fs::create_directories(folder);
    // An empty text writes no drill file at all, which leaves the handset on the drill defaults.
    if (!drill.empty())
        writeText(folder / "handset.ini", drill);
    return folder;
}

void HandsetFixture::makeFile(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    writeText(file, text);
}

void HandsetFixture::writeText(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

int32_t HandsetFixture::acquire()
{
    int32_t handle = 0;
    EXPECT_EQ(DevAcquireHandle(&handle), 0);
    m_handles.push_back(handle);
    return handle;
}

ConnectRequest HandsetFixture::request(int port, int32_t timeoutMs)
{
    ConnectRequest r{};
    // The port is the first word and the timeout the sixteenth; the other words are fixed.
    const int32_t words[18] = {port, 255, 0, 6, 7, 8, 9, 255, 255, 255, 255, 255, 255, 255, 1, timeoutMs, 15000, 0};
    std::copy(std::begin(words), std::end(words), r.words);
    return r;
}

int32_t HandsetFixture::connect(int32_t handle, int port, int32_t timeoutMs, std::atomic<int32_t> *stopFlag)
{
    const ConnectRequest r = request(port, timeoutMs);
    unsigned char report[DEV_CONNECT_REPORT_SIZE];
    return DevConnectMeta(handle, &r, stopFlag ? reinterpret_cast<int32_t *>(stopFlag) : nullptr, report);
}

int32_t HandsetFixture::connected(int port)
{
    const int32_t handle = acquire();
    EXPECT_EQ(connect(handle, port), 0);
    return handle;
}

std::vector<std::string> HandsetFixture::list(int32_t handle, const char *folder, int32_t *result)
{
    std::vector<std::string> names;
    int32_t find = 0;
    uint16_t status = 0;
    const int32_t first = DevFindFirst(handle, folder, "*.*", 1, &find, &status);
    if (result)
        *result = first;
    // A failed DevFindFirst opened no search, so there is nothing to close.
    if (first != 0)
        return names;
    do {
        char name[64];
        int32_t entry = 0;
        EXPECT_EQ(DevFindGetName(find, name, sizeof name, &entry), 0);
        names.emplace_back(name);
    } while (DevFindNext(find) == 0);
    EXPECT_EQ(DevFindClose(&find), 0);
    return names;
}
