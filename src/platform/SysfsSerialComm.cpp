/*
 * Answers serial-port value probes from the kernel's tty class folder. value strips "\Device\" and
 * sends "Serial<k>" to the on-board check and anything else to the adapter check, each of which
 * requires the matching folder to exist. listSerialPorts probes Serial0 to Serial19 through any
 * SerialCommView, and systemSerialComm hands out one shared view over /sys/class/tty. Nothing is
 * cached, so every probe reads the folder as it is at that moment.
 */
#include "platform/SysfsSerialComm.h"

#include "platform/NoCase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

const std::string kDevicePrefix = "\\Device\\";
const std::string kSerialName = "Serial";
const char *const kAdapterKinds[] = {"ttyUSB", "ttyACM"};
// Port numbers the kernel can give; also keeps a probed name from growing a
// number that does not fit.
constexpr int kMaxPortDigits = 4;

// Decimal as a registry value name writes it: digits only, no leading zero.
bool isPlainNumber(const std::string &text, size_t maxDigits)
{
    // "0" is accepted, "01" is rejected for its leading zero and "12345" for its length, so
    // "\Device\Serial01" misses even when ttyS1 exists.
    return !text.empty() && text.size() <= maxDigits && (text == "0" || text[0] != '0')
        && std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

SysfsSerialComm::SysfsSerialComm(std::string ttyClassDir)
    : m_ttyClassDir(std::move(ttyClassDir))
{
}

bool SysfsSerialComm::opened() const
{
    std::error_code error;
    return std::filesystem::is_directory(m_ttyClassDir, error);
}

std::optional<std::string> SysfsSerialComm::value(const std::string &name) const
{
    // Compared without case, so "\device\serial0" also finds ttyS0.
    if (!opened() || !startsWithNoCase(name, kDevicePrefix))
        return std::nullopt;
    const std::string rest = name.substr(kDevicePrefix.size());
    if (startsWithNoCase(rest, kSerialName))
        return onBoardPort(rest.substr(kSerialName.size()));
    return adapterPort(rest);
}

std::optional<std::string> SysfsSerialComm::onBoardPort(const std::string &number) const
{
    if (!isPlainNumber(number, kMaxPortDigits))
        return std::nullopt;
    const std::filesystem::path port = std::filesystem::path(m_ttyClassDir) / (kOnBoardKind + number);
    std::error_code error;
    if (!std::filesystem::exists(port, error))
        return std::nullopt;
    // Ports without a "type" attribute (older kernels) are taken as present.
    std::ifstream typeFile(port / "type");
    int uartType = -1;
    // A type that reads 0 means no UART and hides the port; a missing or unreadable file fails the
    // read and the port is kept.
    if (typeFile >> uartType && uartType == 0)
        return std::nullopt;
    // ttyS0 is COM1, so number 2 gives "COM3"; stoi gets at most four checked digits and cannot
    // overflow.
    return "COM" + std::to_string(std::stoi(number) + 1);
}

std::optional<std::string> SysfsSerialComm::adapterPort(const std::string &kernelName) const
{
    for (const char *kind : kAdapterKinds) {
        const std::string prefix = kind;
        // min keeps substr in range when the name is shorter than the prefix, where a start past
        // the end would throw.
        const std::string number = kernelName.substr(std::min(prefix.size(), kernelName.size()));
        if (!startsWithNoCase(kernelName, prefix) || !isPlainNumber(number, kMaxPortDigits))
            continue;
        // The folder is named in the kernel's own spelling, whatever the probe's case.
        const std::string device = prefix + number;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(m_ttyClassDir) / device, error))
            return std::nullopt;
        return "/dev/" + device;
    }
    return std::nullopt;
}

std::vector<SerialPortEntry> listSerialPorts(const SerialCommView &view)
{
    constexpr int kProbedPorts = 20;
    std::vector<SerialPortEntry> ports;
    if (!view.opened())
        return ports;
    for (int n = 0; n < kProbedPorts; ++n) {
        // Only the Serial names are probed, so adapter ports never appear in this list.
        std::optional<std::string> data = view.value("\\Device\\Serial" + std::to_string(n));
        if (data && !data->empty())
            ports.push_back({n, std::move(*data)});
    }
    return ports;
}

const SerialCommView &systemSerialComm()
{
    // A function-local static: built on the first call, with initialisation the language makes
    // thread-safe.
    static const SysfsSerialComm view;
    return view;
}
