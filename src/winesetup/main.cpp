// brisklon2-wine-setup: prepares the operator's account for the Wine bridge
// (see brisklon2-wine-setup(1)).
#include "winesetup/WineSetup.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

#ifndef BRISK_VERSION
#define BRISK_VERSION "unknown"
#endif
#ifndef BRISK_PRIVATE_FROM_BIN
#define BRISK_PRIVATE_FROM_BIN "."
#endif

namespace {

constexpr const char *kMe = "brisklon2-wine-setup";
constexpr const char *kDefaultLibrary = "/usr/local/lib/brisklon2/META_DLL.DLL";

void usage(std::ostream &out)
{
    out << "usage: " << kMe << " [--library DLL] [--prefix DIR] [--settings FILE] [--station DIR]\n"
        << "       " << kMe << " --needed\n"
        << "Creates or checks, for this operator, what the Wine bridge needs: the\n"
        << "bridge's settings file, a 32-bit Wine prefix, the line's library and the\n"
        << "links of the serial ports the COM dialog lists. One line a step; exit\n"
        << "status 0 only when a station could start a job. See brisklon2-wine-setup(1).\n";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// folder under HOME.
std::string baseFolder(const char *variable, const char *underHome)
{
    const char *value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return std::string();
    return std::string(home) + "/" + underHome;
}

// The bridge is the library in use when the library the program loads, where
// its RUNPATH looks, is the bridge beside it in bridge/.
bool bridgeInUse()
{
    std::error_code error;
    const fs::path bin = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        return false;
    for (const fs::path &folder : {bin, bin / BRISK_PRIVATE_FROM_BIN}) {
        const fs::path link = folder / "libdevmode.so";
        const fs::path bridge = folder / "bridge" / "libdevmode.so";
        if (!fs::exists(link, error))
            continue;
        return fs::exists(bridge, error) && fs::equivalent(link, bridge, error);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
    const std::string data = baseFolder("XDG_DATA_HOME", ".local/share");
    SetupPaths paths;
    paths.library = kDefaultLibrary;
    if (!config.empty())
        paths.settings = config + "/brisklon2/devmode-bridge.ini";
    if (!data.empty())
        paths.prefix = data + "/brisklon2/wine";

    const std::map<std::string, std::string *> valued = {
        {"--library", &paths.library},   {"--prefix", &paths.prefix},     {"--settings", &paths.settings},
        {"--station", &paths.station},   {"--tty-class", &paths.ttyClass}, {"--dev-dir", &paths.devDir},
    };
    bool needed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            return 0;
        }
        if (arg == "-V" || arg == "--version") {
            std::cout << kMe << " " << BRISK_VERSION << "\n";
            return 0;
        }
        if (arg == "--needed") {
            needed = true;
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end() || i + 1 == argc || argv[i + 1][0] == '\0') {
            std::cerr << kMe << ": " << (option == valued.end() ? "unknown option " : "a value is needed after ")
                      << arg << "\n";
            usage(std::cerr);
            return 2;
        }
        *option->second = argv[++i];
    }
    if (paths.settings.empty() || paths.prefix.empty()) {
        std::cerr << kMe << ": neither HOME nor the XDG folders are set: give --settings and --prefix\n";
        return 2;
    }
    std::error_code error;
    // Absolute paths in the settings file: the bridge reads them from the
    // station folder, wherever the set-up ran.
    paths.prefix = fs::absolute(paths.prefix, error).lexically_normal().string();
    if (paths.library.find(":\\") != 1)
        paths.library = fs::absolute(paths.library, error).lexically_normal().string();

    if (needed) {
        // For the launcher: 0 when the bridge is in use and this operator's
        // set-up was never made, or made only in part.
        if (!bridgeInUse())
            return 1;
        return fs::exists(paths.settings, error) && fs::exists(paths.prefix + "/system.reg", error) ? 1 : 0;
    }

    SetupReport report;
    runSetup(paths, report);
    return report.anyMissing() ? 1 : 0;
}
