/*
 * Renders a YieldSummary in two forms: a padded plain-text table for people and a JSON object with
 * a fixed layout. The text side turns each group's figures into rows of ten cells, with one block
 * per day and one for all days. It then measures every cell's terminal width to pad the columns,
 * and sends names through cellText so that invisible differences still show. The JSON side writes
 * the same figures by appending strings, escaping only quotes, backslashes and control bytes.
 */
#include "records/YieldReport.h"

#include "common/DisplayText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include <locale.h>
#include <wchar.h>

namespace {

// `tenths` is a yield in tenths of a percent, as yieldTenths gives it: 667 gives "66.7" and 1000
// gives "100.0".
std::string percentText(int64_t tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Only exactly one takes the singular: 0 and 2 both read as "0 lines" and "2 lines".
std::string plural(int64_t n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string rangeText(const YieldSummary &summary)
{
    if (summary.from.empty() && summary.to.empty())
        return "all days";
    if (summary.to.empty())
        return "from " + summary.from;
    if (summary.from.empty())
        return "to " + summary.to;
    return "from " + summary.from + " to " + summary.to;
}

// ---- text --------------------------------------------------------------

// The code points of valid UTF-8, in order.
template <typename Each>
void forEachCodePoint(std::string_view utf8, Each each)
{
    // The lead byte alone sets the length and supplies the top bits, and each following byte adds
    // six bits. For "é" (C3 A9) the length is 2, and the result is (0x03 << 6) | 0x29 = 0xE9. The
    // inner loop and substr both stop at the end of the text.
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        each(cp, utf8.substr(i, length));
        i += length;
    }
}

// What a cell shows as an escape: the C0 and C1 controls and DEL, which a
// terminal would act on, and the invisible or space-like characters that
// would make two names look like one.
bool shownEscaped(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || cp == 0x1680 || cp == 0x180E
        || (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F)
        || cp == 0x3000 || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB);
}

// A name as a table cell. Most show as they are; one that would not show
// plainly (an escape, a blank at its start or end, empty, or starting with a
// quote) is shown in quotes, with \x.. or \u.... for what is escaped and \"
// and \\ for a quote and a backslash, so "Daily" and "Daily " are two rows
// that look like two.
std::string cellText(const std::string &text)
{
    // The first pass only decides whether quoting is needed, so a plain name comes back unchanged.
    // A leading quote forces quoting so that the name cannot pass for a quoted cell.
    const std::string shown = displayText(text);
    bool quoted = shown.empty() || shown.front() == ' ' || shown.back() == ' ' || shown.front() == '"';
    forEachCodePoint(shown, [&](char32_t cp, std::string_view) { quoted = quoted || shownEscaped(cp); });
    if (!quoted)
        return shown;
    std::string cell = "\"";
    forEachCodePoint(shown, [&](char32_t cp, std::string_view bytes) {
        if (shownEscaped(cp)) {
            char escape[12];
            std::snprintf(escape, sizeof escape, cp < 0x100 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(cp));
            cell += escape;
        } else {
            // Inside quotes, a literal quote or backslash is escaped too, so that the cell reads
            // back one way. Every other character keeps its own bytes.
            if (cp == '"' || cp == '\\')
                cell += '\\';
            cell += bytes;
        }
    });
    return cell + '"';
}

// The columns `text` takes on a terminal: two for a wide character, none for
// a combining mark, as the C library's tables of the UTF-8 locale say.
size_t shownWidth(const std::string &text)
{
    // The locale is created once per process. If C.UTF-8 cannot be made, every code point counts
    // as one column. uselocale switches only this thread and is undone before returning, and a
    // code point that wcwidth cannot print still counts as one column.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    const locale_t before = utf8 ? ::uselocale(utf8) : locale_t(nullptr);
    size_t width = 0;
    forEachCodePoint(text, [&](char32_t cp, std::string_view) {
        const int w = utf8 ? ::wcwidth(static_cast<wchar_t>(cp)) : 1;
        width += w < 0 ? 1 : static_cast<size_t>(w);
    });
    if (utf8)
        ::uselocale(before);
    return width;
}

constexpr size_t kColumns = 10;
using Row = std::array<std::string, kColumns>;
// Which columns are numbers, right-aligned.
constexpr bool kNumeric[kColumns] = {false, false, false, true, true, true, true, true, true, false};

// `scheme` is the cell as shown (blank on a day's or the days' total).
Row row(const std::string &day, const std::string &fixture, const std::string &scheme, const GroupFigures &g)
{
    // topFailedStep replaces its pick only on a strictly larger count, so on a tie the step listed
    // first in failedSteps wins. The cell reads "step (count)", or "-" when the group has no
    // failed steps.
    const StepCount *top = g.topFailedStep();
    return {day,
            fixture,
            scheme,
            std::to_string(g.jobs),
            std::to_string(g.ok),
            std::to_string(g.fail),
            percentText(g.yieldTenths()),
            std::to_string(g.medianMs),
            std::to_string(g.p95Ms),
            top ? cellText(top->step) + " (" + std::to_string(top->count) + ")" : "-"};
}

void addBlock(std::vector<Row> &rows, const std::string &day, const std::vector<GroupFigures> &groups,
              const GroupFigures &total)
{
    // The empty row has an empty day cell, which yieldReportText prints as an empty line. The
    // groups come next, then the block's total with fixture "all" and a blank scheme.
    rows.push_back({}); // a blank line between the days
    for (const GroupFigures &g : groups)
        rows.push_back(row(day, std::to_string(g.fixture), cellText(g.scheme), g));
    rows.push_back(row(day, "all", "", total));
}

std::string skippedText(const YieldSummary &summary)
{
    std::string text = plural(summary.skippedLines, "line", "lines") + " skipped";
    if (summary.skipped.empty())
        return text;
    std::vector<std::string> places;
    for (const SkippedIn &in : summary.skipped) {
        // Each file lists its numbered lines, then how many more were only counted. A file with a
        // count of 12 and 10 numbered lines ends with "and 2 more".
        std::string place = in.file + (in.lines.size() == 1 ? " line " : " lines ");
        for (size_t i = 0; i < in.lines.size(); ++i)
            place += (i ? ", " : "") + std::to_string(in.lines[i]);
        if (in.count > static_cast<int64_t>(in.lines.size()))
            place += " and " + std::to_string(in.count - static_cast<int64_t>(in.lines.size())) + " more";
        places.push_back(std::move(place));
    }
    // A year of torn lines would drown the table: the first files name them.
    constexpr size_t kFilesNamed = 10;
    text += " (";
    for (size_t i = 0; i < std::min(places.size(), kFilesNamed); ++i)
        text += (i ? "; " : "") + places[i];
    // With 13 files, the first ten are listed and the rest read as "; and in 3 more files".
    if (places.size() > kFilesNamed)
        text += "; and in " + plural(static_cast<int64_t>(places.size() - kFilesNamed), "more file", "more files");
    return text + ")";
}

// ---- JSON --------------------------------------------------------------

void appendString(std::string &out, const std::string &utf8)
{
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendStringOrNull(std::string &out, const std::string &text)
{
    if (text.empty())
        out += "null";
    else
        appendString(out, text);
}

void appendFigures(std::string &out, const GroupFigures &g, bool isTotal)
{
    out += '{';
    if (!isTotal) {
        out += "\"fixture\": " + std::to_string(g.fixture) + ", \"scheme\": ";
        appendString(out, g.scheme);
        out += ", ";
    }
    out += "\"jobs\": " + std::to_string(g.jobs) + ", \"ok\": " + std::to_string(g.ok)
        + ", \"fail\": " + std::to_string(g.fail) + ", \"yieldPercent\": " + percentText(g.yieldTenths())
        + ", \"medianMs\": " + std::to_string(g.medianMs) + ", \"p95Ms\": " + std::to_string(g.p95Ms)
        + ", \"topFailedStep\": ";
    const StepCount *top = g.topFailedStep();
    if (top)
        appendString(out, top->step);
    else
        out += "null";
    // failedSteps lists every failed step with its count, in the order the summary gave.
    // topFailedStep above names only the one with the highest count.
    out += ", \"failedSteps\": [";
    for (size_t i = 0; i < g.failedSteps.size(); ++i) {
        out += i ? ", {\"step\": " : "{\"step\": ";
        appendString(out, g.failedSteps[i].step);
        out += ", \"count\": " + std::to_string(g.failedSteps[i].count) + "}";
    }
    out += "]}";
}

void appendGroups(std::string &out, const std::vector<GroupFigures> &groups, const GroupFigures &total,
                  const char *indent)
{
    // An empty list prints as "[]" on one line. Otherwise each group sits on its own line,
    // indented two spaces past `indent`, and the closing bracket goes back to `indent`.
    out += "\"groups\": [";
    for (size_t i = 0; i < groups.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += indent;
        out += "  ";
        appendFigures(out, groups[i], false);
    }
    if (!groups.empty()) {
        out += '\n';
        out += indent;
    }
    out += "],\n";
    out += indent;
    out += "\"total\": ";
    appendFigures(out, total, true);
}

} // namespace

std::string yieldReportText(const YieldSummary &summary)
{
    // The folder goes through cellText, so an odd folder name is quoted and escaped the same way
    // as a scheme.
    std::string text = "Records in " + cellText(displayText(summary.folder)) + ", " + rangeText(summary) + "\n"
        + plural(summary.dayFiles, "day file", "day files") + ", " + plural(summary.records, "record", "records")
        + ", " + skippedText(summary) + "\n";
    // When no day holds a record, there is no table at all, not even the all-days block.
    if (summary.days.empty())
        return text + "No records to sum up.\n";
    text += "Durations in ms: the median and the 95th percentile by nearest rank. Failing step: on a tie, the\n"
            "one a job meets first.\n";

    std::vector<Row> rows{{"day", "fixture", "scheme", "jobs", "OK", "FAIL", "yield %", "median ms", "p95 ms",
                           "most frequent failing step"}};
    for (const DayFigures &day : summary.days)
        addBlock(rows, day.day, day.groups, day.total);
    addBlock(rows, "all days", summary.groups, summary.total);

    // Widths are measured over every row, the header included, so each column is as wide as its
    // widest cell across all the days.
    std::array<size_t, kColumns> widths{};
    for (const Row &r : rows) {
        for (size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], shownWidth(r[c]));
    }
    for (const Row &r : rows) {
        std::string line;
        if (!r[0].empty()) {
            for (size_t c = 0; c < kColumns; ++c) {
                const std::string pad(widths[c] - shownWidth(r[c]), ' ');
                line += c ? "  " : "";
                // The padding is the column width minus the cell's own shown width. The last
                // column gets no right padding, so lines end without trailing blanks.
                line += kNumeric[c] ? pad + r[c] : r[c] + (c + 1 < kColumns ? pad : "");
            }
        }
        text += line + "\n";
    }
    return text;
}

