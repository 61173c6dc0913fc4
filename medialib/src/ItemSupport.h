// What the item classes share: reading fixed-size fields of item files, the aspect rule, and
// fitting a raster image into a rectangle.
#pragma once

#include <classlib/File.h>
#include <classlib/Geometry.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zqlib {

// A little-endian 32-bit field at the file's position; nothing when the file ends first.
std::optional<uint32_t> ReadU32(CFile& file);
void WriteU32(CFile& file, uint32_t value);

// Throws the class library's file exception for the last error (a device error when none is
// set), as a failed CFile::Write does.
[[noreturn]] void ThrowWriteFailure();

// Runs a write the class library's file does not check (one through the file's handle, or one
// that gives up before writing) and throws as a failed CFile::Write would when it answers
// failure, so that an item file cut short is never put in place.
template <class Write>
void WriteOrThrow(Write&& write)
{
    SetLastError(ERROR_SUCCESS);
    if (!write())
        ThrowWriteFailure();
}

// A stored aspect as the items keep it: a positive finite ratio, else 0 (unknown).
double SaneAspect(double aspect);
double AspectFromBytes(const uint8_t* bytes);
void AspectToBytes(double aspect, uint8_t* bytes);

// The rectangle an image of `image` pixels is drawn into within `rect`: narrowed to the image's
// proportions when the rectangle is smaller in either direction, else the image's own size,
// centred. A picture keeps at least one pixel across.
CRect FitRasterRect(CRect rect, CSize image);

} // namespace zqlib

class CArchive;

namespace zqlib {

// The fingerprint's four byte lanes, each XORed with every fourth byte of the blocks run
// through it in turn; a block's last group counts even when it is short.
class Fingerprint {
public:
    void Add(const uint8_t* bytes, size_t count);
    unsigned long Value() const;

private:
    uint8_t m_lanes[4] = {};
};

// `count` bytes of the archive, read in pieces so that a count past the data stops at the end
// (CArchiveException::endOfFile) before anything near the count is allocated.
std::vector<uint8_t> ReadArchiveBytes(CArchive& ar, DWORD count);

} // namespace zqlib
