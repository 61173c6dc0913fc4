// Pictures of the metafile recorders and players: source pixels packed as DIBs, and 1-bit DIBs
// made into monochrome bitmaps.
#include "MetafileBitmaps.h"

#include "Bitmap.h"
#include "DeviceContext.h"
#include "RasterDevice.h"
#include "Rop.h"

#include <pravane/gdi/PackedDib.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteWriter.h>

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

constexpr uint32_t kInfoHeaderBytes = 40;

void WriteInfoHeader(
    kernel::ByteWriter& out, LONG width, LONG height, uint16_t bitCount, uint32_t imageBytes, uint32_t colors)
{
    out.WriteU32LE(kInfoHeaderBytes);
    out.WriteU32LE(static_cast<uint32_t>(width));
    out.WriteU32LE(static_cast<uint32_t>(height));
    out.WriteU16LE(1);
    out.WriteU16LE(bitCount);
    out.WriteU32LE(BI_RGB);
    out.WriteU32LE(imageBytes);
    out.WriteU32LE(0);
    out.WriteU32LE(0);
    out.WriteU32LE(colors);
    out.WriteU32LE(0);
}

} // namespace

namespace {

// ReadBlitSource, marking in `inside` (when given) the pixels that lie on the source's surface.
std::optional<std::vector<Pixel>> ReadSource(const DeviceContext& dc, DeviceContext& src, const BlitBox& box,
    LONG& width, LONG& height, std::vector<uint8_t>* inside)
{
    RasterDevice* raster = src.GetDevice().Raster();
    if (!raster)
        return std::nullopt;
    const RECT rc = Normalized(src.Map().ToDeviceRect(BoxRect(box)));
    width = rc.right - rc.left;
    height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * height > kMaxDibPixels)
        return std::nullopt;
    std::vector<Pixel> pixels(static_cast<size_t>(width) * height, 0);
    if (inside)
        inside->assign(pixels.size(), 0);
    raster->BeginDraw(src);
    if (const Surface* surface = raster->Target(src)) {
        const POINT origin = raster->Origin();
        const Pixel fore = PixelFromColorRef(dc.State().textColor);
        const Pixel back = PixelFromColorRef(dc.State().bkColor);
        const RECT shown = Intersect(Offset(rc, origin.x, origin.y), surface->Bounds());
        for (LONG y = shown.top; y < shown.bottom; ++y) {
            const Pixel* row = surface->Row(y);
            const size_t rowStart = static_cast<size_t>(y - origin.y - rc.top) * width;
            for (LONG x = shown.left; x < shown.right; ++x) {
                const Pixel p = row[x];
                const size_t at = rowStart + (x - origin.x - rc.left);
                pixels[at] = surface->IsMonochrome() ? (p ? back : fore) : p;
                if (inside)
                    (*inside)[at] = 1;
            }
        }
    }
    raster->EndDraw(src);
    return pixels;
}

} // namespace

std::optional<std::vector<Pixel>> ReadBlitSource(
    const DeviceContext& dc, DeviceContext& src, const BlitBox& box, LONG& width, LONG& height)
{
    return ReadSource(dc, src, box, width, height, nullptr);
}

std::vector<uint8_t> PackDib24(std::span<const Pixel> pixels, LONG width, LONG height)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    kernel::ByteWriter out;
    WriteInfoHeader(out, width, height, 24, stride * static_cast<uint32_t>(height), 0);
    std::vector<uint8_t> row(stride);
    for (LONG y = height - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        const Pixel* in = pixels.data() + static_cast<size_t>(y) * width;
        for (LONG x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(in[x]);
            row[x * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
        out.WriteBytes(row);
    }
    return out.Take();
}

std::vector<uint8_t> PackDib1(std::span<const Pixel> pixels, LONG width, LONG height)
{
    const uint32_t stride = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    kernel::ByteWriter out;
    WriteInfoHeader(out, width, height, 1, stride * static_cast<uint32_t>(height), 2);
    out.WriteU32LE(0x000000); // 0 bits: black
    out.WriteU32LE(0xFFFFFF); // 1 bits: white
    std::vector<uint8_t> row(stride);
    for (LONG y = height - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        for (LONG x = 0; x < width; ++x) {
            if (pixels[static_cast<size_t>(y) * width + x] != 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.WriteBytes(row);
    }
    return out.Take();
}

HBITMAP MonochromeBitmapFromDib(std::span<const uint8_t> header, std::span<const uint8_t> bits)
{
    const std::optional<DibInfo> info = ReadDibInfo(std::as_bytes(header), DibColors::Rgb);
    if (!info || info->bitCount != 1 || info->IsRle() || info->colorTable.size() < 8
        || info->imageSize > bits.size())
        return nullptr;
    const size_t rowBytes = (static_cast<size_t>(info->width) + 15) / 16 * 2;
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(info->height));
    for (LONG y = 0; y < info->height; ++y) {
        const LONG from = info->topDown ? y : info->height - 1 - y;
        std::memcpy(
            rows.data() + y * rowBytes, bits.data() + from * info->stride, std::min(rowBytes, info->stride));
    }
    // The table's first entry shows where 0 bits are; a white first entry flips the bits.
    const auto* first = reinterpret_cast<const uint8_t*>(info->colorTable.data());
    if (first[0] | first[1] | first[2]) {
        for (uint8_t& b : rows)
            b = static_cast<uint8_t>(~b);
    }
    return CreateBitmap(info->width, info->height, 1, 1, rows.data());
}

std::optional<MaskedBlitPictures> SplitMaskedBlit(const DeviceContext& dc, DeviceContext* src, POINT source,
    LONG width, LONG height, const Bitmap& mask, POINT maskAt, DWORD rop4)
{
    const Rop3 fore(ForegroundRop(rop4)), back(BackgroundRop(rop4));
    if (fore.UsesPattern() || back.UsesPattern() || width <= 0 || height <= 0
        || static_cast<uint64_t>(width) * height > kMaxDibPixels)
        return std::nullopt;
    std::vector<Pixel> pixels(static_cast<size_t>(width) * height, 0);
    std::vector<uint8_t> inside(pixels.size(), 1);
    if (src && (fore.UsesSource() || back.UsesSource())) {
        LONG readWidth = 0, readHeight = 0;
        auto read
            = ReadSource(dc, *src, { source.x, source.y, width, height }, readWidth, readHeight, &inside);
        if (!read || readWidth != width || readHeight != height)
            return std::nullopt;
        pixels = std::move(*read);
    }
    MaskedBlitPictures out;
    out.keep.assign(pixels.size(), kRgbMask);
    out.flip.assign(pixels.size(), 0);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (!inside[at])
                continue;
            const LONG mx = maskAt.x + x, my = maskAt.y + y;
            const bool masked = mx >= 0 && my >= 0 && mx < mask.Width() && my < mask.Height()
                && mask.Pixels().At(mx, my) != 0;
            const Rop3& rop = masked ? fore : back;
            // The result over a black destination, and what a white one changes in it.
            out.flip[at] = rop(0, pixels[at], 0);
            out.keep[at] = rop(0, pixels[at], kRgbMask) ^ out.flip[at];
            out.keepsAll = out.keepsAll && out.keep[at] == kRgbMask;
            out.flipsNone = out.flipsNone && out.flip[at] == 0;
        }
    }
    return out;
}

} // namespace gdi
