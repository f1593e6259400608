// Faults on the bridge's side of the channel: a host that answers short,
// garbles, says nothing, ends or cannot load its library; missing settings;
// and, under Wine, a host killed in the middle of a call and a program killed
// while its host works. Every fault fails the pending call at once with one
// line on standard error, and never takes the program down.
#include "HandsetFixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <future>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

extern char **environ;

namespace {

// The bridge's lines among what was written on standard error.
std::vector<std::string> bridgeLines(const std::string &stderrText)
{
    std::vector<std::string> lines;
    std::istringstream in(stderrText);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("devmode bridge: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The children of a process whose command line names devmode-host.
std::vector<pid_t> hostsUnder(pid_t parent)
{
    std::vector<pid_t> hosts;
    DIR *proc = opendir("/proc");
    while (dirent *entry = proc ? readdir(proc) : nullptr) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(cmd)), {});
        if (ppid == parent && cmdline.find("devmode-host") != std::string::npos)
            hosts.push_back(pid);
    }
    if (proc)
        closedir(proc);
    return hosts;
}

// Whether a process still runs (a zombie has ended).
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

template<typename Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class BridgeFaultTest : public HandsetFixture
{
protected:
    const DevLibrary &library() const override { return bridgeLibrary(); }

    void SetUp() override
    {
        HandsetFixture::SetUp();
        if (IsSkipped())
            return;
        // The operator's settings must not stand in for the station's.
        m_home = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", station().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        if (!m_home.empty())
            setenv("HOME", m_home.c_str(), 1);
        HandsetFixture::TearDown();
    }

    // Settings whose "wine" is the fake host, misbehaving as mode says. Only
    // the limit the mode runs into is short: the others leave a loaded
    // machine all the time it needs to start the host and read its answer.
    void fakeHost(const std::string &mode)
    {
        const std::string start = mode == "no-greeting" ? "300" : "60000";
        const std::string call = mode == "silent" ? "300" : "60000";
        fs::create_directories(station() / "prefix");
        writeText(station() / "prefix/system.reg", "");
        writeText(station() / "devmode-bridge.ini",
                  "[bridge]\nwine=" FAKE_HOST "\nlibrary=" + mode + "\nprefix=" + (station() / "prefix").string()
                      + "\nstart_limit_ms=" + start + "\ncall_limit_ms=" + call + "\nconnect_limit_ms=60000\n");
    }

    std::string m_home;
};

struct FaultCase
{
    const char *mode;
    const char *line;   // what the one line on standard error says
};

void PrintTo(const FaultCase &fault, std::ostream *out) { *out << fault.mode; }

class HostFaultTest : public BridgeFaultTest, public ::testing::WithParamInterface<FaultCase>
{
};

} // namespace

TEST_P(HostFaultTest, failsTheCallAtOnceWithOneLineAndTheNextCallFailsToo)
{
    fakeHost(GetParam().mode);
    testing::internal::CaptureStderr();
    int32_t handle = 0x5a5a;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(dev().DevAcquireHandle(&handle), 0);
    // Well within the other limits: the fault itself ended the call.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    const auto lines = bridgeLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(GetParam().line), std::string::npos) << lines[0];
    EXPECT_NE(dev().DevInit(handle, 0), 0);
    // Every host the calls started is ended and reaped.
    EXPECT_TRUE(waitFor([] { return hostsUnder(getpid()).empty(); }, 10s));
}

