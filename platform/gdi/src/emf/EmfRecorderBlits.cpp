// The enhanced metafile recorder's block transfers: pattern blits, blits that carry the pixels
// they read from a source DC as a picture, masked blits with their mask, and the DIB calls with
// the caller's picture.
#include "EmfRecorder.h"

#include "Bitmap.h"
#include "DeviceContext.h"
#include "Dib.h"
#include "MetafileBitmaps.h"
#include "Rop.h"

#include <bit>

namespace gdi {
namespace {

constexpr uint32_t kBitBltRecordBytes = 100;
constexpr uint32_t kStretchBltRecordBytes = 108;
constexpr uint32_t kMaskBltRecordBytes = 128;
constexpr uint32_t kStretchDibRecordBytes = 80;
constexpr uint32_t kSetDibRecordBytes = 76;

// The source's transform (identity) and background colour.
void WriteSourceTransform(emf::RecordWriter& out, COLORREF background)
{
    for (float v : { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f })
        out.UInt(std::bit_cast<uint32_t>(v));
    out.UInt(background);
}

// A packed picture split at its rows.
struct Picture {
    std::vector<uint8_t> packed;
    uint32_t headerBytes = 0;
    std::span<const uint8_t> Header() const { return std::span(packed).first(headerBytes); }
    std::span<const uint8_t> Bits() const { return std::span(packed).subspan(headerBytes); }
    uint32_t BitsBytes() const { return static_cast<uint32_t>(packed.size() - headerBytes); }
};

// The caller's picture: its header (to the bits) and the rows given.
std::span<const uint8_t> CallerHeader(const DibSource& dib)
{
    return { reinterpret_cast<const uint8_t*>(dib.info), dib.format.bitsOffset };
}

std::span<const uint8_t> CallerBits(const DibSource& dib, uint64_t rows)
{
    const uint64_t bits = dib.format.IsRle() ? dib.format.compressedSize : dib.format.stride * rows;
    return { dib.bits, static_cast<size_t>(bits) };
}

} // namespace

// A blit without a source: the box, the ROP, and a source part left empty.
bool EmfRecorder::PatBlt(DeviceContext& dc, const BlitBox& box, DWORD rop)
{
    const RECT rc = BoxRect(box);
    Include(dc, rc);
    m_out.Begin(EMR_BITBLT);
    WriteBounds(rc);
    m_out.Box({ box.x, box.y, box.width, box.height });
    m_out.UInt(rop);
    m_out.Point({ 0, 0 });
    WriteSourceTransform(m_out, 0);
    for (int i = 0; i < 5; ++i) // usage, no picture
        m_out.UInt(0);
    m_out.End();
    return true;
}

// A blit that reads its source carries the pixels it reads as a 24-bit picture, from its
// origin; BITBLT when the sizes agree, STRETCHBLT otherwise.
bool EmfRecorder::StretchBlt(
    DeviceContext& dc, const BlitBox& dest, DeviceContext& src, const BlitBox& source, DWORD rop)
{
    if (!Rop3(rop).UsesSource())
        return PatBlt(dc, dest, rop);
    LONG width = 0, height = 0;
    const std::optional<std::vector<Pixel>> pixels = ReadBlitSource(dc, src, source, width, height);
    if (!pixels)
        return false;
    // A mirrored source is the same as a mirrored destination.
    const BlitBox to { dest.x, dest.y, source.width < 0 ? -dest.width : dest.width,
        source.height < 0 ? -dest.height : dest.height };
    const bool sameSize = to.width == width && to.height == height;
    const Picture picture { PackDib24(*pixels, width, height), kPackedDib24HeaderBytes };
    Include(dc, BoxRect(to));
    m_out.Begin(sameSize ? EMR_BITBLT : EMR_STRETCHBLT);
    WriteBounds(BoxRect(to));
    m_out.Box({ to.x, to.y, to.width, to.height });
    m_out.UInt(rop);
    m_out.Point({ 0, 0 });
    WriteSourceTransform(m_out, dc.State().bkColor);
    m_out.UInt(DIB_RGB_COLORS);
    const uint32_t fixed = sameSize ? kBitBltRecordBytes : kStretchBltRecordBytes;
    emf::PictureFields(m_out, fixed, picture.headerBytes, picture.BitsBytes());
    if (!sameSize) {
        m_out.Int(width);
        m_out.Int(height);
    }
    emf::PictureBytes(m_out, picture.Header(), picture.Bits());
    m_out.End();
    return true;
}

// The source's pixels under the destination box (when a ROP reads them) and the whole mask as
// a 1-bit picture, named from its origin as the caller named it.
bool EmfRecorder::MaskBlt(DeviceContext& dc, const BlitBox& dest, DeviceContext* src, POINT source,
    const Bitmap& mask, POINT maskAt, DWORD rop4)
{
    std::optional<Picture> sourcePicture;
    if (src) {
        LONG width = 0, height = 0;
        const auto pixels
            = ReadBlitSource(dc, *src, { source.x, source.y, dest.width, dest.height }, width, height);
        if (!pixels)
            return false;
        sourcePicture = Picture { PackDib24(*pixels, width, height), kPackedDib24HeaderBytes };
    }
    const Surface& maskPixels = mask.Pixels();
    std::vector<Pixel> maskRows(static_cast<size_t>(mask.Width()) * mask.Height());
    for (LONG y = 0; y < mask.Height(); ++y)
        std::copy_n(maskPixels.Row(y), mask.Width(), maskRows.data() + static_cast<size_t>(y) * mask.Width());
    const Picture maskPicture { PackDib1(maskRows, mask.Width(), mask.Height()), kPackedDib1HeaderBytes };

    Include(dc, BoxRect(dest));
    m_out.Begin(EMR_MASKBLT);
    WriteBounds(BoxRect(dest));
    m_out.Box({ dest.x, dest.y, dest.width, dest.height });
    m_out.UInt(rop4);
    m_out.Point({ 0, 0 });
    WriteSourceTransform(m_out, dc.State().bkColor);
    m_out.UInt(DIB_RGB_COLORS);
    uint32_t next = kMaskBltRecordBytes;
    if (sourcePicture) {
        next = emf::PictureFields(m_out, next, sourcePicture->headerBytes, sourcePicture->BitsBytes());
    } else {
        for (int i = 0; i < 4; ++i)
            m_out.UInt(0);
    }
    m_out.Point(maskAt);
    m_out.UInt(DIB_RGB_COLORS);
    emf::PictureFields(m_out, next, maskPicture.headerBytes, maskPicture.BitsBytes());
    if (sourcePicture)
        emf::PictureBytes(m_out, sourcePicture->Header(), sourcePicture->Bits());
    emf::PictureBytes(m_out, maskPicture.Header(), maskPicture.Bits());
    m_out.End();
    return true;
}

bool EmfRecorder::StretchDIBits(
    DeviceContext& dc, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
{
    const uint64_t rows = static_cast<uint64_t>(dib.format.height);
    Include(dc, BoxRect(dest));
    m_out.Begin(EMR_STRETCHDIBITS);
    WriteBounds(BoxRect(dest));
    m_out.Point({ dest.x, dest.y });
    m_out.Box({ source.x, source.y, source.width, source.height });
    const auto bits = CallerBits(dib, rows);
    emf::PictureFields(
        m_out, kStretchDibRecordBytes, dib.format.bitsOffset, static_cast<uint32_t>(bits.size()));
    m_out.UInt(dib.usage);
    m_out.UInt(rop);
    m_out.Int(dest.width);
    m_out.Int(dest.height);
    emf::PictureBytes(m_out, CallerHeader(dib), bits);
    m_out.End();
    return true;
}

bool EmfRecorder::SetDIBitsToDevice(
    DeviceContext& dc, const BlitBox& dest, POINT source, UINT startScan, UINT lines, const DibSource& dib)
{
    Include(dc, BoxRect(dest));
    m_out.Begin(EMR_SETDIBITSTODEVICE);
    WriteBounds(BoxRect(dest));
    m_out.Point({ dest.x, dest.y });
    m_out.Box({ source.x, source.y, dest.width, dest.height });
    const auto bits = CallerBits(dib, lines);
    emf::PictureFields(m_out, kSetDibRecordBytes, dib.format.bitsOffset, static_cast<uint32_t>(bits.size()));
    m_out.UInt(dib.usage);
    m_out.UInt(startScan);
    m_out.UInt(lines);
    emf::PictureBytes(m_out, CallerHeader(dib), bits);
    m_out.End();
    return true;
}

} // namespace gdi
