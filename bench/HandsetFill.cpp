/*
 * Lays out the emulated handset folders the bench jobs delete from, and checks them afterwards.
 * fillHandset writes, under handsets/COM<port>, a system folder holding the selected names beside
 * ten the scheme must leave, plus a custom folder. handsetCleared counts regular files to judge
 * whether exactly the right ones went. benchScheme returns the scheme these names are chosen for.
 */
#include "HandsetFill.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Spared by the remain token, or never selected.
constexpr int kKeptNames = 8;
// settings.db and contacts.db, which the "log_" prefix never selects.
constexpr int kOtherNames = 2;

fs::path handsetRoot(const fs::path &station, int port)
{
    return station / "handsets" / ("COM" + std::to_string(port));
}

// Counts regular files only; subfolders do not count.
int filesIn(const fs::path &folder)
{
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

void touch(const fs::path &file)
{
    // Files that already exist are left untouched, which is what makes a refill only top up.
    if (fs::exists(file))
        return;
    std::ofstream out(file);
    out << "bench " << file.filename().string() << '\n';
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string numbered(const char *format, int i)
{
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

} // namespace

Scheme benchScheme(bool customPass)
{
    Scheme scheme;
    scheme.name = "Bench";
    scheme.sysFPath = "C:\\sys";
    scheme.delSysFPrefix[0] = "log_";
    scheme.remainSysF[0] = "keep";
    if (customPass)
        scheme.customFPath[0] = "D:\\custom";
    scheme.delCustomF = customPass;
    return scheme;
}

void fillHandset(const fs::path &station, int port, int selected, int custom)
{
    const fs::path root = handsetRoot(station, port);
    const fs::path sys = root / "C" / "sys";
    const fs::path customFolder = root / "D" / "custom";
    fs::create_directories(sys);
    fs::create_directories(customFolder);
    // An existing drill file is kept as it is, so only a handset laid out for the first time gets
    // the immediate connect.
    if (!fs::exists(root / "handset.ini"))
        std::ofstream(root / "handset.ini") << "[drill]\nconnect_ms=0\n";
    // Names a real system folder holds beside the logs: spared or never selected.
    for (int i = 0; i < kKeptNames; ++i)
        touch(sys / numbered("keep_log_%02d.txt", i));
    touch(sys / "settings.db");
    touch(sys / "contacts.db");
    for (int i = 0; i < selected; ++i)
        touch(sys / numbered("log_%04d.txt", i));
    for (int i = 0; i < custom; ++i)
        touch(customFolder / numbered("IMG_%05d.jpg", i));
}

bool handsetCleared(const fs::path &station, int port)
{
    const fs::path root = handsetRoot(station, port);
    // For example, a cleared system folder holds exactly 8 + 2 = 10 files. Any leftover "log_"
    // file, or any missing kept file, fails the check.
    return filesIn(root / "C" / "sys") == kKeptNames + kOtherNames && filesIn(root / "D" / "custom") == 0;
}
