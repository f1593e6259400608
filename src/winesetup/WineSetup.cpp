/*
 * Checks and prepares what the Wine bridge needs on this machine, and reports each item as one
 * tagged line through SetupReport. runSetup checks wine32 through dpkg, then reads the settings
 * file or writes it once, then makes or checks the 32-bit prefix, the library's export ordinals,
 * the COM port entries and links, and finally the fixtures in cfg.ini. The prefix is made only
 * when wine32 is present, and port links are made only once the prefix is ready. Wine commands run
 * through runWine with a controlled environment, and wineserver --wait follows any registry change
 * so that system.reg holds it before it is read.
 */
#include "winesetup/WineSetup.h"

#include "config/Config.h"
#include "platform/SysfsSerialComm.h"
#include "winesetup/PeExports.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment; firstLineOf passes it on unchanged, while runWine copies it with Wine's
// own variables replaced.
extern char **environ;

namespace fs = std::filesystem;

// The ordinal and name pairs checkLibrary requires; there are ten of them, which the success
// message on the library check counts.
const std::vector<Operation> kOperations = {
    {183, "DevAcquireHandle"}, {130, "DevInit"},       {196, "DevConnectMeta"}, {198, "DevDisconnect"},
    {168, "DevFindFirst"},     {105, "DevFindGetName"}, {104, "DevFindNext"},    {106, "DevFindClose"},
    {166, "DevDeleteFile"},    {131, "DevReleaseHandle"},
};

// Pads the tag to eight columns so the descriptions line up, e.g. "ok" is followed by six spaces.
void SetupReport::add(const char *tag, const std::string &what)
{
    std::cout << tag << std::string(8 - std::strlen(tag), ' ') << what << std::endl;
}

