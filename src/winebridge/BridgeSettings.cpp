/*
 * Finds and reads the bridge's settings file. load tries three places in order and hands the first
 * path that exists to loadFile; a file that exists but fails to parse ends the search, so later
 * places are not tried. loadFile starts from the defaults, accepts only comment lines, blank
 * lines, [bridge] headers and key=value lines, and reports the first problem as the file name, the
 * line number and the reason. It then requires library and prefix, checks that the prefix holds
 * system.reg, and fills in the host path from where this library lies when none is given.
 */
#include "winebridge/BridgeSettings.h"

#include "common/IniLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <cstdlib>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winebridge {

namespace {

using iniline::lowered;
using iniline::trimmed;

// Accepts one to seven ASCII digits, so std::stoi cannot overflow (at most 9999999), and rejects
// zero through the check below. For example, "0500" gives 500, while "", "5s" and "-1" give false.
bool parseLimit(const std::string &value, int &out)
{
    if (value.empty() || value.size() > 7
        || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoi(value);
    return out > 0;
}

// The key arrives already lowered. An unknown key returns false, and so does an empty value for a
// text key.
bool applyKey(const std::string &key, const std::string &value, BridgeSettings &s)
{
    if (key == "library")
        s.library = value;
    else if (key == "prefix")
        s.prefix = value;
    else if (key == "wine")
        s.wine = value;
    else if (key == "host")
        s.host = value;
    else if (key == "start_limit_ms")
        return parseLimit(value, s.startLimitMs);
    else if (key == "connect_limit_ms")
        return parseLimit(value, s.connectLimitMs);
    else if (key == "call_limit_ms")
        return parseLimit(value, s.callLimitMs);
    else
        return false;
    // Only the four text keys reach this line. An empty value such as "host=" is refused rather
    // than clearing the default.
    return !value.empty();
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// devmode-host.exe stands beside the library that holds this code.
std::string hostBesideUs()
{
    Dl_info info{};
    // dladdr on this function's own address names the shared object that holds it. If that fails,
    // the bare file name is used.
    if (!dladdr(reinterpret_cast<void *>(&hostBesideUs), &info) || !info.dli_fname)
        return "devmode-host.exe";
    // The program reaches this library through a link (the alternatives'
    // libdevmode.so in the private library folder): the host stands beside
    // the library itself, wherever the link leads.
    char *real = ::realpath(info.dli_fname, nullptr);
    // realpath given a null buffer allocates the result with malloc, hence the free. If it fails,
    // the unresolved name is used.
    std::string self = real ? real : info.dli_fname;
    std::free(real);
    const auto slash = self.rfind('/');
    // For example, "/opt/x/lib/libdevmode.so" gives "/opt/x/lib/devmode-host.exe", and a name with
    // no slash gives "./devmode-host.exe".
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/devmode-host.exe";
}

} // namespace

bool BridgeSettings::loadFile(const std::string &path, BridgeSettings &out, std::string &why)
{
    // Resetting first means the defaults apply and nothing from an earlier load survives.
    out = BridgeSettings();
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    bool inBridge = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trimmed(line);
        // The counter is bumped before this test, so reported line numbers count blank and comment
        // lines too.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        const std::string where = path + " line " + std::to_string(number);
        if (line.front() == '[') {
            // The name is matched without regard to case or inner spaces, so "[ Bridge ]" passes.
            // Any other section is an error rather than ignored.
            inBridge = line.back() == ']' && lowered(trimmed(line.substr(1, line.size() - 2))) == "bridge";
            if (!inBridge) {
                why = where + ": only a [bridge] section belongs here";
                return false;
            }
            continue;
        }
        const auto eq = line.find('=');
        // A key=value line before any header also fails here, because inBridge starts false.
        if (!inBridge || eq == std::string::npos) {
            why = where + ": expected key=value inside [bridge]";
            return false;
        }
        const std::string key = lowered(trimmed(line.substr(0, eq)));
        // The split is at the first '=', so a value may itself contain '='.
        if (!applyKey(key, trimmed(line.substr(eq + 1)), out)) {
            why = where + ": unknown key or bad value for '" + key + "'";
            return false;
        }
    }
    // getline stopping at end of file sets only failbit, so badbit alone marks a read error.
    if (in.bad()) {
        why = "cannot read " + path;
        return false;
    }
    if (out.library.empty() || out.prefix.empty()) {
        why = path + ": 'library' and 'prefix' are both required";
        return false;
    }
    if (!exists(out.prefix + "/system.reg")) {
        why = "the Wine prefix " + out.prefix + " named in " + path + " is not set up";
        return false;
    }
    // The default host path is worked out only after the file has passed every check.
    if (out.host.empty())
        out.host = hostBesideUs();
    return true;
}

namespace {

// XDG_CONFIG_HOME is used only when it is absolute; otherwise HOME is used if absolute, else the
// password entry's home. With none of these the result is empty, and load skips it.
std::string operatorSettings()
{
    // The operator's own, beside their own Wine prefix: a station folder
    // shared by every shift holds no prefix of anyone's.
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/brisklon2/" + kSettingsName;
    const char *home = std::getenv("HOME");
    if (!home || *home != '/') {
        const passwd *user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home ? std::string(home) + "/.config/brisklon2/" + kSettingsName : std::string();
}

} // namespace

bool BridgeSettings::load(BridgeSettings &out, std::string &why)
{
    // The bare name is relative, so it resolves against the current directory and is tried first.
    const std::string candidates[] = {
        kSettingsName,
        operatorSettings(),
        std::string(kSystemSettingsFolder) + "/" + kSettingsName,
    };
    for (const std::string &path : candidates)
        if (!path.empty() && exists(path))
            return loadFile(path, out, why);
    why = std::string("no ") + kSettingsName + " in the station folder, in ~/.config/brisklon2 nor in "
        + kSystemSettingsFolder;
    return false;
}

} // namespace winebridge
