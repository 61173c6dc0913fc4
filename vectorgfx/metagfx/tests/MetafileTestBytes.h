// Windows metafiles made record by record for the tests, and a file written from bytes.
#pragma once

#include <win32/Gdi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace metatest {

using Bytes = std::vector<std::byte>;

struct Record {
    uint16_t function;
    std::vector<int16_t> params;
};

inline void Put(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(std::byte(value >> 8 * i));
}

// A metafile header (type 1, 9 words), the records and the end record.
inline Bytes WmfBytes(const std::vector<Record>& records, uint16_t objects = 2)
{
    uint32_t words = 9 + 3;
    uint32_t largest = 3;
    for (const Record& r : records) {
        words += 3 + uint32_t(r.params.size());
        largest = std::max<uint32_t>(largest, 3 + uint32_t(r.params.size()));
    }
    Bytes out;
    Put(out, 1, 2);
    Put(out, 9, 2);
    Put(out, 0x300, 2);
    Put(out, words, 4);
    Put(out, objects, 2);
    Put(out, largest, 4);
    Put(out, 0, 2);
    for (const Record& r : records) {
        Put(out, 3 + uint32_t(r.params.size()), 4);
        Put(out, r.function, 2);
        for (int16_t p : r.params)
            Put(out, uint16_t(p), 2);
    }
    Put(out, 3, 4);
    Put(out, META_EOF, 2);
    return out;
}

// A comment escape record holding `text` (its length in bytes, then the bytes, padded).
inline Record Comment(const char* text, size_t length)
{
    Record r { META_ESCAPE, { MFCOMMENT, int16_t(length) } };
    for (size_t i = 0; i < length; i += 2)
        r.params.push_back(int16_t(uint8_t(text[i]) | (i + 1 < length ? uint8_t(text[i + 1]) : 0) << 8));
    return r;
}

inline HMETAFILE WmfOf(const Bytes& bytes)
{
    return SetMetaFileBitsEx(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A window of (0, 0) to (100, 100) in MM_ANISOTROPIC and a black filled rectangle over it.
inline std::vector<Record> FilledWindow()
{
    return { { META_SETMAPMODE, { MM_ANISOTROPIC } }, { META_SETWINDOWORG, { 0, 0 } },
        { META_SETWINDOWEXT, { 100, 100 } }, { META_CREATEBRUSHINDIRECT, { BS_SOLID, 0, 0, 0 } },
        { META_SELECTOBJECT, { 0 } }, { META_RECTANGLE, { 100, 100, 0, 0 } } };
}

} // namespace metatest
