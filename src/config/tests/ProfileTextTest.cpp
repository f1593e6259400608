/*
 * Tests the text functions behind the profile files without touching the disk. profileValue finds
 * a key's value under the read rules and returns nullopt when the section or key is absent, which
 * keeps "absent" apart from an empty value. parseProfileInt accepts only whole 32-bit integers in
 * decimal or hex. profileWithValue returns the text with one key set, changing only what it must
 * and following the file's own line-end style.
 */
#include "config/ProfileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// CRLF line ends, spaces around "=", comments and blank lines, so edits can be checked against an
// unchanged layout.
const char *const kStationFile =
    "; cfg.ini of line 3\r\n"
    "[comm]\r\n"
    "Selected = 0\r\n"
    "selectlist=SchemeA,SchemeB\r\n"
    "Operator=night shift\r\n"
    "\r\n"
    "; fixtures below\r\n"
    "[f1_setting]\r\n"
    "enable=1\r\n"
    "com=3\r\n"
    "\r\n"
    "[SchemeA]\r\n"
    "SysFPath=X:\\sys\r\n";

struct ReadCase
{
    const char *what;
    const char *text;
    const char *section;
    const char *key;
    // nullopt means the lookup must find no such key.
    std::optional<std::string> expected;
};

} // namespace

TEST(ProfileRead, followsTheProfileRules)
{
    // Case folding covers plain letters and the accented letters in both encodings, but a
    // different accented letter does not match. A later section whose name differs only in case is
    // not merged with the first, so its k is not found. A CR with no LF after it ends a line
    // wherever it appears.
    const ReadCase cases[] = {
        {"names ignore letter case", "[SCHEMEA]\nsysfpath=X:\\sys\n", "SchemeA", "SysFPath", "X:\\sys"},
        {"Windows-1252 letters ignore case", "[SCH\xC9MA]\n\xDC" "BER=1\n", "Sch\xE9ma", "\xFC" "ber", "1"},
        {"UTF-8 letters ignore case", "[SCH\xC3\x89MA]\nk=1\n", "Sch\xC3\xA9ma", "k", "1"},
        {"other letters stay apart", "[Sch\xC8ma]\nk=1\n", "Sch\xE9ma", "k", std::nullopt},
        {"names and values are trimmed", "  [ comm ]  \n\t Selected \t=\t 1 \t\n", "comm", "Selected", "1"},
        {"lookup names are trimmed too", "[SchemeB]\nSysFPath=p\n", " SchemeB", "SysFPath", "p"},
        {"split at the first equals sign", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"one pair of double quotes is removed", "[s]\nk=\" a \"\n", "s", "k", " a "},
        {"one pair of single quotes is removed", "[s]\nk='x'\n", "s", "k", "x"},
        {"unmatched quotes stay", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
        {"a lone quote stays", "[s]\nk=\"\n", "s", "k", "\""},
        {"no inline comments", "[s]\nk=abc ; note\n", "s", "k", "abc ; note"},
        {"a comment line is never a key", "[s]\n;k=1\n", "s", "k", std::nullopt},
        {"the first repeated key wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"the first repeated section wins", "[s]\na=1\n[S]\nk=2\n", "s", "k", std::nullopt},
        {"a key before any section belongs to none", "k=1\n[s]\n", "s", "k", std::nullopt},
        {"a line without equals is no key", "[s]\nk\nk=2\n", "s", "k", "2"},
        {"a byte-order mark is skipped", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
        {"CRLF line ends", "[s]\r\nk=1\r\nj=2\r\n", "s", "k", "1"},
        {"a lone CR ends a line", "[s]\rk=1\rj=2\r", "s", "j", "2"},
        {"a lone CR ends a section line", "[t]\rk=0\r[s]\rk=1", "s", "k", "1"},
        {"CR, LF and CRLF in one file", "[s]\nk=1\r\r\nj=2\n", "s", "j", "2"},
        {"a CR inside a line splits it", "[s]\nk=1\rj=2\n", "s", "k", "1"},
        {"a present empty value", "[s]\nk=\n", "s", "k", ""},
        {"the last line needs no line end", "[s]\nk=1", "s", "k", "1"},
        {"the section with the empty name", "[]\nk=1\n", "", "k", "1"},
        {"a key in another section", "[s]\n[t]\nk=1\n", "s", "k", std::nullopt},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(profileValue(c.text, c.section, c.key), c.expected) << c.what;
}

TEST(ProfileRead, integersFollowTheIntegerRule)
{
    // The cases cover signs and leading zeros, hex with "0x", "0X" or "$", and negated hex.
    // "$FFFFFFFF" wraps to -1, but decimal 2147483648 and hex needing more than 32 bits are
    // rejected. Trailing junk, inner spaces and a bare prefix are rejected too.
    const std::pair<const char *, std::optional<int32_t>> cases[] = {
        {"3", 3}, {"-1", -1}, {"+7", 7}, {"007", 7},
        {"0x10", 16}, {"0X1f", 31}, {"$A", 10}, {"-$A", -10}, {"$FFFFFFFF", -1},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"yes", std::nullopt}, {"", std::nullopt}, {"0x", std::nullopt}, {"$", std::nullopt},
        {"12abc", std::nullopt}, {"1 2", std::nullopt}, {"2147483648", std::nullopt},
        {"$100000000", std::nullopt}, {"-", std::nullopt}, {"0xG", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseProfileInt(text), expected) << '"' << text << '"';
}

TEST(ProfileWrite, replacingAValueChangesOnlyThatLine)
{
    const std::string before = kStationFile;
    std::string expected = before;
    // 12 is the length of "Selected = 0". The spacing around "=" must survive.
    expected.replace(expected.find("Selected = 0"), 12, "Selected = 1");
    // The section and key names are given in another letter case and must still find the line.
    EXPECT_EQ(profileWithValue(before, "COMM", "selected", "1"), expected);
}

TEST(ProfileWrite, aMissingKeyGoesAfterTheLastNonBlankLineOfItsSection)
{
    std::string expected = kStationFile;
    // A comment is a non-blank line of the section it stands in.
    expected.insert(expected.find("[f1_setting]"), "Added=5\r\n");
    EXPECT_EQ(profileWithValue(kStationFile, "comm", "Added", "5"), expected);

    // When the last line has no line end, one is added before the new key and another after it.
    EXPECT_EQ(profileWithValue("[s]\nk=1", "s", "j", "2"), "[s]\nk=1\nj=2\n");
    // The blank line that separates the sections stays after the added key.
    EXPECT_EQ(profileWithValue("[s]\n\n[t]\n", "s", "j", "2"), "[s]\nj=2\n\n[t]\n");
}

TEST(ProfileWrite, aMissingSectionGoesAtTheEndOfTheFile)
{
    EXPECT_EQ(profileWithValue(kStationFile, "f2_setting", "com", "2"),
              std::string(kStationFile) + "\r\n[f2_setting]\r\ncom=2\r\n");
    EXPECT_EQ(profileWithValue("[s]\nk=1", "t", "j", "2"), "[s]\nk=1\n\n[t]\nj=2\n");
    // Empty text gets no leading blank line, and the default line end is LF.
    EXPECT_EQ(profileWithValue("", "comm", "Selected", "-1"), "[comm]\nSelected=-1\n");
}

TEST(ProfileWrite, writesGoToTheSectionAndKeyAReadFinds)
{
    const std::string text = "[s]\nk=1\nk=2\n[S]\nk=3\n";
    const std::string written = profileWithValue(text, "s", "K", "9");
    // Only the first k of the first [s] changes, the same key a read would return.
    EXPECT_EQ(written, "[s]\nk=9\nk=2\n[S]\nk=3\n");
    EXPECT_EQ(profileValue(written, "s", "k"), "9");
    EXPECT_EQ(profileWithValue("[SCH\xC9MA]\nk=1\n", "Sch\xE9ma", "k", "2"), "[SCH\xC9MA]\nk=2\n");
    // The quotes around the old value go with it.
    EXPECT_EQ(profileWithValue("[s]\nk=\"old\"\n", "s", "k", "new"), "[s]\nk=new\n");
    // A blank value keeps its spaces, and the new value follows them.
    EXPECT_EQ(profileWithValue("[s]\nk=   \n", "s", "k", "1"), "[s]\nk=   1\n");
}

TEST(ProfileWrite, refusesNamesAndValuesThatWouldBreakLines)
{
    // Each of these would make a new line, end the section header early, split the key, leave the
    // key blank, or turn the line into a comment.
    EXPECT_THROW(profileWithValue("", "s", "k", "1\n[x]"), std::invalid_argument);
    EXPECT_THROW(profileWithValue("", "s]", "k", "1"), std::invalid_argument);
    EXPECT_THROW(profileWithValue("", "s", "a=b", "1"), std::invalid_argument);
    EXPECT_THROW(profileWithValue("", "s", " ", "1"), std::invalid_argument);
    EXPECT_THROW(profileWithValue("", "s", ";k", "1"), std::invalid_argument);
}

TEST(ProfileWrite, aFileWithLoneCrLineEndsKeepsThem)
{
    const std::string cr = "; station 3\r[comm]\rSelected=0\rselectlist=A\r\r[f1_setting]\rcom=3";
    EXPECT_EQ(profileWithValue(cr, "comm", "Selected", "1"),
              "; station 3\r[comm]\rSelected=1\rselectlist=A\r\r[f1_setting]\rcom=3");
    EXPECT_EQ(profileWithValue(cr, "comm", "Note", "x"),
              "; station 3\r[comm]\rSelected=0\rselectlist=A\rNote=x\r\r[f1_setting]\rcom=3");
    // The unterminated last line gets a CR before the new key, and the new key ends with one.
    EXPECT_EQ(profileWithValue(cr, "f1_setting", "enable", "1"), cr + "\renable=1\r");
    // Whether or not the file already ended with a CR, the appended section gets exactly one blank
    // line before it.
    EXPECT_EQ(profileWithValue(cr + "\r", "f2_setting", "com", "4"), cr + "\r\r[f2_setting]\rcom=4\r");
    EXPECT_EQ(profileWithValue(cr, "f2_setting", "com", "4"), cr + "\r\r[f2_setting]\rcom=4\r");
}
