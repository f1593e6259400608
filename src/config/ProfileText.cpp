/*
 * Parses profile text into line records that hold byte offsets into the original text. Reads and
 * edits work by splicing those bytes, so line ends, comments and spacing outside the touched value
 * survive. scanProfile feeds findSection and findKey, which trim names and ignore letter case.
 * profileValue reads through them and strips one pair of matching quotes. profileWithValue either
 * replaces a value in place, inserts a key after its section's last non-blank line, or appends a
 * new section. parseProfileInt reads decimal or hexadecimal into 32 bits.
 */
#include "config/ProfileText.h"

#include "common/LetterCase.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Offsets count from the start of the whole text, and name is a view into it. The text must
// therefore outlive the lines scanned from it.
struct ProfileLine
{
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    size_t begin = 0;      // first byte of the line
    size_t contentEnd = 0; // end of the line without its line end
    size_t next = 0;       // first byte of the next line
    std::string_view name; // section or key name, trimmed
    size_t valueBegin = 0; // the trimmed value, for a key
    size_t valueEnd = 0;
    // Only a line of nothing but blanks is blank. A comment line is not, so an inserted key lands
    // after it.
    bool blank = true;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the line end at `at`: 2 for CRLF, 1 for a lone LF or CR, 0 at
// the end of the text.
size_t lineEndLength(std::string_view text, size_t at)
{
    if (at >= text.size())
        return 0;
    // At the end of the text, find returned npos, which was clamped to the size, so the line has
    // no line end.
    return text.substr(at, 2) == "\r\n" ? 2 : 1;
}

ProfileLine scanLine(std::string_view text, size_t begin)
{
    ProfileLine line;
    line.begin = begin;
    // A line ends at LF, CRLF or a lone CR, as it does for the platform's reader.
    const size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
    line.contentEnd = end;
    line.next = end + lineEndLength(text, end);

    const std::string_view content = text.substr(begin, line.contentEnd - begin);
    const std::string_view trimmed = trimBlanks(content);
    line.blank = trimmed.empty();
    // A line whose first non-blank character is ';' is a comment and stays Other.
    if (trimmed.empty() || trimmed.front() == ';')
        return line;
    if (trimmed.front() == '[') {
        // The last ']' closes the header. "[a]b]" names "a]b", and "[a] ; c" names "a". A '[' line
        // with no ']' falls through to key parsing, so "[x=1" becomes key "[x".
        const size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = ProfileLine::Section;
            line.name = trimBlanks(trimmed.substr(1, close - 1));
            return line;
        }
    }
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.name = trimBlanks(content.substr(0, equals));
    if (line.name.empty())
        return line;
    line.kind = ProfileLine::Key;
    const std::string_view rawValue = content.substr(equals + 1);
    const std::string_view value = trimBlanks(rawValue);
    // Finds the trimmed value's offset by pointer difference. For the line "k = v " starting at
    // 10: equals is 2, the value sits 1 byte into rawValue, so valueBegin is 10+2+1+1 = 14 and
    // valueEnd is 15.
    line.valueBegin = begin + equals + 1 + static_cast<size_t>(value.data() - rawValue.data());
    line.valueEnd = line.valueBegin + value.size();
    return line;
}

std::vector<ProfileLine> scanProfile(std::string_view text)
{
    std::vector<ProfileLine> lines;
    // A UTF-8 byte-order mark left by a Windows editor is not part of the first line.
    size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        lines.push_back(scanLine(text, at));
        at = lines.back().next;
    }
    return lines;
}

// Where a section's lines lie: its header, and the first line after it.
struct SectionSpan
{
    size_t header = 0;
    size_t end = 0;
    bool found = false;
};

SectionSpan findSection(const std::vector<ProfileLine> &lines, std::string_view section)
{
    SectionSpan span;
    const std::string_view wanted = trimBlanks(section);
    // Only the first matching header counts. Keys under a later header of the same name are never
    // found.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == ProfileLine::Section && sameIgnoringLetterCase(lines[i].name, wanted)) {
            span.header = i;
            span.found = true;
            span.end = i + 1;
            // The span ends at the next header of any name, or at the end of the text.
            while (span.end < lines.size() && lines[span.end].kind != ProfileLine::Section)
                ++span.end;
            return span;
        }
    }
    return span;
}

