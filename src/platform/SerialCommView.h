#pragma once

#include <optional>
#include <string>
#include <vector>

// A read-only view of the registry key "HARDWARE\DEVICEMAP\SERIALCOMM\": the
// serial ports the system has, one string value per port. The COM dialog
// only probes it by value name.
class SerialCommView
{
public:
    virtual ~SerialCommView() = default;

    // False when the key is not there at all; every value then reads as missing.
    virtual bool opened() const = 0;
    // The data of the value `name` ("\Device\Serial0" -> "COM1"), or nothing
    // when there is no such value. Value names compare without regard to case.
    virtual std::optional<std::string> value(const std::string &name) const = 0;
};

// The view of the ports this machine has, read live at each probe.
const SerialCommView &systemSerialComm();

// One port as the COM dialog lists it: the n of the value "\Device\Serial<n>"
// it was found under, and the value's data ("COM3").
struct SerialPortEntry
{
    int number;
    std::string data;
};

// The probed values "\Device\Serial0" to "\Device\Serial19", in the order of
// n, each one that is there and not empty: the ports the COM dialog offers.
std::vector<SerialPortEntry> listSerialPorts(const SerialCommView &view);
