#pragma once

#include "platform/SerialCommView.h"

// The serial-port key built from the kernel's tty class folder.
//
// An on-board port ttyS<k> is the value "\Device\Serial<k>" with the data
// "COM<k+1>", but only when the kernel found a UART behind it: the folder
// always holds placeholder ttyS entries whose "type" reads 0 (no UART), and
// those are left out. USB adapters (ttyUSB<k>, ttyACM<k>) are values named
// "\Device\ttyUSB<k>" / "\Device\ttyACM<k>" holding their device node, so a
// reader that probes only the "\Device\Serial" names never sees them.
class SysfsSerialComm : public SerialCommView
{
public:
    explicit SysfsSerialComm(std::string ttyClassDir = "/sys/class/tty");

    bool opened() const override;
    std::optional<std::string> value(const std::string &name) const override;

    // The kernel's name of the on-board port listed as "\Device\Serial<number>".
    static std::string onBoardDevice(int number) { return kOnBoardKind + std::to_string(number); }
    static constexpr const char *kOnBoardKind = "ttyS";

private:
    std::optional<std::string> onBoardPort(const std::string &number) const;
    std::optional<std::string> adapterPort(const std::string &kernelName) const;

    std::string m_ttyClassDir;
};
