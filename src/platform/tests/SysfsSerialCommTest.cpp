/*
 * Tests how SysfsSerialComm turns device names into port names, reading from a made-up tty folder.
 * The fixture makes on-board ports that have a nonzero type, a zero type or no type file, plus a
 * ttyUSB0 folder. The cases then check the COM numbering and the /dev paths, and that malformed or
 * absent names give nothing.
 */
#include "platform/SysfsSerialComm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SysfsSerialCommTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        addPort("ttyS0", "4\n");
        addPort("ttyS1", "0\n"); // the kernel's placeholder: no UART behind it
        addPort("ttyS2", nullptr); // a kernel without the "type" attribute
        addPort("ttyS11", "4\n");
        addPort("ttyUSB0", nullptr);
    }

    void addPort(const char *name, const char *type)
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(name));
        // A null type leaves the folder without a "type" file.
        if (!type)
            return;
        QFile file(m_dir.filePath(QString(name) + "/type"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(type);
    }

    std::string root() const { return m_dir.path().toStdString(); }

    QTemporaryDir m_dir;
};

// Serial<n> gives COM<n+1> when ttyS<n> is there and its type is not 0, so Serial11 gives COM12.
// Names with a leading zero, no number, a sign or no folder give nothing, and so does any name
// that does not begin with "\Device\".
TEST_F(SysfsSerialCommTest, onBoardPortsReadAsComNumbersAndOthersAsMissing)
{
    const SysfsSerialComm view(root());
    ASSERT_TRUE(view.opened());
    const struct
    {
        const char *name;
        std::optional<std::string> data;
    } cases[] = {
        {"\\Device\\Serial0", "COM1"},
        {"\\device\\SERIAL0", "COM1"}, // registry names ignore case
        {"\\Device\\Serial1", std::nullopt},
        {"\\Device\\Serial2", "COM3"},
        {"\\Device\\Serial11", "COM12"},
        {"\\Device\\Serial3", std::nullopt},
        {"\\Device\\Serial00", std::nullopt},
        {"\\Device\\Serial", std::nullopt},
        {"\\Device\\Serial-1", std::nullopt},
        {"\\Device\\Serial99999", std::nullopt},
        {"Serial0", std::nullopt},
        {"\\Device\\ttyUSB0", "/dev/ttyUSB0"},
        {"\\Device\\TTYusb0", "/dev/ttyUSB0"},
        {"\\Device\\ttyUSB1", std::nullopt},
        {"\\Device\\ttyS0", std::nullopt},
        {"\\Device\\ttyUSB../ttyS0", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(view.value(c.name), c.data) << c.name;
}

TEST_F(SysfsSerialCommTest, aMissingFolderIsAKeyThatCannotBeOpened)
{
    // A missing root makes opened() false, and every lookup then gives nothing.
    const SysfsSerialComm view(root() + "/absent");
    EXPECT_FALSE(view.opened());
    EXPECT_EQ(view.value("\\Device\\Serial0"), std::nullopt);
}

} // namespace
