/*
 * Reads a cfg.ini and collects the pitfalls a user would meet into a CfgReport, without writing
 * anything. checkCfg drives the run: it checks the file and its scheme list, then the comm keys,
 * the two fixture sections and the record folder, and then each listed scheme once. Checker wraps
 * the ProfileFile and appends each warning to the report. Its scheme flag is set in checkScheme
 * and never cleared, so all the non-scheme checks must run before the first scheme, or their
 * warnings would be tagged as scheme warnings. RecordsEntry gets its state from ReadRecordSetting
 * and recordFolderProblem.
 */
#include "schemecheck/CfgReport.h"

#include "config/ProfileText.h"
#include "records/RecordFile.h"

#include <algorithm>
#include <filesystem>

namespace {

// How a list value's tokens become a list, for the warnings that differ.
enum class ListKind { Names, Folders, Fragments };

class Checker
{
public:
    Checker(ProfileFile &file, CfgReport &report) : m_file(file), m_report(report) {}

    void warn(const std::string &section, const std::string &key, const std::string &reason)
    {
        m_report.warnings.push_back({section, key, reason, m_scheme});
    }

    void setSchemeSection(bool isScheme) { m_scheme = isScheme; }

    // The value up to a NUL byte in it, where a read stops, uncut otherwise;
    // nothing when the key is missing.
    std::optional<std::string> raw(const std::string &section, const std::string &key)
    {
        // A NUL byte inside the value is cut off here, because a read stops there. For example,
        // "ab\0cd" becomes "ab", with a warning that the NUL comes after 2 byte(s).
        std::optional<std::string> value = m_file.findValue(section, key);
        const size_t nul = value ? value->find('\0') : std::string::npos;
        if (nul != std::string::npos) {
            value->resize(nul);
            warn(section, key, "the value holds a NUL byte after " + std::to_string(nul)
                                   + " byte(s): everything after it is ignored, so it reads as "
                                   + quotedText(ProfileFile::valueAsRead(*value)));
        }
        return value;
    }

    // The value as the tool reads it, warning when the read cuts it.
    std::string value(const std::string &section, const std::string &key)
    {
        // A missing key is treated as empty, so it raises no length warning, and valueAsRead gets
        // an empty string.
        const std::string whole = raw(section, key).value_or(std::string());
        if (whole.size() > ProfileFile::kMaxValueLength)
            warn(section, key, "the value is " + std::to_string(whole.size())
                                   + " characters: only the first 2047 are read");
        return ProfileFile::valueAsRead(whole);
    }

    void checkInt(const std::string &section, const std::string &key, int32_t defaultValue)
    {
        const std::optional<std::string> text = raw(section, key);
        // A key that is absent raises no warning; only a present value that does not parse is
        // reported, together with the default that takes its place.
        if (text && !parseProfileInt(ProfileFile::valueAsRead(*text)))
            warn(section, key, quotedText(*text) + " is not a number: the default "
                                   + std::to_string(defaultValue) + " is used");
    }

    void checkList(const std::string &section, const std::string &key, const std::string &value,
                   ListKind kind)
    {
        const std::vector<std::string> tokens = splitAllTokens(value);
        // Only the first kSplitSlots tokens are examined further. checkListLimit reports a cut
        // specific to the list kind first, and when it has, the generic slot warning is held back
        // so that one cut gives one warning.
        const size_t read = std::min<size_t>(tokens.size(), kSplitSlots);
        bool cutByList = checkListLimit(section, key, tokens, read, kind);
        if (tokens.size() > kSplitSlots && !cutByList)
            warn(section, key, std::to_string(tokens.size()) + " tokens: only the first 64 are read");
        for (size_t i = 0; i < read; ++i) {
            const std::string &t = tokens[i];
            // A token of kSplitSlotSize characters or more is reported as cut.
            if (t.size() >= kSplitSlotSize)
                warn(section, key, "token " + quotedText(t) + " is " + std::to_string(t.size())
                                       + " characters: it is cut to its first 63");
            // Blanks at either end of a token stay part of it, so a token that differs from its
            // trimmed form is reported.
            if (!t.empty() && (std::string(trimBlanks(t)) != t))
                warn(section, key, "token " + quotedText(t)
                                       + " has a blank at its start or end, which is part of it");
        }
        // An empty value skips the empty-name and hidden-token checks below, so it raises none of
        // those warnings.
        if (value.empty())
            return;
        if (kind == ListKind::Names) {
            // Only the names that are both read and within kMaxNames are checked for emptiness.
            for (size_t i = 0; i < std::min<size_t>(read, SchemeList::kMaxNames); ++i) {
                if (tokens[i].empty())
                    warn(section, key, "entry " + std::to_string(i) + " is an empty scheme name");
            }
        }
        if (kind == ListKind::Fragments)
            checkHiddenTokens(section, key, tokens, std::min<size_t>(read, Scheme::kFragmentSlots));
    }

private:
    bool checkListLimit(const std::string &section, const std::string &key,
                        const std::vector<std::string> &tokens, size_t read, ListKind kind)
    {
        // A folder list counts only its non-empty tokens among those read against kCustomSlots.
        // Names and fragments compare all their tokens against their own limit.
        if (kind == ListKind::Folders) {
            const auto folders = std::count_if(tokens.begin(), tokens.begin() + static_cast<long>(read),
                                               [](const std::string &t) { return !t.empty(); });
            if (folders > Scheme::kCustomSlots) {
                warn(section, key, std::to_string(folders) + " folders: only the first 8 are cleaned");
                return true;
            }
            return false;
        }
        const size_t limit = kind == ListKind::Names ? SchemeList::kMaxNames : Scheme::kFragmentSlots;
        if (tokens.size() <= limit)
            return false;
        warn(section, key, std::to_string(tokens.size()) + " tokens: only the first "
                               + std::to_string(limit) + " are used");
        return true;
    }

