/*
 * Compares pairs of names without regard to letter case, each pair both ways round, so the
 * comparison must give the same answer whatever the argument order.
 */
#include "common/LetterCase.h"

#include <gtest/gtest.h>

TEST(LetterCase, foldsExactlyTheLetterPairsOfWindows1252)
{
    // Cases marked Windows bytes are not valid UTF-8 and are read byte by byte, so 9F is U+0178
    // and matches FF. In the UTF-8 Y umlaut case, C5 B8 is that same U+0178 and C3 BF is U+00FF.
    // The mixed-encoding case reads each name by its own rule before comparing.
    const struct
    {
        const char *what;
        std::string a;
        std::string b;
        bool same;
    } cases[] = {
        {"ASCII letters", "SchemeA", "sCHEMEa", true},
        {"ASCII neighbours of the letters stay apart", "[", "{", false},
        {"e acute, Windows bytes", "Sch\xE9ma", "SCH\xC9MA", true},
        {"u umlaut, Windows bytes", "\xFC", "\xDC", true},
        {"S caron", "\x8A", "\x9A", true},
        {"OE ligature", "\x8C", "\x9C", true},
        {"Z caron", "\x8E", "\x9E", true},
        {"Y umlaut", "\x9F", "\xFF", true},
        {"thorn, the last pair", "\xDE", "\xFE", true},
        {"A grave, the first pair", "\xC0", "\xE0", true},
        {"multiply and divide are no letters", "\xD7", "\xF7", false},
        {"sharp s has no partner", "\xDF", "SS", false},
        {"micro sign has no partner", "\xB5", "M", false},
        {"ordinal indicators have no partner", "\xAA", "A", false},
        {"different letters stay different", "Sch\xE9ma", "SCH\xC8MA", false},
        {"e acute, UTF-8", "Sch\xC3\xA9ma", "SCH\xC3\x89MA", true},
        {"Y umlaut, UTF-8", "\xC5\xB8", "\xC3\xBF", true},
        // Read byte by byte, U acute and E circumflex in UTF-8 would differ
        // only in the bytes 9A and 8A, a Windows letter pair.
        {"UTF-8 E circumflex is not U acute", "\xC3\x8A", "\xC3\x9A", false},
        {"UTF-8 I grave is not U umlaut", "\xC3\x8C", "\xC3\x9C", false},
        {"the same name in either encoding", "Sch\xC3\xA9ma", "SCH\xC9MA", true},
        {"lengths differ", "Sch\xE9ma", "Sch\xE9m", false},
        {"empty names", "", "", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sameIgnoringLetterCase(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(sameIgnoringLetterCase(c.b, c.a), c.same) << c.what << ", turned round";
    }
}
