// Chained reads and writes of a form object's blocks: each block is read only while every one
// before it was, numbers are read at most at their stored width, and a write stops at the first
// block that fails. Numbers are stored little-endian at exact widths.
#pragma once

#include <chunkio32/DRIFF.h>
#include <classlib/String.h>

#include <cstdint>

namespace jvcgi32 {

class BlockReader {
public:
    explicit BlockReader(DRIFF& riff)
        : m_riff(riff)
    {
    }

    // Each reads its block when the chain still holds and leaves the member unchanged when the
    // block is missing; a block longer than the member puts its first bytes in and breaks the
    // chain, a shorter one replaces the low-order bytes it holds.
    BlockReader& U32(const char* name, uint32_t& value);
    BlockReader& I32(const char* name, int32_t& value);
    BlockReader& U16(const char* name, uint16_t& value);
    // The text up to its first zero.
    BlockReader& Text(const char* name, CString& text);

    bool Ok() const { return m_ok; }
    DRIFF& Riff() { return m_riff; }
    void Fail() { m_ok = false; }

private:
    bool ReadNumber(const char* name, uint8_t* bytes, unsigned width);

    DRIFF& m_riff;
    bool m_ok = true;
};

class BlockWriter {
public:
    explicit BlockWriter(DRIFF& riff)
        : m_riff(riff)
    {
    }

    BlockWriter& U32(const char* name, uint32_t value);
    BlockWriter& U16(const char* name, uint16_t value);
    // The text with its terminating zero.
    BlockWriter& Text(const char* name, const CString& text);

    bool Ok() const { return m_ok; }
    DRIFF& Riff() { return m_riff; }
    void Fail() { m_ok = false; }

private:
    DRIFF& m_riff;
    bool m_ok = true;
};

} // namespace jvcgi32
