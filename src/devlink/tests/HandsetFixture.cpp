/*
 * Builds the harness shared by the contract suites: it describes the two libraries, loads each
 * one's entry points once by path, and gives every test a fresh temporary station folder as its
 * current directory. SetUp picks the library from library(), skips bridge cases the machine cannot
 * run, and writes the bridge's settings into the station. Tests add handset folders, acquire
 * handles that are recorded in m_handles, and connect or list through dev(). TearDown disconnects
 * and releases each recorded handle, restores the old directory and deletes the station.
 */
#include "HandsetFixture.h"

#include <dlfcn.h>
#include <fstream>
#include <map>
#include <mutex>
#include <stdlib.h>

namespace fs = std::filesystem;

const DevLibrary &emulatedLibrary()
{
    static const DevLibrary library{"emulated", EMULATED_LIBRARY, false};
    return library;
}

const DevLibrary &bridgeLibrary()
{
    static const DevLibrary library{"bridge", BRIDGE_LIBRARY, true};
    return library;
}

std::string standInLibrary() { return STANDIN_DLL; }
std::string testWinePrefix() { return WINE_PREFIX; }

std::string bridgeUnavailable()
{
    if (!WINE_BRIDGE_BUILT)
        return "the bridge's Windows pieces are not built: no i686-w64-mingw32-g++-posix or no wine";
    // The presence of system.reg is taken as the sign that the prefix was made.
    if (!fs::exists(fs::path(WINE_PREFIX) / "system.reg"))
        return "the tests' Wine prefix " WINE_PREFIX " is not made (the winebridge_prefix test makes it)";
    return {};
}

std::string bridgeSettings(int connectLimitMs, int callLimitMs)
{
    return "[bridge]\nlibrary=" + standInLibrary() + "\nprefix=" + testWinePrefix()
        + "\nconnect_limit_ms=" + std::to_string(connectLimitMs) + "\ncall_limit_ms=" + std::to_string(callLimitMs)
        + "\n";
}

const DevApi &loadDevApi(const std::string &path)
{
    static std::mutex mutex;
    static std::map<std::string, DevApi> loaded;
    std::lock_guard lock(mutex);
    auto it = loaded.find(path);
    if (it != loaded.end())
        return it->second;
    // Local symbols: the two libraries export the same names. Never closed,
    // as the program never closes its library either.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        // Aborting ends the run, since no case can run against a library that did not load.
        std::abort();
    }
    DevApi api{};
    auto resolve = [&](auto &slot, const char *name) {
        // Casts the symbol to the slot's own pointer type, so one lambda fills every differently
        // typed slot.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
        if (!slot) {
            ADD_FAILURE() << path << " lacks " << name;
            std::abort();
        }
    };
    resolve(api.DevAcquireHandle, "DevAcquireHandle");
    resolve(api.DevInit, "DevInit");
    resolve(api.DevConnectMeta, "DevConnectMeta");
    resolve(api.DevDisconnect, "DevDisconnect");
    resolve(api.DevFindFirst, "DevFindFirst");
    resolve(api.DevFindGetName, "DevFindGetName");
    resolve(api.DevFindNext, "DevFindNext");
    resolve(api.DevFindClose, "DevFindClose");
    resolve(api.DevDeleteFile, "DevDeleteFile");
    resolve(api.DevReleaseHandle, "DevReleaseHandle");
    return loaded.emplace(path, api).first->second;
}

void HandsetFixture::SetUp()
{
    if (library().bridge) {
        const std::string why = bridgeUnavailable();
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    m_api = &loadDevApi(library().path);
    m_oldDir = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "devmode-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string then holds the created folder's name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_station = fs::canonical(pattern);
    // The library reads the station folder at connect time, so the test moves into it before any
    // connect.
    fs::current_path(m_station);
    if (library().bridge)
        writeText(m_station / "devmode-bridge.ini", bridgeSettings());
}

void HandsetFixture::TearDown()
{
    // Empty when SetUp skipped or failed before the station was made; then there is nothing to
    // undo.
    if (m_station.empty())
        return;
    for (int32_t handle : m_handles) {
        dev().DevDisconnect(handle);
        dev().DevReleaseHandle(&handle);
    }
    fs::current_path(m_oldDir);
    std::error_code ec;
    fs::remove_all(m_station, ec);
}

fs::path HandsetFixture::addHandset(int port, const std::string &drill)
{
    const fs::path folder = m_station / "handsets" / ("COM" + std::to_string(port));
    fs::create_directories(folder);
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
    // The temporary stream closes at the end of the statement, so the file is complete on return;
    // binary mode keeps the text byte for byte.
    std::ofstream(file, std::ios::binary) << text;
}

int32_t HandsetFixture::acquire()
{
    int32_t handle = 0;
    EXPECT_EQ(dev().DevAcquireHandle(&handle), 0);
    m_handles.push_back(handle);
    return handle;
}

ConnectRequest HandsetFixture::request(int port, int32_t timeoutMs)
{
    ConnectRequest r{};
    // The port goes in the first word and the timeout in word 15, the two words the emulated
    // library reads.
    const int32_t words[18] = {port, 255, 0, 6, 7, 8, 9, 255, 255, 255, 255, 255, 255, 255, 1, timeoutMs, 15000, 0};
    std::copy(std::begin(words), std::end(words), r.words);
    return r;
}

int32_t HandsetFixture::connect(int32_t handle, int port, int32_t timeoutMs, std::atomic<int32_t> *stopFlag)
{
    const ConnectRequest r = request(port, timeoutMs);
    unsigned char report[DEV_CONNECT_REPORT_SIZE];
    // The report buffer is not read afterwards; a stop flag is passed as the plain word that the
    // waiting code loads atomically.
    return dev().DevConnectMeta(handle, &r, stopFlag ? reinterpret_cast<int32_t *>(stopFlag) : nullptr, report);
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
    const int32_t first = dev().DevFindFirst(handle, folder, "*.*", 1, &find, &status);
    if (result)
        *result = first;
    // A failed first call opened no search, so there is nothing to walk or close.
    if (first != 0)
        return names;
    do {
        char name[64];
        int32_t entry = 0;
        EXPECT_EQ(dev().DevFindGetName(find, name, sizeof name, &entry), 0);
        names.emplace_back(name);
    } while (dev().DevFindNext(find) == 0);
    EXPECT_EQ(dev().DevFindClose(&find), 0);
    return names;
}