INSTANTIATE_TEST_SUITE_P(Faults, HostFaultTest,
                         ::testing::Values(FaultCase{"short", "a malformed reply to DevAcquireHandle"},
                                           FaultCase{"garbage", "a malformed message from the host"},
                                           FaultCase{"silent", "no answer to DevAcquireHandle within 300 ms"},
                                           FaultCase{"exit", "the host exited with status 3 during DevAcquireHandle"},
                                           FaultCase{"die-early", "the host ended before it was ready (the host exited "
                                                                  "with status 53"},
                                           FaultCase{"no-greeting", "the host did not start within 300 ms"},
                                           FaultCase{"cannot-load", "cannot load the device-mode library"}),
                         [](const auto &info) {
                             std::string name = info.param.mode;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(BridgeFaultTest, missingOrUnreadableSettingsFailInitWithOneClearLine)
{
    fs::remove(station() / "devmode-bridge.ini");
    testing::internal::CaptureStderr();
    int32_t handle = 0;
    dev().DevAcquireHandle(&handle);
    EXPECT_NE(dev().DevInit(handle, 0), 0);
    auto lines = bridgeLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("no devmode-bridge.ini"), std::string::npos) << lines[0];

    writeText(station() / "devmode-bridge.ini", "[bridge]\nlibrary=x.dll\nprefix=/nowhere\ncolour=blue\n");
    testing::internal::CaptureStderr();
    EXPECT_NE(dev().DevInit(handle, 0), 0);
    lines = bridgeLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'colour'"), std::string::npos) << lines[0];

    writeText(station() / "devmode-bridge.ini", "[bridge]\nlibrary=x.dll\nprefix=/nowhere\n");
    testing::internal::CaptureStderr();
    EXPECT_NE(dev().DevInit(handle, 0), 0);
    lines = bridgeLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nowhere"), std::string::npos) << lines[0];
}

TEST_F(BridgeFaultTest, aHostKilledDuringAConnectFailsItAndTheNextConnectStartsANewHost)
{
    makeFile(addHandset(1, "[drill]\nconnect_ms=60000\n") / "C/sys/a.txt");
    const int32_t handle = acquire();
    ASSERT_EQ(dev().DevInit(handle, 0), 0);
    const auto hosts = hostsUnder(getpid());
    ASSERT_EQ(hosts.size(), 1u);

    testing::internal::CaptureStderr();
    std::atomic<int32_t> stop{0};
    auto result = std::async(std::launch::async, [&] { return connect(handle, 1, 40000, &stop); });
    ASSERT_EQ(result.wait_for(100ms), std::future_status::timeout) << "the connect waits for its handset";
    ::kill(hosts[0], SIGKILL);
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_NE(result.get(), 0);
    const auto lines = bridgeLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("killed by signal 9 during DevConnectMeta"), std::string::npos) << lines[0];

    // The same handle, as the program holds it, works on the new host.
    writeText(station() / "handsets/COM1/handset.ini", "[drill]\nconnect_ms=0\n");
    EXPECT_EQ(connect(handle, 1), 0);
    EXPECT_EQ(list(handle, "C:\\sys"), std::vector<std::string>{"a.txt"});
    const auto newHosts = hostsUnder(getpid());
    ASSERT_EQ(newHosts.size(), 1u);
    EXPECT_NE(newHosts[0], hosts[0]);
}

TEST_F(BridgeFaultTest, theHostNeverOutlivesAProgramKilledDuringAConnect)
{
    addHandset(1, "[drill]\nconnect_ms=60000\n");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string bridge = library().path;
    char *argv[] = {const_cast<char *>(BRIDGE_CLIENT), const_cast<char *>(bridge.c_str()), nullptr};
    pid_t client = -1;
    ASSERT_EQ(posix_spawn(&client, BRIDGE_CLIENT, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char said[16] = {};
    ASSERT_GT(read(out[0], said, sizeof said - 1), 0);
    close(out[0]);
    EXPECT_EQ(std::string(said), "connecting\n");

    std::vector<pid_t> hosts;
    ASSERT_TRUE(waitFor([&] { return !(hosts = hostsUnder(client)).empty(); }, 10s));
    ::kill(client, SIGKILL);
    int status = 0;
    waitpid(client, &status, 0);
    // The host's input closed with the program: it leaves, whatever Wine's
    // own server does afterwards.
    EXPECT_TRUE(waitFor([&] { return !running(hosts[0]); }, 10s)) << "host " << hosts[0] << " still runs";
}

#ifdef ECHO_DLL
// A library the host can't use is said once, with the host's reason, and
// every call fails.
TEST_F(BridgeFaultTest, aMissingLibraryOrOrdinalIsSaidOnceAndEveryCallFails)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/nowhere/line.dll", "cannot load the device-mode library Z:\\nowhere\\line.dll (error 126)"},
        {LACKING_DLL, "lacks ordinal 196"},
    };
    for (const auto &[dll, said] : cases) {
        writeText(station() / "devmode-bridge.ini", "[bridge]\nlibrary=" + dll + "\nprefix=" + testWinePrefix() + "\n");
        testing::internal::CaptureStderr();
        int32_t handle = 0;
        EXPECT_NE(dev().DevAcquireHandle(&handle), 0) << dll;
        EXPECT_NE(dev().DevInit(handle, 0), 0) << dll;
        EXPECT_NE(dev().DevConnectMeta(handle, nullptr, nullptr, nullptr), 0) << dll;
        const auto lines = bridgeLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
    }
}

