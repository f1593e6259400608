/*
 * Renders a CfgReport as readable text, all written in order into one ostringstream. It starts
 * with the file name. For a usable report it goes on to the scheme list with the preselected entry
 * starred, the fixtures, the records, each scheme's settings, the dry run, and finally the
 * warnings. An unusable report stops after its error line, so no warning count follows it.
 */
#include "schemecheck/ReportOutput.h"

#include <sstream>

namespace {

// A scheme name whose bytes are not UTF-8 is shown decoded as Windows-1252;
// the note tells two names that would show alike apart.
std::string schemeName(const std::string &name)
{
    // The Windows-1252 note appears only when the name's bytes are not valid UTF-8.
    return quotedText(name) + (isValidUtf8(name) ? "" : " (Windows-1252 bytes)");
}

template <size_t N>
std::string listText(const std::array<std::string, N> &list)
{
    // An empty list prints "(empty)" rather than nothing.
    const int n = listLength(list);
    if (n == 0)
        return "(empty)";
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? ", " : "") + quotedText(list[static_cast<size_t>(i)]);
    return text;
}

void writeRecords(std::ostream &out, const RecordsEntry &records)
{
    out << "\nRecords: ";
    if (records.state == RecordsEntry::Off) {
        out << "off (no [record] folder: the jobs write no records)\n";
        return;
    }
    out << quotedText(records.setting.folder) << " (folder=" << quotedText(records.setting.value) << ")\n  ";
    switch (records.state) {
    case RecordsEntry::Ready:
        out << "the folder is there and can be written\n";
        break;
    case RecordsEntry::Missing:
        out << "the folder is not there yet: the first record makes it\n";
        break;
    // Covers Unusable and any state not listed above.
    default:
        out << "NO RECORD CAN BE WRITTEN: see the warning\n";
        break;
    }
}

void writeScheme(std::ostream &out, const SchemeEntry &entry)
{
    const Scheme &s = entry.scheme;
    out << "\nScheme " << schemeName(s.name) << (entry.hasSection ? "" : " (no section)") << "\n"
        << "  SysFPath       " << quotedText(s.sysFPath) << "\n"
        << "  CustomFPath    " << listText(s.customFPath) << "\n"
        << "  DelSysFPrefix  " << listText(s.delSysFPrefix) << "\n"
        << "  RemainSysF     " << listText(s.remainSysF) << "\n"
        << "  DelCustomF     " << (s.delCustomF ? "1 (custom pass runs)" : "0 (no custom pass)") << "\n";
}

// What the pass did to one file, once it ran.
std::string outcome(const FileVerdict &f)
{
    // The checks run in order: a failed delete, then a Delete that stayed (the pass stopped before
    // it), then a kept or spared file that vanished all the same.
    if (!f.failure.empty())
        return "  FAILS: " + f.failure + (f.stays ? "; the file stays" : "");
    if (f.action == FileVerdict::Delete && f.stays)
        return "  STAYS: not reached, the pass stopped before its delete";
    if (f.action != FileVerdict::Delete && !f.stays)
        return "  DELETED all the same: a delete of a name that differs only in letter case took it";
    return std::string();
}

void writeFolder(std::ostream &out, const FolderRun &run)
{
    out << "  search " << quotedText(run.folder) << (run.reached ? "" : " (not reached)");
    // A failed search or an empty folder ends the line, and no files are listed.
    if (!run.problem.empty()) {
        out << ": fails (" << run.problem << ")\n";
        return;
    }
    if (run.noFile) {
        out << ": no file, skipped\n";
        return;
    }
    out << "\n";
    for (const FileVerdict &f : run.files) {
        const std::string name = displayText(f.name);
        switch (f.action) {
        case FileVerdict::Delete:
            out << "    delete  " << name;
            break;
        case FileVerdict::Spare:
            out << "    spare   " << name << "  (remain token " << quotedText(f.spareToken) << ")";
            break;
        case FileVerdict::Untouched:
            out << "    keep    " << name;
            break;
        }
        // An outcome is shown only for a reached folder; an unreached one lists only its verdicts.
        if (run.reached)
            out << outcome(f);
        out << "\n";
    }
}

void writeDryRun(std::ostream &out, const DryRun &run)
{
    out << "\nDry run of " << schemeName(run.scheme) << " on " << displayText(run.handset) << " (nothing deleted)\n";
    if (!run.connectProblem.empty())
        out << "Connect: FAILS (" << run.connectProblem << ")\n";
    out << "System-file pass: ";
    // The connect is checked first because a failed connect leaves systemFailure empty, which
    // would otherwise print as "FAILS ()".
    if (!run.connectProblem.empty())
        out << "not reached (the connect fails)\n";
    else if (run.systemPassOk)
        out << "succeeds" << (run.systemRounds > 1 ? " in " + std::to_string(run.systemRounds) + " search rounds" : "")
            << "\n";
    else
        out << "FAILS (" << run.systemFailure << ")\n";
    writeFolder(out, run.system);
    // The custom section is dropped only when no folder was listed and the pass does not run.
    if (run.custom.empty() && !run.customPassRuns) {
        out << "Custom pass: does not run\n";
    } else {
        out << "Custom pass, every file found deleted: ";
        // A failed connect is named as the cause before a failed system pass.
        if (!run.customPassRuns)
            out << "not reached (" << (run.connectProblem.empty() ? "the system-file pass fails" : "the connect fails")
                << ")";
        else if (run.customPassOk)
            out << "succeeds";
        else
            out << "FAILS (" << run.customFailure << ")";
        out << "\n";
        for (const FolderRun &folder : run.custom)
            writeFolder(out, folder);
    }
    out << "Job: " << (run.jobOk() ? "ends OK" : "ends \"Operation Fail\"") << "\n";
}

} // namespace

std::string reportText(const CfgReport &report)
{
    std::ostringstream out;
    out << "cfg.ini: " << displayText(report.path) << "\n";
    if (!report.usable) {
        out << "error: " << report.fatal << "\n";
        return out.str();
    }
    const auto &names = report.list.names;
    const int32_t selected = report.list.selectedIndex;
    out << "\nSchemes (selectlist), " << names.size() << ":\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << (static_cast<int32_t>(i) == selected ? "  * " : "    ") << i << " " << schemeName(names[i]) << "\n";
    out << "Preselected at start-up: "
        << (selected >= 0 && selected < static_cast<int32_t>(names.size()) ? "entry " + std::to_string(selected)
                                                                            : std::string("none"))
        << "\n\nFixtures:\n";
    for (int f = 0; f < 2; ++f)
        out << "  Fixture " << f + 1 << ": " << (report.fixtures.enabled[f] ? "enabled" : "disabled")
            << ", COM " << report.fixtures.comPort[f] << "\n";
    writeRecords(out, report.records);
    for (const SchemeEntry &entry : report.schemes)
        writeScheme(out, entry);
    if (report.dryRun)
        writeDryRun(out, *report.dryRun);

    // The count counts every warning, dry-run ones included.
    out << "\n" << report.warnings.size() << " warning(s)\n";
    for (const CheckWarning &w : report.warnings)
        out << "warning: [" << displayText(w.section) << "]" << (w.key.empty() ? "" : " " + w.key) << ": "
            << displayText(w.reason) << "\n";
    return out.str();
}
