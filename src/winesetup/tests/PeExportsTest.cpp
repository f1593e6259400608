/*
 * Tests readPeExports on library files built in memory by Library, each case changing one field of
 * an otherwise valid file. The tests check which ordinals are read, the exact reason given for
 * each kind of rejected file, and the message for a path that cannot be read.
 */
#include "winesetup/PeExports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A library's file in the least it takes: a DOS stub, the headers, one
// section holding the export table, with ordinals from `base` and a zero
// function address where a gap is wanted.
struct Library
{
    uint16_t machine = 0x14c;
    uint16_t magic = 0x10b;
    uint16_t flags = 0x2102;
    uint32_t base = 100;
    std::vector<uint32_t> functions;
    uint32_t exportAddress = 0x1000;

    std::string bytes() const
    {
        // The image starts as 0x400 zero bytes, so every field not written below stays zero. The
        // export table sits at file offset 0x200.
        std::string b(0x400, '\0');
        const auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
        const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
        b[0] = 'M', b[1] = 'Z';
        put32(0x3c, 0x40);
        std::memcpy(&b[0x40], "PE\0\0", 4);
        put16(0x44, machine);
        put16(0x46, 1);
        put16(0x54, 224);
        put16(0x56, flags);
        put16(0x58, magic);
        put32(0x58 + 92, 16);
        put32(0x58 + 96, exportAddress);
        put32(0x58 + 100, 0x100);
        const size_t section = 0x58 + 224;
        put32(section + 8, 0x200);
        put32(section + 12, 0x1000);
        put32(section + 16, 0x200);
        put32(section + 20, 0x200);
        put32(0x200 + 16, base);
        put32(0x200 + 20, uint32_t(functions.size()));
        put32(0x200 + 28, 0x1000 + 40);
        // Function addresses follow the table's header at file offset 0x240, four bytes each, in
        // ordinal order from `base`.
        for (size_t i = 0; i < functions.size(); ++i)
            put32(0x200 + 40 + 4 * i, functions[i]);
        return b;
    }
};

TEST(PeExportsTest, readsTheOrdinalsThatLeadToFunctions)
{
    Library lib;
    lib.base = 104;
    // An ordinal is base plus index: 104 and 106 lead to functions, while 105 has a zero address
    // and is left out.
    lib.functions = {0x1100, 0, 0x1104};
    const PeExports exports = readPeExports(lib.bytes(), "x.dll");
    ASSERT_TRUE(exports.ok) << exports.why;
    EXPECT_EQ(exports.ordinals, (std::set<uint32_t>{104, 106}));
}

TEST(PeExportsTest, tellsWhatAFileIsInsteadOfALibrary)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *why;
    };
    // Each Library differs from the default only in the one field its case is about.
    Library wide, program, outside, huge;
    wide.machine = 0x8664;
    wide.magic = 0x20b;
    program.flags = 0x0102;
    outside.exportAddress = 0x9000;
    huge.functions = {0x1100};
    std::string hugeBytes = huge.bytes();
    const uint32_t count = 0x7fffffff;
    // Only the count is overwritten after bytes(), so the file stays whole while the table claims
    // far more functions than it holds.
    std::memcpy(&hugeBytes[0x200 + 20], &count, 4);
    // Cut at 0x40, the file ends before the "PE" signature and reads as not a library. Cut at
    // 0x100, it keeps the signature and reads as cut short.
    const Case cases[] = {
        {"text", std::string("#!/bin/sh\n") + std::string(100, ' '), "x.dll is not a Windows library"},
        {"empty", "", "x.dll is not a Windows library"},
        {"stub only", Library().bytes().substr(0, 0x40), "x.dll is not a Windows library"},
        {"headers cut", Library().bytes().substr(0, 0x100), "x.dll is cut short"},
        {"64-bit", wide.bytes(), "x.dll is not a 32-bit Windows library (the bridge's host is 32-bit)"},
        {"program", program.bytes(), "x.dll is a Windows program, not a library"},
        {"table outside", outside.bytes(), "x.dll has an export table outside its sections"},
        {"damaged count", hugeBytes, "x.dll has a damaged export table"},
    };
    for (const Case &c : cases) {
        const PeExports exports = readPeExports(c.bytes, "x.dll");
        // The loop runs every case, so the streamed name shows which case failed.
        EXPECT_FALSE(exports.ok) << c.name;
        EXPECT_EQ(exports.why, c.why) << c.name;
    }
}

TEST(PeExportsTest, aMissingFileSaysWhy)
{
    const PeExports exports = readPeExports("/nonexistent/x.dll");
    EXPECT_FALSE(exports.ok);
    EXPECT_EQ(exports.why, "cannot read /nonexistent/x.dll: No such file or directory");
}

} // namespace
