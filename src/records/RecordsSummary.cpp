/*
 * Turns the records subcommand's arguments into options, has the day files in the folder's range
 * summed up, and prints the summary as text or JSON. parse checks each argument in one pass, then
 * the checks that need several of them together. runRecordsSummary prints the usage after a bad
 * argument and turns a read failure into exit code 2.
 */
#include "records/RecordsSummary.h"

#include "records/RecordReader.h"
#include "records/YieldReport.h"
#include "records/YieldSummary.h"

#include <optional>

namespace {

const char *const kUsage =
    "usage: schemecheck --records FOLDER [--from DATE] [--to DATE] [--json]\n"
    "  --records FOLDER  the yield of the station's record folder (day files\n"
    "                    YYYY-MM-DD.csv)\n"
    "  --from DATE       the first day to read, YYYY-MM-DD (default: the first\n"
    "                    day file)\n"
    "  --to DATE         the last day to read, YYYY-MM-DD (default: the last\n"
    "                    day file)\n"
    "  --json            print the summary as JSON\n";

struct Options
{
    bool help = false;
    bool json = false;
    std::optional<std::string> folder;
    std::optional<std::string> from;
    std::optional<std::string> to;
};

// Returns false with `error` set at the first problem: an unknown argument, a flag given twice, or
// a value that is missing. --help ends parsing at once, so arguments after it go unchecked.
bool parse(const std::vector<std::string> &args, Options &options, std::string &error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--json") {
            if (options.json) {
                error = arg + " is given twice";
                return false;
            }
            options.json = true;
            continue;
        }
        std::optional<std::string> *value = arg == "--records" ? &options.folder
            : arg == "--from"                                  ? &options.from
            : arg == "--to"                                    ? &options.to
                                                               : nullptr;
        if (!value) {
            error = "unexpected argument " + arg;
            return false;
        }
        if (value->has_value()) {
            error = arg + " is given twice";
            return false;
        }
        // An empty next argument counts as no value, so an empty folder or date is refused here.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        *value = args[++i];
    }
    if (!options.folder) {
        error = "--records needs a value";
        return false;
    }
    for (const auto &[name, date] : {std::pair{"--from", &options.from}, std::pair{"--to", &options.to}}) {
        if (*date && !isDayText(**date)) {
            error = std::string(name) + " takes a date YYYY-MM-DD, not " + **date;
            return false;
        }
    }
    // Both dates are fixed-width YYYY-MM-DD by now, so comparing them as strings orders them as
    // days. Equal dates pass and read a single day.
    if (options.from && options.to && *options.from > *options.to) {
        error = "--from " + *options.from + " is after --to " + *options.to;
        return false;
    }
    return true;
}

} // namespace

const char *recordsUsage()
{
    return kUsage;
}

int runRecordsSummary(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Options options;
    std::string error;
    if (!parse(args, options, error)) {
        err << "schemecheck: " << error << "\n" << kUsage;
        return 2;
    }
    if (options.help) {
        out << kUsage;
        return 0;
    }
    // Only RecordReadError is caught here. An absent --from or --to becomes an empty string, which
    // the reader takes as no bound on that side.
    try {
        const YieldSummary summary =
            summariseRecords(*options.folder, options.from.value_or(""), options.to.value_or(""));
        out << (options.json ? yieldReportJson(summary) : yieldReportText(summary));
        return 0;
    } catch (const RecordReadError &failure) {
        err << "schemecheck: " << failure.what() << "\n";
        return 2;
    }
}
