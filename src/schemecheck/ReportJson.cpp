#include "schemecheck/ReportOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString text(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

template <size_t N>
QJsonArray listJson(const std::array<std::string, N> &list)
{
    QJsonArray array;
    for (int i = 0; i < listLength(list); ++i)
        array.append(text(list[static_cast<size_t>(i)]));
    return array;
}

QJsonObject schemeJson(const SchemeEntry &entry)
{
    const Scheme &s = entry.scheme;
    return QJsonObject{{"name", text(s.name)},
                       {"hasSection", entry.hasSection},
                       {"sysFPath", text(s.sysFPath)},
                       {"customFPathRaw", text(entry.customFPathRaw)},
                       {"customFPath", listJson(s.customFPath)},
                       {"delSysFPrefix", listJson(s.delSysFPrefix)},
                       {"remainSysF", listJson(s.remainSysF)},
                       {"delCustomF", s.delCustomF}};
}

QJsonObject folderJson(const FolderRun &run)
{
    static const char *const kActions[] = {"delete", "spare", "keep"};
    QJsonArray files;
    for (const FileVerdict &f : run.files) {
        QJsonObject file{{"name", text(f.name)}, {"action", kActions[f.action]}, {"times", f.times}};
        if (f.action == FileVerdict::Spare)
            file.insert("remainToken", text(f.spareToken));
        if (f.cut)
            file.insert("cut", true);
        files.append(file);
    }
    QJsonObject folder{{"folder", text(run.folder)}, {"noFile", run.noFile}, {"files", files}};
    folder.insert("problem", run.problem.empty() ? QJsonValue() : QJsonValue(text(run.problem)));
    return folder;
}

QJsonObject dryRunJson(const DryRun &run)
{
    QJsonArray custom;
    for (const FolderRun &folder : run.custom)
        custom.append(folderJson(folder));
    return QJsonObject{{"scheme", text(run.scheme)},
                       {"handset", text(run.handset)},
                       {"systemPass", folderJson(run.system)},
                       {"systemPassOk", run.systemPassOk},
                       {"customPassRuns", run.customPassRuns},
                       {"customPass", custom}};
}

} // namespace

std::string reportJson(const CfgReport &report)
{
    QJsonObject root{{"file", text(report.path)},
                     {"usable", report.usable},
                     {"exitStatus", report.exitStatus()}};
    root.insert("error", report.fatal.empty() ? QJsonValue() : QJsonValue(text(report.fatal)));
    if (report.usable) {
        QJsonArray names;
        for (const std::string &name : report.list.names)
            names.append(text(name));
        const int32_t selected = report.list.selectedIndex;
        const bool inList = selected >= 0 && selected < static_cast<int32_t>(report.list.names.size());
        root.insert("schemeList", QJsonObject{{"names", names},
                                              {"selected", selected},
                                              {"preselected", inList ? QJsonValue(names[selected]) : QJsonValue()}});
        QJsonArray fixtures;
        for (int f = 0; f < 2; ++f)
            fixtures.append(QJsonObject{{"fixture", f + 1},
                                        {"enabled", report.fixtures.enabled[f]},
                                        {"com", report.fixtures.comPort[f]}});
        root.insert("fixtures", fixtures);
        QJsonArray schemes;
        for (const SchemeEntry &entry : report.schemes)
            schemes.append(schemeJson(entry));
        root.insert("schemes", schemes);
    }
    QJsonArray warnings;
    for (const CheckWarning &w : report.warnings)
        warnings.append(QJsonObject{{"section", text(w.section)},
                                    {"scheme", w.isScheme ? QJsonValue(text(w.section)) : QJsonValue()},
                                    {"key", text(w.key)},
                                    {"reason", text(w.reason)}});
    root.insert("warnings", warnings);
    root.insert("dryRun", report.dryRun ? QJsonValue(dryRunJson(*report.dryRun)) : QJsonValue());
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
