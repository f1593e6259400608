#pragma once

#include <string>

namespace winebridge {

// The bridge's own settings, from devmode-bridge.ini in the station folder
// (the current directory), else in the operator's ~/.config/brisklon2/, else
// in /etc/brisklon2/. The program itself takes no options; these belong to
// the library.
struct BridgeSettings
{
    std::string library;        // the device-mode DLL, a host path or a Windows path
    std::string prefix;         // the Wine prefix, made at set-up
    std::string wine = "wine";  // the Wine launcher
    std::string host;           // devmode-host.exe; default: beside this library
    int startLimitMs = 20000;   // from launching the host to its greeting
    int connectLimitMs = 45000; // a connect: the library's own 40 s and a margin
    int callLimitMs = 5000;     // any other operation

    // Reads the first file found; false with one line saying why for a file
    // that is missing, unreadable or holds anything it doesn't understand.
    static bool load(BridgeSettings &out, std::string &why);
    // Reads one given file (the tests' way in).
    static bool loadFile(const std::string &path, BridgeSettings &out, std::string &why);
};

constexpr const char *kSettingsName = "devmode-bridge.ini";
constexpr const char *kSystemSettingsFolder = "/etc/brisklon2";

} // namespace winebridge
