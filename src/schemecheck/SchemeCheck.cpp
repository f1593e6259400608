#include "schemecheck/SchemeCheck.h"

#include "records/RecordsSummary.h"
#include "schemecheck/DryRun.h"
#include "schemecheck/ReportOutput.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

const char *const kUsage =
    "usage: schemecheck [--json] [--scheme NAME --handset FOLDER] [CFG_INI]\n"
    "       schemecheck -h | --help | -V | --version\n"
    "  CFG_INI           the file to check (default: cfg.ini in the current\n"
    "                    directory)\n"
    "  --json            print the report as JSON\n"
    "  --scheme NAME     a scheme of selectlist to try on an emulated handset\n"
    "  --handset FOLDER  the emulated handset's folder (e.g. handsets/COM3)\n"
    "  -h, --help        print this help and exit\n"
    "  -V, --version     print the version and exit\n"
    "Exit status: 0 clean, 1 with warnings, 2 when the file or the arguments\n"
    "cannot be used.\n";

const char *const kRecordsExit =
    "Exit status: 0 when the summary is printed, 2 when the arguments, the\n"
    "folder or a day file in the range cannot be used.\n";

bool isHelp(const std::string &arg)
{
    return arg == "--help" || arg == "-h";
}

bool isVersion(const std::string &arg)
{
    return arg == "--version" || arg == "-V";
}

// Whether the arguments ask for the yield summary: a --records that comes
// before any --help or --version and is not the value of --scheme or
// --handset (a scheme may have any name).
bool asksForRecords(const std::vector<std::string> &args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--records")
            return true;
        if (isHelp(arg) || isVersion(arg))
            return false;
        if (arg == "--scheme" || arg == "--handset")
            ++i;
    }
    return false;
}

struct Options
{
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<std::string> scheme;
    std::optional<std::string> handset;
    std::optional<std::string> cfg;
};

bool parse(const std::vector<std::string> &args, Options &options, std::string &error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (isHelp(arg) || isVersion(arg)) {
            (isHelp(arg) ? options.help : options.version) = true;
            return true;
        } else if (arg == "--json") {
            if (options.json) {
                error = arg + " is given twice";
                return false;
            }
            options.json = true;
        } else if (arg == "--scheme" || arg == "--handset") {
            std::optional<std::string> &value = arg == "--scheme" ? options.scheme : options.handset;
            if (value) {
                error = arg + " is given twice";
                return false;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            value = args[++i];
        } else if ((arg.size() > 1 && arg[0] == '-') || options.cfg) {
            // An option this tool does not have; a file whose name starts
            // with a dash is given as ./-name.
            error = "unexpected argument " + arg;
            return false;
        } else {
            options.cfg = arg;
        }
    }
    if (options.scheme.has_value() != options.handset.has_value()) {
        error = "--scheme and --handset go together";
        return false;
    }
    return true;
}

// The scheme the dry run tries, as ReadScheme filled it for the report: the
// one whose name has exactly the argument's bytes, else the one whose display
// form it is (a name written on a Windows station is not UTF-8, a terminal's
// argument is). Two names never share a display form unless one of them is
// the argument's bytes exactly.
const SchemeEntry *findScheme(const CfgReport &report, const std::string &name)
{
    const auto &schemes = report.schemes;
    auto it = std::find_if(schemes.begin(), schemes.end(), [&](const SchemeEntry &e) { return e.scheme.name == name; });
    if (it == schemes.end())
        it = std::find_if(schemes.begin(), schemes.end(),
                          [&](const SchemeEntry &e) { return displayText(e.scheme.name) == name; });
    return it == schemes.end() ? nullptr : &*it;
}

} // namespace

int runSchemeCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (asksForRecords(args))
        return runRecordsSummary(args, out, err);
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        err << "schemecheck: " << error << "\n" << kUsage;
        return 2;
    }
    if (options.help) {
        out << "schemecheck " BRISK_VERSION ": shows what the station tool loads from a cfg.ini,\n"
               "warns about each pitfall in it, and tries a scheme on an emulated handset\n"
               "without deleting anything; or sums up the yield of the station's job records.\n\n"
            << kUsage << "\n"
            << recordsUsage() << kRecordsExit;
        return 0;
    }
    if (options.version) {
        out << "schemecheck " BRISK_VERSION "\n";
        return 0;
    }
    if (options.handset && !std::filesystem::is_directory(*options.handset)) {
        err << "schemecheck: no handset folder " << *options.handset << "\n";
        return 2;
    }

    CfgReport report = checkCfg(options.cfg.value_or(cfgPath(currentDirectory())));
    if (report.usable && options.scheme) {
        if (const SchemeEntry *entry = findScheme(report, *options.scheme)) {
            report.dryRun = dryRunScheme(entry->scheme, *options.handset, report.warnings);
        } else {
            err << "schemecheck: " << quotedText(*options.scheme) << " is not in selectlist\n";
            return 2;
        }
    }
    out << (options.json ? reportJson(report) : reportText(report));
    return report.exitStatus();
}