const ProfileLine *findKey(const std::vector<ProfileLine> &lines, const SectionSpan &span,
                           std::string_view key)
{
    const std::string_view wanted = trimBlanks(key);
    // The first matching key in the section wins.
    for (size_t i = span.header + 1; i < span.end; ++i) {
        if (lines[i].kind == ProfileLine::Key && sameIgnoringLetterCase(lines[i].name, wanted))
            return &lines[i];
    }
    return nullptr;
}

// A Windows-written file keeps CRLF, an old one CR; new lines follow the
// file's first line end, LF when it has none.
std::string_view lineEndOf(std::string_view text)
{
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return "\n";
    return text.substr(end, lineEndLength(text, end));
}

void checkWritable(std::string_view section, std::string_view key, std::string_view value)
{
    const auto hasAny = [](std::string_view s, std::string_view bad) {
        return s.find_first_of(bad) != std::string_view::npos;
    };
    // Built with an explicit length so the NUL byte is part of the set.
    const std::string_view lineBreaks("\r\n\0", 3);
    if (hasAny(section, lineBreaks) || hasAny(section, "]"))
        throw std::invalid_argument("profile section name cannot be written");
    const std::string_view k = trimBlanks(key);
    // Such a key would be read back as a comment, a header, or a shorter key split at its '='.
    if (k.empty() || hasAny(key, lineBreaks) || hasAny(key, "=") || k.front() == ';'
        || k.front() == '[')
        throw std::invalid_argument("profile key name cannot be written");
    if (hasAny(value, lineBreaks))
        throw std::invalid_argument("profile value cannot be written");
}

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::optional<std::string> profileValue(std::string_view text, std::string_view section,
                                        std::string_view key)
{
    const std::vector<ProfileLine> lines = scanProfile(text);
    const SectionSpan span = findSection(lines, section);
    if (!span.found)
        return std::nullopt;
    const ProfileLine *line = findKey(lines, span, key);
    if (!line)
        return std::nullopt;
    std::string_view value = text.substr(line->valueBegin, line->valueEnd - line->valueBegin);
    // Strips one matching pair of quotes: 'abc' gives abc. A value of one quote, or with
    // mismatched quotes, is kept as it stands.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool profileHasSection(std::string_view text, std::string_view section)
{
    return findSection(scanProfile(text), section).found;
}

std::string profileWithValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value)
{
    // Runs before anything is built, so bad input throws invalid_argument and nothing is written.
    checkWritable(section, key, value);
    const std::vector<ProfileLine> lines = scanProfile(text);
    const std::string_view eol = lineEndOf(text);
    const std::string keyLine = std::string(trimBlanks(key)) + "=" + std::string(value);
    const SectionSpan span = findSection(lines, section);
    std::string out;

    if (!span.found) {
        out.assign(text);
        // Empty text gets the header alone. For text "a=1" without a final line end, the result is
        // "a=1\n\n[S]\nk=v\n": one line end closes the last line, then a blank line comes before
        // the new header.
        if (!out.empty()) {
            if (out.back() != '\n' && out.back() != '\r')
                out += eol;
            out += eol;
        }
        out += "[" + std::string(trimBlanks(section)) + "]";
        out += eol;
        return out + keyLine + std::string(eol);
    }

    if (const ProfileLine *line = findKey(lines, span, key)) {
        // Only the bytes between valueBegin and valueEnd change. Spacing around '=' and after the
        // value stays.
        out.assign(text.substr(0, line->valueBegin));
        out += value;
        out += text.substr(line->valueEnd);
        return out;
    }

    // Inserting after the last non-blank line keeps blank lines that part this section from the
    // next one below the new key. A section with only its header gets the key right after it.
    size_t last = span.header;
    for (size_t i = span.header + 1; i < span.end; ++i) {
        if (!lines[i].blank)
            last = i;
    }
    const ProfileLine &after = lines[last];
    out.assign(text.substr(0, after.next));
    // next equals contentEnd only on a last line with no line end.
    if (after.next == after.contentEnd) // the last line of the file, without a line end
        out += eol;
    out += keyLine;
    out += eol;
    out += text.substr(after.next);
    return out;
}

std::optional<int32_t> parseProfileInt(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;

    // Hexadecimal takes any 32-bit pattern: "$FFFFFFFF" gives -1. Decimal keeps to the int32
    // range: "-2147483648" is accepted, "2147483648" is not.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f')
            digit = lowerAscii(c) - 'a' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checking after every digit keeps magnitude below 2^36, so the uint64 cannot overflow.
        if (magnitude > limit)
            return std::nullopt;
    }
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    return static_cast<int32_t>(bits);
}