std::string yieldReportJson(const YieldSummary &summary)
{
    std::string out = "{\n  \"folder\": ";
    appendString(out, displayText(summary.folder));
    out += ",\n  \"from\": ";
    appendStringOrNull(out, summary.from);
    out += ",\n  \"to\": ";
    appendStringOrNull(out, summary.to);
    out += ",\n  \"dayFiles\": " + std::to_string(summary.dayFiles) + ",\n  \"records\": "
        + std::to_string(summary.records) + ",\n  \"skippedLines\": " + std::to_string(summary.skippedLines)
        + ",\n  \"skipped\": [";
    for (size_t i = 0; i < summary.skipped.size(); ++i) {
        const SkippedIn &in = summary.skipped[i];
        out += i ? ",\n    {\"file\": " : "\n    {\"file\": ";
        appendString(out, in.file);
        out += ", \"count\": " + std::to_string(in.count) + ", \"lines\": [";
        for (size_t l = 0; l < in.lines.size(); ++l)
            out += (l ? ", " : "") + std::to_string(in.lines[l]);
        out += "]}";
    }
    // An empty array closes as "[]", while a non-empty one puts its bracket on its own line.
    out += summary.skipped.empty() ? "],\n" : "\n  ],\n";
    out += "  \"percentileMethod\": \"nearest rank\",\n  \"days\": [";
    for (size_t i = 0; i < summary.days.size(); ++i) {
        const DayFigures &day = summary.days[i];
        out += i ? ",\n    {\"day\": \"" : "\n    {\"day\": \"";
        // The day is written without escaping, since it is the YYYY-MM-DD text taken from a day
        // file's name.
        out += day.day + "\",\n      ";
        appendGroups(out, day.groups, day.total, "      ");
        out += "}";
    }
    out += summary.days.empty() ? "],\n" : "\n  ],\n";
    out += "  \"allDays\": {\n    ";
    // The all-days object uses the same groups-and-total layout as each day, one level less deep.
    appendGroups(out, summary.groups, summary.total, "    ");
    out += "\n  }\n}\n";
    return out;
}
