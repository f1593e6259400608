/*
 * Reads which export ordinals of a 32-bit Windows DLL lead to functions, using only the file's
 * bytes. readPeExports walks the headers in file order: the MZ stub, the signature at the offset
 * stored at 0x3c, the COFF header, the PE32 optional header and its first data directory, and then
 * the section table. The section table maps loaded addresses back to file offsets for the export
 * directory and its function table. Image does every bounded little-endian read, so a header that
 * runs past the end becomes a "cut short" failure rather than a bad read.
 */
#include "winesetup/PeExports.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Checked against the COFF machine field and the optional header's magic; any other value is
// refused as not 32-bit.
constexpr uint16_t kMachineI386 = 0x14c;
constexpr uint16_t kOptionalPe32 = 0x10b;
// Characteristics bit that marks the image as a library rather than a program.
constexpr uint16_t kDllFlag = 0x2000;
// A library's export table has far fewer entries; a count past this is a
// damaged header, not a reason to walk megabytes.
constexpr uint32_t kMaxFunctions = 65536;

// Bounds-checked reader over the file's bytes; it holds a reference, so the string must outlive
// it.
class Image
{
public:
    explicit Image(const std::string &bytes) : m_bytes(bytes) {}

    // Little-endian: bytes 01 02 03 04 at at give 0x04030201. Offsets are 64-bit, so a 32-bit
    // header value plus a small offset cannot wrap past the size check.
    std::optional<uint32_t> u32(uint64_t at) const
    {
        if (at + 4 > m_bytes.size())
            return std::nullopt;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[at + i]);
        return v;
    }
    std::optional<uint16_t> u16(uint64_t at) const
    {
        if (at + 2 > m_bytes.size())
            return std::nullopt;
        return uint16_t(static_cast<unsigned char>(m_bytes[at]) | static_cast<unsigned char>(m_bytes[at + 1]) << 8);
    }

private:
    const std::string &m_bytes;
};

struct Section
{
    // address is the loaded (virtual) address; fileOffset and fileSize say where the section's
    // bytes lie in the file.
    uint32_t address, size, fileOffset, fileSize;
};

} // namespace

PeExports readPeExports(const std::string &bytes, const std::string &path)
{
    PeExports out;
    const Image image(bytes);
    // Every failure returns out with ok still false and why prefixed by the path.
    const auto fail = [&](const std::string &what) {
        out.why = path + " " + what;
        return out;
    };
    // Requiring at least 64 bytes keeps the offset at 0x3c, read unchecked on the next line,
    // inside the buffer.
    if (bytes.size() < 64 || bytes[0] != 'M' || bytes[1] != 'Z')
        return fail("is not a Windows library");
    const uint32_t pe = *image.u32(0x3c);
    const auto signature = image.u32(pe);
    if (!signature || *signature != 0x00004550)
        return fail("is not a Windows library");
    const uint64_t coff = uint64_t(pe) + 4;
    const auto machine = image.u16(coff);
    const auto sectionCount = image.u16(coff + 2);
    const auto optionalSize = image.u16(coff + 16);
    const auto characteristics = image.u16(coff + 18);
    // The optional header starts right after the 20-byte COFF header.
    const uint64_t optional = coff + 20;
    const auto magic = image.u16(optional);
    if (!machine || !sectionCount || !optionalSize || !characteristics || !magic)
        return fail("is cut short");
    if (*machine != kMachineI386 || *magic != kOptionalPe32)
        return fail("is not a 32-bit Windows library (the bridge's host is 32-bit)");
    if (!(*characteristics & kDllFlag))
        return fail("is a Windows program, not a library");
    // The export directory is the first data directory of a PE32 header.
    const auto directoryCount = image.u32(optional + 92);
    const auto exportAddress = image.u32(optional + 96);
    if (!directoryCount || !exportAddress)
        return fail("is cut short");
    if (*directoryCount == 0 || *exportAddress == 0)
        return fail("exports nothing");

    std::vector<Section> sections;
    // Section headers, 40 bytes each, follow the optional header, whose size comes from the COFF
    // header rather than from a fixed value.
    const uint64_t table = optional + *optionalSize;
    for (uint16_t i = 0; i < *sectionCount; ++i) {
        const uint64_t at = table + uint64_t(i) * 40;
        const auto virtualSize = image.u32(at + 8), address = image.u32(at + 12);
        const auto fileSize = image.u32(at + 16), fileOffset = image.u32(at + 20);
        if (!virtualSize || !address || !fileSize || !fileOffset)
            return fail("is cut short");
        sections.push_back({*address, std::max(*virtualSize, *fileSize), *fileOffset, *fileSize});
    }
    // Where in the file the byte at a loaded address comes from.
    const auto fileAt = [&](uint32_t address) -> std::optional<uint64_t> {
        // Only the file-backed part of a section counts: with address 0x1000, fileOffset 0x400 and
        // fileSize 0x200, address 0x1050 maps to 0x450 and 0x1200 maps to none.
        for (const Section &s : sections)
            if (address >= s.address && address - s.address < s.fileSize)
                return uint64_t(s.fileOffset) + (address - s.address);
        return std::nullopt;
    };
    const auto directory = fileAt(*exportAddress);
    if (!directory)
        return fail("has an export table outside its sections");
    // Export directory fields: ordinal base at 16, number of functions at 20, function address
    // table at 28.
    const auto base = image.u32(*directory + 16);
    const auto count = image.u32(*directory + 20);
    const auto functions = image.u32(*directory + 28);
    if (!base || !count || !functions)
        return fail("is cut short");
    if (*count > kMaxFunctions)
        return fail("has a damaged export table");
    // With no functions the table is never read, so its address need not map; the result is then
    // ok with an empty ordinal set.
    const auto functionTable = *count ? fileAt(*functions) : std::optional<uint64_t>(0);
    if (!functionTable)
        return fail("has an export table outside its sections");
    // An ordinal is the base plus the table index: base 1 and index 2 give ordinal 3.
    for (uint32_t i = 0; i < *count; ++i) {
        const auto function = image.u32(*functionTable + uint64_t(i) * 4);
        if (!function)
            return fail("is cut short");
        // A zero entry is a gap in the ordinals: nothing is exported there.
        if (*function != 0)
            out.ordinals.insert(*base + i);
    }
    out.ok = true;
    return out;
}

// Loads the whole file into memory and hands it to the byte overload; only a failure to open is
// reported here, with the system's reason from errno.
PeExports readPeExports(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PeExports out;
        out.why = "cannot read " + path + ": " + std::strerror(errno);
        return out;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readPeExports(bytes, path);
}