// Behind the bridge, a library that answers from its arguments alone: every
// byte each way comes through as the program and the library wrote it.
using BridgeMarshallingTest = BridgeFaultTest;

TEST_F(BridgeMarshallingTest, everyByteCrossesTheChannelBothWays)
{
    writeText(station() / "devmode-bridge.ini", "[bridge]\nlibrary=" ECHO_DLL "\nprefix=" + testWinePrefix() + "\n");
    int32_t handle = 0;
    ASSERT_EQ(dev().DevAcquireHandle(&handle), 0);
    EXPECT_EQ(handle, 0x7ffffffe);
    EXPECT_EQ(dev().DevInit(handle, -5), 0x7ffffffe - 5);

    // Words 1 to 18 unchanged, word 19 an address inside the host.
    ConnectRequest r = request(3);
    r.words[2] = int32_t(0x80000001u);
    r.job = this;
    uint32_t sum = 0, mix = 0;
    for (int i = 0; i < 18; ++i) {
        sum += uint32_t(r.words[i]);
        mix ^= uint32_t(r.words[i]) * uint32_t(i + 1);
    }
    int32_t stop = 1234;
    unsigned char report[DEV_CONNECT_REPORT_SIZE];
    std::memset(report, 0xab, sizeof report);
    EXPECT_EQ(dev().DevConnectMeta(handle, &r, &stop, report), 1234);
    int32_t words[4];
    std::memcpy(words, report, sizeof words);
    EXPECT_EQ(uint32_t(words[0]), sum);
    EXPECT_EQ(uint32_t(words[1]), mix);
    EXPECT_EQ(words[2], 1);
    EXPECT_EQ(words[3], handle);

    // 8-bit texts as bytes, a find handle with its top bit, a 16-bit status.
    int32_t find = 0;
    uint16_t status = 0;
    const char folder[] = "C:\\\xe9t\xe9\\\x80\xff";
    EXPECT_EQ(dev().DevFindFirst(handle, folder, "*.*", 1, &find, &status), int32_t(std::strlen(folder) * 256 + 3));
    EXPECT_EQ(find, int32_t(0x80000001u));
    EXPECT_EQ(status, 0xfedc);

    // The name buffer cut as the library cut it, the bytes past it untouched.
    char name[80];
    std::memset(name, '#', sizeof name);
    int32_t entry = 0;
    EXPECT_EQ(dev().DevFindGetName(find, name, 64, &entry), 64);
    for (int i = 0; i < 63; ++i)
        EXPECT_EQ(static_cast<unsigned char>(name[i]), 0xff - i) << i;
    EXPECT_EQ(name[63], '\0');
    EXPECT_EQ(std::string(name + 64, 16), std::string(16, '#'));
    EXPECT_EQ(entry, find ^ 0x55aa55aa);

    EXPECT_EQ(dev().DevFindNext(find), find);
    int32_t slot = find;
    EXPECT_EQ(dev().DevFindClose(&slot), 7);
    EXPECT_EQ(slot, ~find);
    EXPECT_EQ(dev().DevDeleteFile(handle, "\xe9\x01z\xff", &status), 4);
    EXPECT_EQ(status, 0xffe9);
    EXPECT_EQ(dev().DevDisconnect(handle), handle);
    EXPECT_EQ(dev().DevReleaseHandle(&handle), 0);
    EXPECT_EQ(handle, 0);
}
#endif