namespace {

// The key as reg.exe names it, for reg add and reg delete.
constexpr const char *kPortsKey = "HKLM\\Software\\Wine\\Ports";
// The same key as a section header in system.reg, where its backslashes are doubled; the C++
// literal doubles them again.
constexpr const char *kPortsSection = "[Software\\\\Wine\\\\Ports]";

std::string trimmed(const std::string &s)
{
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(s.begin(), s.end(), isSpace);
    // The reverse search stops at begin, so an all-space string gives begin == end and an empty
    // result.
    const auto end = std::find_if_not(s.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    return std::string(begin, end);
}

// The first line a command prints, or nothing when it cannot run or fails.
std::optional<std::string> firstLineOf(const std::vector<std::string> &argv)
{
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the dup2 onto fd 1 survives there.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Reads to end of file, retrying on EINTR, before waitpid, so a child with a lot of output
    // cannot block on a full pipe.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buffer, size_t(n));
    ::close(out[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed or signalled command yields nothing, even if it printed something.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // When there is no newline, find returns npos and the whole text is kept.
    return text.substr(0, text.find('\n'));
}

// Runs a Wine command for the prefix, its output dropped; its exit status, or
// -1 when it could not run.
int runWine(const std::string &prefix, std::vector<std::string> argv, bool newPrefix = false)
{
    std::vector<std::string> env;
    // Drops any inherited Wine and display variables, so only the values set below reach the child
    // and the display ones are absent altogether.
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("WINEPREFIX=", 0) != 0 && entry.rfind("WINEARCH=", 0) != 0
            && entry.rfind("WINEDEBUG=", 0) != 0 && entry.rfind("WINEDLLOVERRIDES=", 0) != 0
            && entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("WINEPREFIX=" + prefix);
    env.push_back("WINEDEBUG=-all");
    // No window and no add-on installers: the bridge's host is a console program.
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    // WINEARCH only matters when wineboot creates the prefix, so it is set only for that call.
    if (newPrefix)
        env.push_back("WINEARCH=win32");
    std::vector<char *> envp, args;
    // The pointers point into env and argv, which stay alive until posix_spawnp has copied them.
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string &a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wine keeps the registry in memory while its server runs: waiting for the
// server to end puts every change into system.reg.
void waitForWine(const std::string &prefix)
{
    // The exit status is ignored; the call only blocks until the server has ended.
    runWine(prefix, {"wineserver", "--wait"});
}

// Compares whole whitespace-separated words: "amd64 i386" contains i386, "i386x" does not.
bool hasWord(const std::string &line, const std::string &word)
{
    std::istringstream words(line);
    std::string w;
    while (words >> w)
        if (w == word)
            return true;
    return false;
}

// The machine runs 32-bit Windows programs only with the i386 architecture
// and Wine's 32-bit half, wine32.
bool checkWine32(SetupReport &report)
{
    const auto native = firstLineOf({"dpkg", "--print-architecture"});
    const auto foreign = firstLineOf({"dpkg", "--print-foreign-architectures"});
    if (!native) {
        report.missing("the i386 architecture: dpkg cannot tell which architectures this machine has");
        return false;
    }
    // A failed foreign-architecture query counts as an empty list, so only a native i386 machine
    // passes then.
    if (*native != "i386" && !hasWord(foreign.value_or(""), "i386")) {
        report.missing("the i386 architecture: add it with 'dpkg --add-architecture i386' and 'apt-get update'");
        report.missing("wine32: install it with 'apt-get install wine32:i386' once the i386 architecture is there");
        return false;
    }
    report.ok("the i386 architecture");
    // Prints the status abbreviation, a bar and the version; "ii " at the start means the package
    // is installed.
    const auto status = firstLineOf({"dpkg-query", "-W", "-f=${db:Status-Abbrev}|${Version}", "wine32:i386"});
    if (!status || status->rfind("ii ", 0) != 0) {
        report.missing("wine32: install it with 'apt-get install wine32:i386'");
        return false;
    }
    // The version is whatever follows the bar.
    report.ok("wine32 " + status->substr(status->find('|') + 1));
    return true;
}

// The [bridge] keys of a settings file, as far as the set-up needs them.
std::map<std::string, std::string> readSettings(const std::string &path)
{
    // An unreadable file gives an empty map. Keys outside [bridge] are ignored and a repeated key
    // keeps its last value; "library = C:\x.dll" gives key "library" and value "C:\x.dll".
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool inBridge = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inBridge = line == "[bridge]";
            continue;
        }
        const auto eq = line.find('=');
        if (inBridge && eq != std::string::npos)
            keys[trimmed(line.substr(0, eq))] = trimmed(line.substr(eq + 1));
    }
    return keys;
}

bool writeNewFile(const std::string &path, const std::string &text, std::string &why)
{
    std::error_code error;
    // A directory error is not reported here; the open below then fails and supplies the reason.
    fs::create_directories(fs::path(path).parent_path(), error);
    // O_EXCL: a file that appeared meanwhile is the operator's and stays.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A short write counts as a failure; why is empty on success.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    why = written ? "" : std::strerror(errno);
    return ::close(fd) == 0 && written;
}

// The starting values come from paths; runSetup uses this only when no settings file exists.
std::string settingsText(const SetupPaths &paths)
{
    return "; The Wine bridge's settings for this operator, written once by\n"
           "; brisklon2-wine-setup, which never writes over this file: edit it freely.\n"
           "[bridge]\n"
           "; The line's own device-mode library, a 32-bit Windows DLL: a path on\n"
           "; this machine, or a Windows path inside the prefix (C:\\...).\n"
           "library="
        + paths.library
        + "\n"
          "; This operator's 32-bit Wine prefix. Wine runs only a prefix its user\n"
          "; owns, so every operator has one.\n"
          "prefix="
        + paths.prefix
        + "\n"
          "; Further keys, all optional: wine (the Wine launcher, default wine),\n"
          "; host (devmode-host.exe, default beside the bridge), start_limit_ms,\n"
          "; connect_limit_ms and call_limit_ms (how long the bridge waits).\n";
}

bool readable(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Makes the prefix once; an existing one is only checked.
bool preparePrefix(const std::string &wine, const std::string &prefix, SetupReport &report)
{
    const std::string reg = prefix + "/system.reg";
    struct stat st;
    // A prefix that does not exist yet fails stat and goes on to be created.
    if (::stat(prefix.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        report.missing("prefix " + prefix + ": it belongs to another user, and Wine runs only a prefix its user owns");
        return false;
    }
    std::string registry;
    // The prefix counts as existing when its system.reg can be read; registry then holds its text
    // for the architecture check.
    const bool existed = readable(reg, registry);
    if (!existed) {
        std::error_code error;
        fs::create_directories(fs::path(prefix).parent_path(), error);
        // newPrefix adds WINEARCH=win32, so the new prefix is 32-bit.
        const int status = runWine(prefix, {wine, "wineboot", "--init"}, true);
        // Waits for the server so system.reg has been written before it is read.
        waitForWine(prefix);
        if (!readable(reg, registry)) {
            report.missing("prefix " + prefix + ": wineboot could not make it (status " + std::to_string(status) + ")");
            return false;
        }
    }
    // The prefix's architecture is taken from the #arch line in system.reg.
    if (registry.find("\n#arch=win32") == std::string::npos) {
        report.missing("prefix " + prefix + ": it is not a 32-bit prefix; move it away and run the set-up again");
        return false;
    }
    if (existed)
        report.ok("prefix " + prefix + " (32-bit)");
    else
        report.made("prefix " + prefix + " (32-bit)");
    return true;
}

// A Windows path ("C:\dir\file.dll") as this machine sees it through the
// prefix's drive links; any other path as it stands.
std::string hostPath(const std::string &path, const std::string &prefix)
{
    // "C:\dir\f.dll" with prefix /p becomes "/p/dosdevices/c:/dir/f.dll"; a path without a drive
    // letter, colon and separator is returned unchanged.
    if (path.size() < 3 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':'
        || (path[2] != '\\' && path[2] != '/'))
        return path;
    std::string rest = path.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return prefix + "/dosdevices/" + char(std::tolower(static_cast<unsigned char>(path[0]))) + ":/" + rest;
}

void checkLibrary(const std::string &library, const std::string &prefix, const std::string &settings,
                  SetupReport &report)
{
    const std::string path = hostPath(library, prefix);
    std::error_code error;
    if (!fs::exists(path, error)) {
        report.missing("library " + library + ": not found; put the line's DLL there, or name it in " + settings);
        return;
    }
    const PeExports exports = readPeExports(path);
    if (!exports.ok) {
        // why already starts with the path that was read.
        report.missing("library " + exports.why);
        return;
    }
    std::string lacking;
    // Builds the list of missing operations, e.g. "183 (DevAcquireHandle), 130 (DevInit)".
    for (const Operation &op : kOperations)
        if (!exports.ordinals.count(op.ordinal))
            lacking += std::string(lacking.empty() ? "" : ", ") + std::to_string(op.ordinal) + " (" + op.name + ")";
    if (!lacking.empty())
        report.missing("library " + library + ": it lacks ordinal " + lacking);
    else
        report.ok("library " + library + " exports the ten operations");
}

// The ports of the prefix's registry key Software\Wine\Ports, by number:
// from "COM3"="/dev/ttyS2" in system.reg.
std::map<int, std::string> registryPorts(const std::string &prefix)
{
    std::map<int, std::string> ports;
    std::ifstream in(prefix + "/system.reg");
    std::string line;
    bool inPorts = false;
    // A missing or unreadable system.reg yields an empty map.
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            // Matched by prefix, so the header line may carry more text after the key name.
            inPorts = line.rfind(kPortsSection, 0) == 0;
            continue;
        }
        if (!inPorts || line.size() < 8 || line.compare(0, 4, "\"COM") != 0)
            continue;
        const auto close = line.find("\"=\"");
        if (close == std::string::npos || line.back() != '"')
            continue;
        // For "COM3"="/dev/ttyS2", close is at the quote after 3, number is "3", and the value is
        // taken between the opening and the final quote, giving /dev/ttyS2. Numbers of one to
        // three digits only; the value is not unescaped.
        const std::string number = line.substr(4, close - 4);
        if (number.empty() || number.size() > 3
            || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        ports[std::stoi(number)] = line.substr(close + 3, line.size() - close - 4);
    }
    return ports;
}

bool linkLeadsTo(const std::string &link, const std::string &target)
{
    std::error_code error;
    // Compares the link's stored text, not the resolved path; a missing file or a non-link gives
    // false.
    return fs::is_symlink(link, error) && fs::read_symlink(link, error).string() == target;
}

// The COM dialog's ports, each COM<n> with the device behind it.
std::map<int, std::string> listedPorts(const SetupPaths &paths)
{
    std::map<int, std::string> ports;
    const SysfsSerialComm view(paths.ttyClass);
    for (const SerialPortEntry &entry : listSerialPorts(view)) {
        // An entry named "COM3" gives the number 3; other names and numbers longer than three
        // digits are skipped.
        const std::string number = entry.data.substr(std::min<size_t>(3, entry.data.size()));
        if (entry.data.rfind("COM", 0) != 0 || number.empty() || number.size() > 3
            || !std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        ports[std::stoi(number)] = paths.devDir + "/" + SysfsSerialComm::onBoardDevice(entry.number);
    }
    return ports;
}

std::string comName(int n)
{
    return "COM" + std::to_string(n);
}

// Each listed COM<n> is named in the prefix's port key and linked as
// dosdevices/com<n>; Wine makes its port links anew from that key whenever
// it starts. The set-up's own entries are those leading to a serial device of
// the kind the COM dialog lists; only those are removed when their port goes.
void linkPorts(const SetupPaths &paths, const std::string &wine, const std::string &prefix,
               const std::map<int, std::string> &listed, SetupReport &report)
{
    const std::map<int, std::string> registered = registryPorts(prefix);
    // A registered device path starting with this prefix marks an entry as the set-up's; others
    // belong to the operator and are never removed.
    const std::string ours = paths.devDir + "/" + SysfsSerialComm::kOnBoardKind;
    const std::string dosdevices = prefix + "/dosdevices/com";
    bool changed = false;
    // Entries that are no longer listed are removed only when they are the set-up's own.
    for (const auto &[n, device] : registered) {
        if (listed.count(n) || device.rfind(ours, 0) != 0)
            continue;
        const int status = runWine(prefix, {wine, "reg", "delete", kPortsKey, "/v", comName(n), "/f"});
        changed = true;
        std::error_code error;
        // The link is removed only if it still leads to the removed device, so a link the operator
        // changed stays.
        if (linkLeadsTo(dosdevices + std::to_string(n), device))
            fs::remove(dosdevices + std::to_string(n), error);
        if (status == 0)
            report.removed(comName(n) + " -> " + device + " (the port is gone)");
        else
            report.missing(comName(n) + " -> " + device + ": the port is gone, and its entry could not be removed");
    }
    for (const auto &[n, device] : listed) {
        const std::string link = dosdevices + std::to_string(n);
        const auto known = registered.find(n);
        // An entry under the same number but for another device counts as absent, and the reg add
        // with /f below replaces it.
        const bool inRegistry = known != registered.end() && known->second == device;
        if (inRegistry && linkLeadsTo(link, device)) {
            report.ok(comName(n) + " -> " + device);
            continue;
        }
        int status = 0;
        if (!inRegistry) {
            status = runWine(prefix, {wine, "reg", "add", kPortsKey, "/v", comName(n), "/d", device, "/f"});
            changed = true;
        }
        std::error_code error;
        // std::filesystem clears error on success, so after this block error reflects the link
        // creation.
        if (!linkLeadsTo(link, device)) {
            fs::remove(link, error);
            fs::create_symlink(device, link, error);
        }
        // status stays 0 when the registry already held the entry, so then only the link decides.
        if (status == 0 && !error)
            report.made(comName(n) + " -> " + device);
        else
            report.missing(comName(n) + " -> " + device + ": the link could not be made"
                           + (error ? ": " + error.message() : ""));
    }
    // Waits so that every registry change reaches system.reg before Wine starts again.
    if (changed)
        waitForWine(prefix);
    if (listed.empty() && !changed)
        report.skipped("the port links: this machine lists no serial port");
}

void checkFixtures(const SetupPaths &paths, const std::map<int, std::string> &listed, SetupReport &report)
{
    const std::string cfg = cfgPath(paths.station);
    std::error_code error;
    if (!fs::exists(cfg, error)) {
        report.skipped("the fixtures' ports: no cfg.ini in " + paths.station);
        return;
    }
    ProfileFile file(cfg);
    const FixtureSettings fixtures = ReadFixtureSettings(file);
    std::string names;
    for (const auto &[n, device] : listed)
        names += (names.empty() ? "" : ", ") + comName(n);
    bool anyEnabled = false;
    // Two fixtures, indices 0 and 1, reported as fixtures 1 and 2.
    for (int i = 0; i < 2; ++i) {
        if (!fixtures.enabled[i])
            continue;
        anyEnabled = true;
        const std::string fixture = "fixture " + std::to_string(i + 1) + " on " + comName(fixtures.comPort[i]);
        // The fixture's COM number is looked up among the listed ports, so a port the COM dialog
        // does not list is reported as absent here.
        const auto port = listed.find(fixtures.comPort[i]);
        if (port == listed.end())
            report.missing(fixture + ": no such serial port here (the COM dialog lists "
                           + (names.empty() ? std::string("none") : names) + ")");
        else if (!fs::exists(port->second, error))
            report.missing(fixture + ": its device " + port->second + " is not there");
        else
            report.ok(fixture + " -> " + port->second);
    }
    // No enabled fixture is reported as missing rather than skipped.
    if (!anyEnabled)
        report.missing("the fixtures: none is enabled in " + cfg + " (Config > setting)");
}

} // namespace

void runSetup(const SetupPaths &paths, SetupReport &report)
{
    // Without wine32, later steps that need Wine are skipped, but the settings are still read or
    // written.
    const bool wine = checkWine32(report);

    std::string library = paths.library, prefix = paths.prefix, wineLauncher = "wine";
    std::error_code error;
    // An existing file overrides paths completely: a missing key becomes empty rather than taking
    // the value from paths.
    if (fs::exists(paths.settings, error)) {
        const auto keys = readSettings(paths.settings);
        const auto key = [&](const char *name) {
            const auto it = keys.find(name);
            return it == keys.end() ? std::string() : it->second;
        };
        library = key("library");
        prefix = key("prefix");
        if (!key("wine").empty())
            wineLauncher = key("wine");
        if (library.empty() || prefix.empty())
            report.missing("settings " + paths.settings + ": 'library' and 'prefix' are both needed under [bridge]");
        else
            report.ok("settings " + paths.settings);
    } else {
        std::string why;
        // When the file is new, library and prefix keep the values from paths that the file was
        // written with.
        if (writeNewFile(paths.settings, settingsText(paths), why))
            report.made("settings " + paths.settings);
        else
            report.missing("settings " + paths.settings + ": cannot write it: " + why);
    }

    bool prefixReady = false;
    if (prefix.empty())
        report.skipped("the prefix: the settings name none");
    else if (!wine)
        report.skipped("prefix " + prefix + ": made once wine32 is there");
    else
        prefixReady = preparePrefix(wineLauncher, prefix, report);

    // The library is checked even when the prefix was skipped; hostPath then maps a Windows path
    // under an unprepared prefix.
    if (!library.empty())
        checkLibrary(library, prefix, paths.settings, report);

    // Read once and shared by the link and fixture steps, so both see the same ports.
    const std::map<int, std::string> listed = listedPorts(paths);
    if (prefixReady)
        linkPorts(paths, wineLauncher, prefix, listed, report);
    else
        report.skipped("the port links: no prefix");
    checkFixtures(paths, listed, report);
}