    void checkHiddenTokens(const std::string &section, const std::string &key,
                           const std::vector<std::string> &tokens, size_t used)
    {
        // The first empty token among the used ones ends the list. Every non-empty token after it
        // is gathered into one warning. For example, "a", "", "b", "c" gives position 1 with "b"
        // and "c" hidden. If no token is empty, the loop runs no steps and nothing is reported.
        const auto firstEmpty = std::find(tokens.begin(), tokens.begin() + static_cast<long>(used), "");
        std::string hidden;
        for (auto it = firstEmpty; it != tokens.begin() + static_cast<long>(used); ++it) {
            if (!it->empty())
                hidden += (hidden.empty() ? "" : ", ") + quotedText(*it);
        }
        if (!hidden.empty())
            warn(section, key, "the empty token at position "
                                   + std::to_string(firstEmpty - tokens.begin())
                                   + " ends the list, so it never reaches " + hidden);
    }

    ProfileFile &m_file;
    CfgReport &m_report;
    bool m_scheme = false;
};

void checkScheme(Checker &check, const SchemeEntry &entry)
{
    const std::string &name = entry.scheme.name;
    check.setSchemeSection(true);
    // A listed scheme with no section gets a single warning with an empty key, and none of its
    // keys are checked.
    if (!entry.hasSection) {
        check.warn(name, "", "listed in selectlist but there is no section [" + displayText(name)
                                 + "]: it loads as an empty scheme, so the system-file pass has no folder to "
                                   "search and every job with it ends \"Operation Fail\" having deleted nothing");
        return;
    }
    // Only for its warnings: the record already holds the path as read.
    check.value(name, "SysFPath");
    if (entry.scheme.sysFPath.empty())
        check.warn(name, "SysFPath", "empty: the system-file pass has no folder to search and fails");
    check.checkList(name, "CustomFPath", check.value(name, "CustomFPath"), ListKind::Folders);
    check.checkList(name, "DelSysFPrefix", check.value(name, "DelSysFPrefix"), ListKind::Fragments);
    check.checkList(name, "RemainSysF", check.value(name, "RemainSysF"), ListKind::Fragments);
    check.checkInt(name, "DelCustomF", 0);
    // The custom-pass warning uses the list as ReadScheme stored it, not the raw value checked
    // above.
    const int folders = listLength(entry.scheme.customFPath);
    if (folders > 0 && !entry.scheme.delCustomF)
        check.warn(name, "CustomFPath", std::to_string(folders)
                                            + " custom folder(s) listed while DelCustomF is 0: the custom pass does not run");
    if (listLength(entry.scheme.delSysFPrefix) == 0)
        check.warn(name, "DelSysFPrefix", "the delete-prefix list is empty: the system-file pass deletes nothing");
}

// The directory the tool starts in to read this file: the file's own folder,
// named as the system names a current directory (links resolved). Empty when
// it cannot be told, as an unreadable current directory is for the tool.
std::string startDirectoryOf(const std::string &cfgPath)
{
    std::error_code ec;
    // A relative path is made absolute against the checker's current directory, and its parent is
    // taken as the start directory. If canonical fails, for example because a link target is
    // missing, the normalised form without resolved links is used instead.
    const std::filesystem::path folder = std::filesystem::absolute(cfgPath, ec).parent_path();
    if (ec)
        return std::string();
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    return (ec ? folder.lexically_normal() : real).string();
}

// Why no record would get into `folder`, told from what stands there now.
// `why` is the writer's own answer (recordFolderProblem).
std::string recordsProblem(const std::string &folder, const RecordFailure &why)
{
    namespace fs = std::filesystem;
    const std::string shown = quotedText(folder);
    const std::string reason = " (" + why.reason + ")";
    std::error_code ec;
    // fs::status with an error code reports not_found for a missing path and none when the status
    // itself cannot be read. The branches below tell these two apart.
    const fs::file_status status = fs::status(folder, ec);
    std::string text;
    if (status.type() == fs::file_type::directory) {
        text = "the folder " + shown + " cannot be written" + reason;
    } else if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::none) {
        text = shown + " is not a folder" + reason;
    } else if (status.type() == fs::file_type::not_found) {
        const fs::path parent = fs::path(folder).parent_path();
        const fs::file_status parentStatus = fs::status(parent, ec);
        const std::string parentShown = quotedText(parent.string());
        // When the parent is missing too, the writer's reason is left out, because the tool is
        // said never to make parents.
        if (parentStatus.type() == fs::file_type::not_found)
            text = "the folder " + shown + " is missing and so is its parent " + parentShown
                + ": the tool makes the record folder but never its parents";
        else if (parentStatus.type() == fs::file_type::directory)
            text = "the folder " + shown + " is missing and the first record cannot make it in " + parentShown + reason;
        else
            text = "the folder " + shown + " is missing and cannot be made: " + parentShown + " is not a folder" + reason;
    } else {
        text = "no record can be written to " + shown + reason;
    }
    // Each case ends with the same consequence for jobs, so every problem text states what the
    // jobs will do.
    return text + ": every job keeps its verdict and its log says \"record not written\"";
}

