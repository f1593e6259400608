/*
 * Serialises a CfgReport into an indented JSON document for scripts. Every string passes through
 * text, and names also carry their raw bytes as hex. An absent optional value becomes JSON null
 * rather than a missing key. The scheme list, fixtures, records and schemes appear only for a
 * usable report. The warnings and dryRun are always present, and dryRun is null when no dry run
 * was made.
 */
#include "schemecheck/ReportOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every text in its display form, so the document is always valid UTF-8.
QString text(const std::string &bytes)
{
    const std::string shown = displayText(bytes);
    // Decodes the display form as UTF-8, passing its size explicitly.
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// The exact bytes, for a name whose display form another name may share.
QString hexBytes(const std::string &bytes)
{
    // Lower-case hex of the raw bytes, two digits per byte: the bytes 0x41 0x42 give "4142".
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
}

template <size_t N>
QJsonArray listJson(const std::array<std::string, N> &list)
{
    QJsonArray array;
    // Only the first listLength entries are written.
    for (int i = 0; i < listLength(list); ++i)
        array.append(text(list[static_cast<size_t>(i)]));
    return array;
}

QJsonObject schemeJson(const SchemeEntry &entry)
{
    const Scheme &s = entry.scheme;
    return QJsonObject{{"name", text(s.name)},
                       {"nameBytes", hexBytes(s.name)},
                       {"hasSection", entry.hasSection},
                       {"sysFPath", text(s.sysFPath)},
                       {"customFPathRaw", text(entry.customFPathRaw)},
                       {"customFPath", listJson(s.customFPath)},
                       {"delSysFPrefix", listJson(s.delSysFPrefix)},
                       {"remainSysF", listJson(s.remainSysF)},
                       {"delCustomF", s.delCustomF}};
}

QJsonObject recordsJson(const RecordsEntry &records)
{
    // Indexed by the state's enum value, so this order must match RecordsEntry's enumerators.
    static const char *const kStates[] = {"off", "ready", "missing", "unusable"};
    const bool off = records.state == RecordsEntry::Off;
    // folder is null when records are off, and problem is null when it is empty.
    return QJsonObject{{"value", text(records.setting.value)},
                       {"folder", off ? QJsonValue() : QJsonValue(text(records.setting.folder))},
                       {"state", kStates[records.state]},
                       {"problem", records.problem.empty() ? QJsonValue() : QJsonValue(text(records.problem))}};
}

QJsonObject folderJson(const FolderRun &run)
{
    // Indexed by f.action, in the same order as FileVerdict's Delete, Spare and Untouched.
    static const char *const kActions[] = {"delete", "spare", "keep"};
    QJsonArray files;
    for (const FileVerdict &f : run.files) {
        QJsonObject file{{"name", text(f.name)}, {"action", kActions[f.action]}, {"times", f.times}};
        if (f.action == FileVerdict::Spare)
            file.insert("remainToken", text(f.spareToken));
        if (f.cut)
            file.insert("cut", true);
        // outcome and failure appear only for a reached folder; an unreached folder's files carry
        // only their verdict.
        if (run.reached) {
            file.insert("outcome", f.stays ? "stays" : "deleted");
            if (!f.failure.empty())
                file.insert("failure", QJsonObject{{"delete", f.failedDelete}, {"reason", text(f.failure)}});
        }
        files.append(file);
    }
    QJsonObject folder{{"folder", text(run.folder)}, {"noFile", run.noFile}, {"reached", run.reached},
                       {"files", files}};
    folder.insert("problem", run.problem.empty() ? QJsonValue() : QJsonValue(text(run.problem)));
    return folder;
}

QJsonObject dryRunJson(const DryRun &run)
{
    QJsonArray custom;
    for (const FolderRun &folder : run.custom)
        custom.append(folderJson(folder));
    const auto orNull = [](const std::string &why) { return why.empty() ? QJsonValue() : QJsonValue(text(why)); };
    return QJsonObject{{"scheme", text(run.scheme)},
                       {"handset", text(run.handset)},
                       {"connectProblem", orNull(run.connectProblem)},
                       {"systemPass", folderJson(run.system)},
                       {"systemPassOk", run.systemPassOk},
                       {"systemFailure", orNull(run.systemFailure)},
                       {"systemRounds", run.systemRounds},
                       {"customPassRuns", run.customPassRuns},
                       {"customPassOk", run.customPassOk},
                       {"customFailure", orNull(run.customFailure)},
                       {"customPass", custom},
                       {"jobOk", run.jobOk()}};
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
        // The raw selected index is always written. preselected is null when the index is out of
        // range, so -1 or 5 with three names gives null.
        const bool inList = selected >= 0 && selected < static_cast<int32_t>(report.list.names.size());
        root.insert("schemeList", QJsonObject{{"names", names},
                                              {"selected", selected},
                                              {"preselected", inList ? QJsonValue(names[selected]) : QJsonValue()}});
        QJsonArray fixtures;
        // Exactly two fixtures, numbered 1 and 2 in the output.
        for (int f = 0; f < 2; ++f)
            fixtures.append(QJsonObject{{"fixture", f + 1},
                                        {"enabled", report.fixtures.enabled[f]},
                                        {"com", report.fixtures.comPort[f]}});
        root.insert("fixtures", fixtures);
        root.insert("records", recordsJson(report.records));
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
