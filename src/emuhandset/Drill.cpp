/*
 * Parses a handset's drill file, an INI text with one [drill] section, into a Drill, starting from
 * the defaults. Each line is trimmed, and blank lines and lines starting with ';' or '#' are
 * skipped. Section and key names match in any letter case. Any other section, an unknown key, a
 * key before the section or a malformed line makes the whole read fail.
 */
#include "emuhandset/Drill.h"

#include "common/IniLine.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace emuhandset {

namespace {

using iniline::lowered;
using iniline::trimmed;

bool parseFlag(const std::string &value, bool &out)
{
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

// Milliseconds as plain decimal digits, capped at a day so no sum overflows.
bool parseMs(const std::string &value, int &out)
{
    // At most eight digits keep stoi within int, and the cap then applies, so "99999999" becomes
    // 86400000.
    if (value.empty() || value.size() > 8
        || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::min(std::stoi(value), 86'400'000);
    return true;
}

bool applyKey(const std::string &key, const std::string &value, Drill &drill)
{
    if (key == "connect_ms")
        return parseMs(value, drill.connectMs);
    if (key == "refuse_connect")
        return parseFlag(value, drill.refuseConnect);
    if (key == "fail_find_close")
        return parseFlag(value, drill.failFindClose);
    if (key == "fail_delete") {
        // Kept as written after trimming, letter case included.
        drill.failDelete = value;
        return true;
    }
    return false;
}

} // namespace

bool Drill::read(const std::filesystem::path &file, Drill &out)
{
    out = Drill();
    std::error_code ec;
    // symlink_status counts a link as present even when its target is missing, so only a truly
    // absent entry gives the defaults.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return true;
    std::ifstream in(file);
    if (!in)
        return false;

    bool inDrill = false;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return false;
            inDrill = lowered(trimmed(line.substr(1, line.size() - 2))) == "drill";
            if (!inDrill)
                return false;
            continue;
        }
        const auto eq = line.find('=');
        if (!inDrill || eq == std::string::npos)
            return false;
        if (!applyKey(lowered(trimmed(line.substr(0, eq))), trimmed(line.substr(eq + 1)), out))
            return false;
    }
    // End of file ends the loop normally; only a read error fails the read.
    return !in.bad();
}

} // namespace emuhandset
