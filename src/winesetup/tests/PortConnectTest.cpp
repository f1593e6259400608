// A port for real: a pseudo-terminal pair stands for a handset's serial
// line, brisklon2-wine-setup links it into a fresh Wine prefix as the COM
// port the COM dialog lists, and the stand-in library behind the bridge,
// with its port drill, opens COM<n> through Wine's serial layer at connect
// and writes its greeting, which the test reads on the other end.
#include "HandsetFixture.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PortConnectTest : public HandsetFixture
{
protected:
    const DevLibrary &library() const override { return bridgeLibrary(); }

    void SetUp() override
    {
        HandsetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(::grantpt(m_master), 0);
        ASSERT_EQ(::unlockpt(m_master), 0);
        m_slaveName = ::ptsname(m_master);
        // Held open so the line stays up between the library's opens, and
        // made raw so the bytes arrive as written.
        m_slave = ::open(m_slaveName.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(m_slave, 0);
        termios raw{};
        ASSERT_EQ(::tcgetattr(m_slave, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(m_slave, TCSANOW, &raw), 0);
    }

    void TearDown() override
    {
        HandsetFixture::TearDown();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }

    // What arrives on the handset's end until `expected` is whole, or the bound.
    std::string readFromPort(size_t expected)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (got.size() < expected && std::chrono::steady_clock::now() < end) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, size_t(n));
        }
        return got;
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_slaveName;
};

std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PortConnectTest, theLinkedPortOpensAtConnectAndAPortWithNoDeviceFailsIt)
{
    // COM1, the one port listed, is the pseudo-terminal. A port far past any
    // this machine has stands for one with no device: neither the set-up nor
    // Wine's own port scan links it.
    const int noDevice = 150;
    const fs::path ports = station() / "ports";
    fs::create_directories(ports / "sys/ttyS0");
    writeText(ports / "sys/ttyS0/type", "4\n");
    fs::create_directories(ports / "dev");
    fs::create_symlink(m_slaveName, ports / "dev/ttyS0");
    writeText(station() / "cfg.ini", "[f1_setting]\r\nenable=1\r\ncom=1\r\n");
    const fs::path home = station() / "home";
    const std::string setup = std::string("env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='") + home.string() + "' '"
        + SETUP_COMMAND + "' --library '" + standInLibrary() + "' --tty-class '" + (ports / "sys").string()
        + "' --dev-dir '" + (ports / "dev").string() + "' --station '" + station().string() + "' > setup.out 2>&1";
    ASSERT_EQ(std::system(setup.c_str()), 0) << readAll(station() / "setup.out");
    // The bridge reads the operator's settings the set-up wrote.
    fs::remove(station() / "devmode-bridge.ini");
    ASSERT_EQ(::setenv("HOME", home.c_str(), 1), 0);
    ::unsetenv("XDG_CONFIG_HOME");

    const std::string hello = "META?\r\n";
    writeText(addHandset(1) / "port-hello.txt", hello);
    writeText(addHandset(noDevice) / "port-hello.txt", hello);

    // The host's diagnostics go where the bridge's standard error goes.
    std::fflush(stderr);
    const int savedErr = ::dup(STDERR_FILENO);
    const int errFile = ::open((station() / "host.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(errFile, 0);
    ::dup2(errFile, STDERR_FILENO);
    ::close(errFile);

    const int32_t handle = acquire();
    const int32_t first = connect(handle, 1);
    const std::string got = readFromPort(hello.size());
    if (first == 0)
        dev().DevDisconnect(handle);
    const int32_t second = connect(acquire(), noDevice);

    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedErr);
    const std::string err = readAll(station() / "host.err");
    EXPECT_EQ(first, 0) << err;
    EXPECT_EQ(got, hello);
    EXPECT_NE(second, 0);
    EXPECT_NE(err.find("COM150: the port does not open"), std::string::npos) << err;
    EXPECT_EQ(err.find("COM1:"), std::string::npos) << err;
}

} // namespace
