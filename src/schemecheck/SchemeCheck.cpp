#include "schemecheck/SchemeCheck.h"

#include "schemecheck/DryRun.h"
#include "schemecheck/ReportOutput.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

const char *const kUsage =
    "usage: schemecheck [--json] [--scheme NAME --handset FOLDER] [CFG_INI]\n"
    "  CFG_INI           the file to check (default: cfg.ini in the current directory)\n"
    "  --json            print the report as JSON\n"
    "  --scheme NAME     a scheme of selectlist to try on an emulated handset\n"
    "  --handset FOLDER  the emulated handset's folder (e.g. handsets/COM3)\n";

struct Options
{
    bool json = false;
    std::optional<std::string> scheme;
    std::optional<std::string> handset;
    std::optional<std::string> cfg;
};

bool parse(const std::vector<std::string> &args, Options &options, std::string &error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--scheme" || arg == "--handset") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            (arg == "--scheme" ? options.scheme : options.handset) = args[++i];
        } else if (arg.rfind("--", 0) == 0 || options.cfg) {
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

// The scheme the dry run tries, as ReadScheme filled it for the report.
const SchemeEntry *findScheme(const CfgReport &report, const std::string &name)
{
    const auto it = std::find_if(report.schemes.begin(), report.schemes.end(),
                                 [&](const SchemeEntry &e) { return e.scheme.name == name; });
    return it == report.schemes.end() ? nullptr : &*it;
}

} // namespace

int runSchemeCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        err << "schemecheck: " << error << "\n" << kUsage;
        return 2;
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
            err << "schemecheck: \"" << *options.scheme << "\" is not in selectlist\n";
            return 2;
        }
    }
    out << (options.json ? reportJson(report) : reportText(report));
    return report.exitStatus();
}