void checkRecords(Checker &check, ProfileFile &file, RecordsEntry &records, const std::string &startDirectory)
{
    // Only for its warnings: ReadRecordSetting reads the value as every read does.
    check.value("record", "folder");
    // The setting is read as the tool reads it, relative to the start directory, so a relative
    // folder resolves beside the cfg.ini.
    records.setting = ReadRecordSetting(file, startDirectory);
    const std::string &folder = records.setting.folder;
    if (folder.empty()) {
        records.state = RecordsEntry::Off;
        return;
    }
    // Only a folder the writer says is unusable gets a warning. A missing folder that can still be
    // made is only marked Missing.
    if (const std::optional<RecordFailure> why = recordFolderProblem(folder)) {
        records.state = RecordsEntry::Unusable;
        records.problem = recordsProblem(folder, *why);
        check.warn("record", "folder", records.problem);
        return;
    }
    std::error_code ec;
    // An error from exists yields false, so such a folder is marked Missing rather than Ready.
    records.state = std::filesystem::exists(folder, ec) ? RecordsEntry::Ready : RecordsEntry::Missing;
}

} // namespace

std::string quotedText(const std::string &bytes)
{
    // Built in place: GCC 12's -O2 reads a false overlap into "\"" + text.
    std::string quoted(1, '"');
    quoted += displayText(bytes);
    quoted += '"';
    return quoted;
}

CfgReport checkCfg(const std::string &path)
{
    CfgReport report;
    report.path = path;
    std::error_code ec;
    // A missing file, or any path that is not a regular file, stops the check here with usable
    // still false, so exitStatus reports 2.
    if (!std::filesystem::is_regular_file(path, ec)) {
        report.fatal = "no such file: the tool stops with \"read config file fail [selectlist]\"";
        return report;
    }
    ProfileFile file(path);
    Checker check(file, report);

    report.usable = ReadSchemeList(file, report.list);
    if (!report.usable) {
        report.fatal = "selectlist is missing or empty: the tool stops with \"read config file fail [selectlist]\"";
        return report;
    }
    check.checkInt("comm", "Selected", 0);
    check.checkList("comm", "selectlist", check.value("comm", "selectlist"), ListKind::Names);
    const int32_t selected = report.list.selectedIndex;
    // A Selected index outside the list is reported; ReadSchemeList has already filled
    // selectedIndex, and checkInt above warns about a value that does not parse.
    if (selected < 0 || selected >= static_cast<int32_t>(report.list.names.size()))
        check.warn("comm", "Selected", std::to_string(selected) + " is outside the list of "
                                           + std::to_string(report.list.names.size())
                                           + " scheme(s): no scheme is preselected at start-up");

    report.fixtures = ReadFixtureSettings(file);
    // There are two fixture sections. The default for com is the fixture's number, so 1 for
    // f1_setting and 2 for f2_setting.
    for (int f = 0; f < 2; ++f) {
        const std::string section = f == 0 ? "f1_setting" : "f2_setting";
        check.checkInt(section, "enable", 0);
        check.checkInt(section, "com", f + 1);
    }
    // This runs before the scheme loop, so its warnings keep isScheme false.
    checkRecords(check, file, report.records, startDirectoryOf(path));

    for (const std::string &name : report.list.names) {
        // A name listed twice is checked only on its first appearance, so each scheme appears once
        // in list order.
        const bool seen = std::any_of(report.schemes.begin(), report.schemes.end(),
                                      [&](const SchemeEntry &e) { return e.scheme.name == name; });
        if (seen)
            continue;
        SchemeEntry entry;
        entry.customFPathRaw = ReadScheme(file, name, entry.scheme);
        entry.hasSection = file.hasSection(name);
        checkScheme(check, entry);
        report.schemes.push_back(std::move(entry));
    }
    return report;
}
