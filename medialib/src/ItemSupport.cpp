// Field reads and writes of item files, the aspect rule and the raster fit.
#include "ItemSupport.h"

#include <jv32/Geometry.h>
#include <pravane/kernel/ByteOrder.h>

#include <classlib/Archive.h>
#include <classlib/Exceptions.h>

#include <algorithm>

#include <bit>
#include <cmath>

namespace zqlib {

// Moves fixed-width little-endian fields in and out of item files, screens stored aspect ratios,
// fits pictures into rectangles, and computes fingerprints. Input that ends early is reported in
// two ways: ReadU32 returns an empty optional, while ReadArchiveBytes throws. Failed writes become
// file exceptions through ThrowWriteFailure.
std::optional<uint32_t> ReadU32(CFile& file)
{
    uint8_t bytes[4];
    if (file.Read(bytes, sizeof bytes) != sizeof bytes)
        return std::nullopt;
    return kernel::LoadLE<uint32_t>(bytes);
}

void WriteU32(CFile& file, uint32_t value)
{
    uint8_t bytes[4];
    kernel::StoreLE<uint32_t>(bytes, value);
    file.Write(bytes, sizeof bytes);
}

void ThrowWriteFailure()
{
    // A write can fail without leaving an error code; ERROR_WRITE_FAULT then gives the exception a
    // cause.
    const DWORD error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    AfxThrowFileException(
        CFileException::OsErrorToException(static_cast<LONG>(error)), static_cast<LONG>(error));
}

double SaneAspect(double aspect)
{
    // NaN, the infinities, zero and negative values all become 0.
    return std::isfinite(aspect) && aspect > 0 ? aspect : 0;
}

double AspectFromBytes(const uint8_t* bytes)
{
    return SaneAspect(std::bit_cast<double>(kernel::LoadLE<uint64_t>(bytes)));
}

void AspectToBytes(double aspect, uint8_t* bytes)
{
    kernel::StoreLE<uint64_t>(bytes, std::bit_cast<uint64_t>(aspect));
}

CRect FitRasterRect(CRect rect, CSize image)
{
    if (rect.Width() < image.cx || rect.Height() < image.cy) {
        SetRectAspect(&rect, image.cx, image.cy, 0x21);
        // A thin picture (a 600 x 2 rule in a 64-pixel square) keeps a pixel across, not none.
        if (rect.Width() < 1)
            rect.right = rect.left + 1;
        if (rect.Height() < 1)
            rect.bottom = rect.top + 1;
        return rect;
    }
    // Neither difference is positive here, so inflating shrinks the rectangle about its centre: a
    // 32 x 16 image in a 64 x 64 square gives -16 and -24, leaving 32 x 16.
    rect.InflateRect((image.cx - rect.Width()) / 2, (image.cy - rect.Height()) / 2);
    return rect;
}

} // namespace zqlib

namespace zqlib {

void Fingerprint::Add(const uint8_t* bytes, size_t count)
{
    // Every block starts at lane 0: blocks are taken group by group.
    for (size_t i = 0; i < count; ++i)
        m_lanes[i % 4] ^= bytes[i];
}

unsigned long Fingerprint::Value() const
{
    // Lane 0 is the lowest byte: lanes 1, 2, 3, 4 give 0x04030201. Lane 3 is widened to unsigned
    // first, because a byte of 0x80 or more shifted by 24 does not fit a signed int.
    return static_cast<unsigned long>(
        m_lanes[0] | m_lanes[1] << 8 | m_lanes[2] << 16 | static_cast<uint32_t>(m_lanes[3]) << 24);
}

std::vector<uint8_t> ReadArchiveBytes(CArchive& ar, DWORD count)
{
    constexpr DWORD kPiece = 64 * 1024;
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        // The last piece is cut to what remains: 150000 bytes are read as 65536, 65536 and 18928.
        const DWORD piece = std::min<DWORD>(kPiece, count - static_cast<DWORD>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + piece);
        if (ar.Read(bytes.data() + at, piece) != piece)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    return bytes;
}

} // namespace zqlib
