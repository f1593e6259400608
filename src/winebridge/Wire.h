#pragma once

// The messages between the bridge (Linux) and devmode-host.exe (Windows, under
// Wine) over the host's standard input and output. Both ends are 32/64-bit x86,
// so every number goes across little-endian, as the machine holds it.
//
// A message is a 32-bit length (of what follows) and a body. A request body is
// the call's id, the operation's ordinal and its arguments; a reply body is the
// call's id, the operation's result and what the operation wrote back. Every
// pointer argument goes across as a presence byte and, when present, the value
// it points at, so the library sees null exactly where the caller gave null.

#include <cstdint>
#include <cstring>
#include <string>

namespace devwire {

enum Op : uint32_t {
    OpHello = 1,        // host -> bridge, id 0: int32 status (0 ready), text why not
    OpStop = 2,         // bridge -> host: int32 value for the stop word of call `id`
    OpAcquireHandle = 183,
    OpInit = 130,
    OpConnectMeta = 196,
    OpDisconnect = 198,
    OpFindFirst = 168,
    OpFindGetName = 105,
    OpFindNext = 104,
    OpFindClose = 106,
    OpDeleteFile = 166,
    OpReleaseHandle = 131,
};

// No message is longer: texts and the name buffer are bounded well below it.
constexpr uint32_t kMaxMessage = 1u << 20;
constexpr uint32_t kMaxText = 64u * 1024;
constexpr int32_t kReportSize = 16;
constexpr int kRequestWords = 18;

// Appends a message body.
class Writer
{
public:
    void u8(uint8_t v) { m_bytes.push_back(char(v)); }
    void u16(uint16_t v) { raw(&v, sizeof v); }
    void i32(int32_t v) { raw(&v, sizeof v); }
    void u32(uint32_t v) { raw(&v, sizeof v); }
    void raw(const void *p, size_t n) { m_bytes.append(static_cast<const char *>(p), n); }
    // A NUL-terminated text: presence, length, the bytes without the NUL.
    void text(const char *s, size_t length)
    {
        u8(s != nullptr);
        if (s) {
            u32(uint32_t(length));
            raw(s, length);
        }
    }
    // The message with its length in front.
    std::string framed() const
    {
        std::string out(4, '\0');
        const uint32_t n = uint32_t(m_bytes.size());
        std::memcpy(&out[0], &n, 4);
        return out + m_bytes;
    }

private:
    std::string m_bytes;
};

// Reads a message body; any read past its end marks it bad and yields zeros.
class Reader
{
public:
    Reader(const char *p, size_t n) : m_p(p), m_end(p + n) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_p == m_end; }
    uint8_t u8() { uint8_t v = 0; raw(&v, 1); return v; }
    uint16_t u16() { uint16_t v = 0; raw(&v, 2); return v; }
    int32_t i32() { int32_t v = 0; raw(&v, 4); return v; }
    uint32_t u32() { uint32_t v = 0; raw(&v, 4); return v; }
    bool raw(void *out, size_t n)
    {
        if (!m_ok || size_t(m_end - m_p) < n) {
            m_ok = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, m_p, n);
        m_p += n;
        return true;
    }
    // A text written by Writer::text; false for an absent one. The string
    // holds the bytes and a NUL after them.
    bool text(std::string &out)
    {
        out.clear();
        if (!u8())
            return false;
        const uint32_t n = u32();
        if (n > kMaxText || size_t(m_end - m_p) < n) {
            m_ok = false;
            return false;
        }
        out.assign(m_p, n);
        m_p += n;
        return true;
    }

private:
    const char *m_p;
    const char *m_end;
    bool m_ok = true;
};

} // namespace devwire
