#include "schemecheck/ReportOutput.h"

#include <sstream>

namespace {

template <size_t N>
std::string listText(const std::array<std::string, N> &list)
{
    const int n = listLength(list);
    if (n == 0)
        return "(empty)";
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? ", \"" : "\"") + list[static_cast<size_t>(i)] + "\"";
    return text;
}

void writeScheme(std::ostream &out, const SchemeEntry &entry)
{
    const Scheme &s = entry.scheme;
    out << "\nScheme \"" << s.name << "\"" << (entry.hasSection ? "" : " (no section)") << "\n"
        << "  SysFPath       \"" << s.sysFPath << "\"\n"
        << "  CustomFPath    " << listText(s.customFPath) << "\n"
        << "  DelSysFPrefix  " << listText(s.delSysFPrefix) << "\n"
        << "  RemainSysF     " << listText(s.remainSysF) << "\n"
        << "  DelCustomF     " << (s.delCustomF ? "1 (custom pass runs)" : "0 (no custom pass)") << "\n";
}

void writeFolder(std::ostream &out, const FolderRun &run)
{
    out << "  search \"" << run.folder << "\"";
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
        switch (f.action) {
        case FileVerdict::Delete:
            out << "    delete  " << f.name;
            if (f.times > 1)
                out << "  (" << f.times << " times, once per delete prefix in it)";
            break;
        case FileVerdict::Spare:
            out << "    spare   " << f.name << "  (remain token \"" << f.spareToken << "\")";
            break;
        case FileVerdict::Untouched:
            out << "    keep    " << f.name;
            break;
        }
        out << "\n";
    }
}

void writeDryRun(std::ostream &out, const DryRun &run)
{
    out << "\nDry run of \"" << run.scheme << "\" on " << run.handset << " (nothing deleted)\n"
        << "System-file pass: " << (run.systemPassOk ? "succeeds" : "FAILS") << "\n";
    writeFolder(out, run.system);
    if (run.custom.empty() && !run.customPassRuns) {
        out << "Custom pass: does not run\n";
        return;
    }
    out << "Custom pass" << (run.customPassRuns ? "" : " (not reached: the system-file pass fails)")
        << ": every file found is deleted\n";
    for (const FolderRun &folder : run.custom)
        writeFolder(out, folder);
}

} // namespace

std::string reportText(const CfgReport &report)
{
    std::ostringstream out;
    out << "cfg.ini: " << report.path << "\n";
    if (!report.usable) {
        out << "error: " << report.fatal << "\n";
        return out.str();
    }
    const auto &names = report.list.names;
    const int32_t selected = report.list.selectedIndex;
    out << "\nSchemes (selectlist), " << names.size() << ":\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << (static_cast<int32_t>(i) == selected ? "  * " : "    ") << i << " \"" << names[i] << "\"\n";
    out << "Preselected at start-up: "
        << (selected >= 0 && selected < static_cast<int32_t>(names.size()) ? "entry " + std::to_string(selected)
                                                                            : std::string("none"))
        << "\n\nFixtures:\n";
    for (int f = 0; f < 2; ++f)
        out << "  Fixture " << f + 1 << ": " << (report.fixtures.enabled[f] ? "enabled" : "disabled")
            << ", COM " << report.fixtures.comPort[f] << "\n";
    for (const SchemeEntry &entry : report.schemes)
        writeScheme(out, entry);
    if (report.dryRun)
        writeDryRun(out, *report.dryRun);

    out << "\n" << report.warnings.size() << " warning(s)\n";
    for (const CheckWarning &w : report.warnings)
        out << "warning: [" << w.section << "]" << (w.key.empty() ? "" : " " + w.key) << ": " << w.reason << "\n";
    return out.str();
}
