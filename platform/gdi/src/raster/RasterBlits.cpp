// Raster block transfers: blits, pattern blits, masked blits and DIBs drawn to the device, with
// every ternary raster operation evaluated from its truth table and the monochrome/colour
// conversion rules.
#include "RasterDevice.h"

#include "Bitmap.h"
#include "Brush.h"
#include "Dib.h"
#include "Painter.h"
#include "Rop.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace gdi {
namespace {

// A source block already converted for the destination, covering the part of the destination
// rectangle that can be painted (see VisiblePart).
struct SourceBlock {
    std::vector<Pixel> pixels;
    std::vector<uint8_t> valid; // 0 where the source rectangle left its surface
    LONG width = 0;
};

// How source pixels become destination pixels between monochrome and colour.
struct ColorRule {
    bool monoToColor = false;
    bool colorToMono = false;
    Pixel fore = 0, back = 0xFFFFFF; // mono → colour: 0 bits take fore (text), 1 bits back
    Pixel srcBack = 0xFFFFFF; // colour → mono: this colour becomes white, others black
};

Pixel Convert(const ColorRule& rule, Pixel p)
{
    if (rule.monoToColor)
        return p ? rule.back : rule.fore;
    if (rule.colorToMono)
        return p == rule.srcBack ? 0xFFFFFF : 0;
    return p;
}

// The steps [from, to) of `count` taken from `start` by `step` (±1) that stay within [0, size).
std::pair<int64_t, int64_t> StepsOnSurface(int64_t start, int64_t step, int64_t count, LONG size)
{
    const int64_t from = step > 0 ? -start : start - size + 1;
    const int64_t to = step > 0 ? size - start : start + 1;
    return { std::clamp<int64_t>(from, 0, count), std::clamp<int64_t>(to, 0, count) };
}

// index · size / steps, truncated: an index and an extent of 32 bits each, and their product
// past 64 bits when both come near the limits from outside input.
int64_t Scaled(int64_t index, int64_t size, int64_t steps)
{
    return static_cast<int64_t>(static_cast<__int128>(index) * size / steps);
}

// a + b saturated to 32 bits: a far corner or a shifted origin from outside input.
LONG SaturatedSum(int64_t a, int64_t b)
{
    return static_cast<LONG>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// The top row of a bottom-up picture's source rectangle, whose origin counts from the bottom
// row; taken wide and saturated, since the rectangle may come from outside input.
LONG BottomUpTop(LONG height, LONG y, LONG rows)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(height) - y - rows, INT32_MIN, INT32_MAX));
}

// A rectangle of a source surface: an origin and a signed size, negative sizes counting leftwards
// or upwards. Taken wide: each may come from outside input near the 32-bit limits, where adding
// or negating them would overflow.
struct SourceArea {
    int64_t x;
    int64_t y;
    int64_t width;
    int64_t height;
};

// Samples the source `area` of `src` (possibly mirrored by negative sizes) as if into a block
// of dstW × dstH whose top left is at device point `blockAt`, combining dropped pixels by AND or
// OR when shrinking in those stretch modes, but makes only the block's part within the device
// rectangle `shown`: a destination far larger than what can be seen costs no more than what
// can. Pixels outside the source, or unmarked in `set`, are left out of the block.
SourceBlock Sample(const Surface& src, SourceArea area, int64_t dstW, int64_t dstH, POINT blockAt, RECT shown,
    int stretchMode, const ColorRule& rule, const std::vector<uint8_t>* set = nullptr)
{
    const int64_t sx = area.x, sy = area.y, sw = area.width, sh = area.height;
    SourceBlock block;
    block.width = gdi::Width(shown);
    block.pixels.assign(static_cast<size_t>(block.width) * (gdi::Height(shown)), 0);
    block.valid.assign(block.pixels.size(), 0);
    const bool combine = (stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK)
        && (std::abs(sw) > dstW || std::abs(sh) > dstH);
    for (LONG y = shown.top; y < shown.bottom; ++y) {
        // Source rows [y0, y1) fall on the block's row j.
        const int64_t j = int64_t(y) - blockAt.y;
        const int64_t y0 = Scaled(j, sh, dstH), y1 = Scaled(j + 1, sh, dstH);
        for (LONG x = shown.left; x < shown.right; ++x) {
            const int64_t i = int64_t(x) - blockAt.x;
            const int64_t x0 = Scaled(i, sw, dstW), x1 = Scaled(i + 1, sw, dstW);
            const auto pixelAt = [&](int64_t dx, int64_t dy, Pixel& out) {
                // Negative sizes count leftwards/upwards from the origin.
                const int64_t wideX = sx + dx - (sw < 0 ? 1 : 0);
                const int64_t wideY = sy + dy - (sh < 0 ? 1 : 0);
                if (wideX < 0 || wideY < 0 || wideX >= src.Width() || wideY >= src.Height())
                    return false;
                const LONG px = static_cast<LONG>(wideX), py = static_cast<LONG>(wideY);
                if (set && !(*set)[size_t(py) * src.Width() + px])
                    return false;
                out = src.At(px, py);
                return true;
            };
            Pixel value = 0;
            bool any = false;
            if (combine) {
                value = stretchMode == BLACKONWHITE ? kRgbMask : 0;
                const int64_t xe = std::max<int64_t>(std::abs(x1 - x0), 1),
                              ye = std::max<int64_t>(std::abs(y1 - y0), 1);
                const int64_t xs = x1 >= x0 ? 1 : -1, ys = y1 >= y0 ? 1 : -1;
                // Only the steps that land on the surface are visited, so that a source far
                // larger than its surface (outside input) costs what the surface holds.
                const auto [aFrom, aTo] = StepsOnSurface((sw < 0 ? sx - 1 : sx) + x0, xs, xe, src.Width());
                const auto [bFrom, bTo] = StepsOnSurface((sh < 0 ? sy - 1 : sy) + y0, ys, ye, src.Height());
                for (int64_t b = bFrom; b < bTo; ++b) {
                    for (int64_t a = aFrom; a < aTo; ++a) {
                        Pixel p;
                        if (!pixelAt(x0 + a * xs, y0 + b * ys, p))
                            continue;
                        value = stretchMode == BLACKONWHITE ? value & p : value | p;
                        any = true;
                    }
                }
            } else {
                any = pixelAt(Scaled(2 * i + 1, sw, 2 * dstW), Scaled(2 * j + 1, sh, 2 * dstH), value);
            }
            if (any) {
                const size_t at = size_t(y - shown.top) * block.width + (x - shown.left);
                block.pixels[at] = Convert(rule, value);
                block.valid[at] = 1;
            }
        }
    }
    return block;
}

// Where a blit reads its source: from the other end along each axis the destination is drawn
// backwards, so that the picture comes out mirrored.
SourceArea ReadFrom(SourceArea area, SIZE destSize)
{
    if (destSize.cx < 0) {
        area.x += area.width;
        area.width = -area.width;
    }
    if (destSize.cy < 0) {
        area.y += area.height;
        area.height = -area.height;
    }
    return area;
}

// The part of a device rectangle that the clip and the surface let be painted, in device
// coordinates: the bounds of what a blit to the rectangle can change. The rectangle may reach
// the 32-bit limits; what it shows never does.
RECT VisiblePart(const Painter& dst, RECT deviceRect)
{
    const POINT origin = dst.Origin();
    const RECT onSurface { SaturatedSum(deviceRect.left, origin.x), SaturatedSum(deviceRect.top, origin.y),
        SaturatedSum(deviceRect.right, origin.x), SaturatedSum(deviceRect.bottom, origin.y) };
    const RECT bounds = dst.SurfaceClip().Intersect(onSurface).Bounds();
    return IsEmpty(bounds) ? RECT { 0, 0, 0, 0 } : Offset(bounds, -origin.x, -origin.y);
}

// Applies the ROP to the device rectangle of `dst`, a visible part (VisiblePart); the source
// block, when given, covers it.
// With a mask (one byte per block pixel), pixels where it is zero take `backRop` instead.
void Transfer(const Painter& dst, RECT deviceRect, const SourceBlock* source, DWORD rop,
    const std::vector<uint8_t>* mask = nullptr, DWORD backRop = 0)
{
    Surface* target = dst.Target();
    if (!target || IsEmpty(deviceRect))
        return;
    const Rop3 fore(rop), back(backRop);
    std::optional<Ink> pattern;
    if (fore.UsesPattern() || (mask && back.UsesPattern()))
        pattern = MakeBrushInk(dst, dst.SelectedBrush(), R2_COPYPEN);
    const POINT origin = dst.Origin();
    const RECT surfaceRect = Offset(deviceRect, origin.x, origin.y);
    const LONG blockWidth = gdi::Width(surfaceRect);
    const Region visible = dst.SurfaceClip().Intersect(surfaceRect);
    if (!source && !mask && (!pattern || pattern->IsSolid())) {
        // One pattern colour and no source (PatBlt with a solid brush, lines and bars): the
        // result depends on the destination at most, and often not even on that.
        const Pixel p = pattern ? pattern->At(0, 0) : 0;
        const Pixel constant = fore(p, 0, 0);
        ForEachSpan(visible, [&](LONG y, LONG left, LONG right) {
            Pixel* row = target->Row(y);
            if (!fore.UsesDest()) {
                std::fill(row + left, row + right, constant);
                return;
            }
            for (LONG x = left; x < right; ++x)
                row[x] = fore(p, 0, row[x]);
        });
        return;
    }
    const bool copy = !mask && fore.Table() == 0xCC; // SRCCOPY: no need to read the destination
    ForEachSpan(visible, [&](LONG y, LONG left, LONG right) {
        Pixel* row = target->Row(y);
        const size_t blockRow = size_t(y - surfaceRect.top) * blockWidth;
        for (LONG x = left; x < right; ++x) {
            const size_t at = blockRow + (x - surfaceRect.left);
            Pixel s = 0;
            if (source) {
                if (!source->valid[at])
                    continue;
                s = source->pixels[at];
            }
            const Pixel p = pattern ? pattern->At(x, y) : 0;
            if (copy)
                row[x] = s;
            else
                row[x] = (!mask || (*mask)[at]) ? fore(p, s, row[x]) : back(p, s, row[x]);
        }
    });
}

RECT DeviceRectOf(const DeviceContext& dc, int x, int y, int w, int h, POINT& origin, SIZE& size)
{
    const POINT a = dc.Map().ToDevice({ x, y });
    // The far corner of a box from outside input may pass 32 bits; the mapping saturates it,
    // and the size, which only its sign and an equal source size are read from, saturates too.
    const POINT b = dc.Map().ToDevice({ SaturatedSum(x, w), SaturatedSum(y, h) });
    origin = a;
    size = { SaturatedSum(b.x, -int64_t(a.x)), SaturatedSum(b.y, -int64_t(a.y)) };
    return Normalized({ a.x, a.y, b.x, b.y });
}

ColorRule RuleFor(const Painter& dst, const Surface& srcSurface, const DeviceContext* srcDC)
{
    ColorRule rule;
    const Surface* target = dst.Target();
    const bool dstMono = target && target->IsMonochrome();
    if (srcSurface.IsMonochrome() && !dstMono) {
        rule.monoToColor = true;
        rule.fore = dst.ResolveColor(dst.State().textColor);
        rule.back = dst.ResolveColor(dst.State().bkColor);
    } else if (!srcSurface.IsMonochrome() && dstMono && srcDC) {
        rule.colorToMono = true;
        rule.srcBack = PixelFromColorRef(srcDC->State().bkColor & 0xFFFFFF);
    }
    return rule;
}

// Draws a DIB at its own size, neither stretched nor mirrored: each visible row is decoded and
// goes straight to the destination, with no copy of the picture and no sampling. `part` is the
// picture's part that the source rectangle takes in, and image point (x, y) lands on surface
// point (x + dx, y + dy).
template <class RowBits>
void DibToDeviceUnscaled(
    const Painter& dst, const DibFormat& format, RowBits&& rowBits, RECT part, LONG dx, LONG dy, DWORD rop)
{
    Surface* target = dst.Target();
    if (!target || IsEmpty(part))
        return;
    const Rop3 fore(rop);
    std::optional<Ink> pattern;
    if (fore.UsesPattern())
        pattern = MakeBrushInk(dst, dst.SelectedBrush(), R2_COPYPEN);
    const bool copy = fore.Table() == 0xCC; // SRCCOPY: no need to read the destination
    const Region visible = dst.SurfaceClip().Intersect(Offset(part, dx, dy));
    std::vector<Pixel> row;
    LONG decoded = -1; // the image row in `row`
    ForEachSpan(visible, [&](LONG y, LONG spanLeft, LONG spanRight) {
        const LONG imageY = y - dy;
        const uint8_t* bits = rowBits(imageY);
        if (!bits)
            return;
        Pixel* out = target->Row(y) + spanLeft;
        const LONG count = spanRight - spanLeft;
        if (copy && spanLeft - dx == 0 && count == format.width) {
            DecodeDibRow(format, bits, out, count);
            return;
        }
        if (imageY != decoded) {
            row.resize(format.width);
            DecodeDibRow(format, bits, row.data(), format.width);
            decoded = imageY;
        }
        const Pixel* in = row.data() + (spanLeft - dx);
        if (copy) {
            std::copy_n(in, count, out);
            return;
        }
        for (LONG x = 0; x < count; ++x)
            out[x] = fore(pattern ? pattern->At(spanLeft + x, y) : 0, in[x], out[x]);
    });
}

// Draws part of a DIB: image rows [top, top + h) and columns [left, left + w) of the picture to
// the destination rectangle. `rowBits(y)` gives image row y or null when it is not present;
// run-length pictures are decoded from `rle` instead.
template <class RowBits>
int DibToDevice(const Painter& dst, const DibFormat& format, RowBits&& rowBits, std::span<const uint8_t> rle,
    LONG left, LONG top, LONG w, LONG h, int xDest, int yDest, int wDest, int hDest, DWORD rop)
{
    const RECT picture { 0, 0, format.width, format.height };
    const RECT wanted
        = Intersect(Normalized({ left, top, SaturatedSum(left, w), SaturatedSum(top, h) }), picture);
    POINT dOrigin;
    SIZE dSize;
    const RECT dRect = DeviceRectOf(dst.DC(), xDest, yDest, wDest, hDest, dOrigin, dSize);
    const int64_t dstW = gdi::Width64(dRect), dstH = gdi::Height64(dRect);
    if (dstW == 0 || dstH == 0)
        return 0;
    if (!format.IsRle() && w > 0 && h > 0 && dSize.cx == w && dSize.cy == h) {
        // Where image point (0, 0) lands on the surface; the source origin may come from outside
        // input, so the shift is taken wide and the general path draws what it cannot hold.
        const int64_t dx = int64_t(dOrigin.x) - left + dst.Origin().x;
        const int64_t dy = int64_t(dOrigin.y) - top + dst.Origin().y;
        const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
        if (fits(dx + wanted.left) && fits(dx + wanted.right) && fits(dy + wanted.top)
            && fits(dy + wanted.bottom) && fits(dx) && fits(dy)) {
            DibToDeviceUnscaled(
                dst, format, rowBits, wanted, static_cast<LONG>(dx), static_cast<LONG>(dy), rop);
            return 1;
        }
    }
    // Decode the part of the picture that is read into a surface first; pixels the caller's
    // data does not give are left unset and leave the destination alone.
    const LONG partW = std::max<LONG>(gdi::Width(wanted), 0);
    const LONG partH = std::max<LONG>(gdi::Height(wanted), 0);
    Surface decoded(partW, partH);
    std::vector<uint8_t> set(size_t(partW) * partH, 0);
    if (format.IsRle()) {
        const DecodedDib whole = DecodeRle(format, rle);
        decoded.CopyFrom(whole.pixels, wanted, 0, 0);
        for (LONG y = 0; y < partH; ++y) {
            const size_t from = size_t(wanted.top + y) * format.width + wanted.left;
            std::copy_n(whole.set.begin() + from, partW, set.begin() + size_t(y) * partW);
        }
    } else {
        std::vector<Pixel> row(format.width);
        for (LONG y = wanted.top; y < wanted.bottom; ++y) {
            const uint8_t* bits = rowBits(y);
            if (!bits)
                continue;
            DecodeDibRow(format, bits, row.data(), format.width);
            std::copy(row.begin() + wanted.left, row.begin() + wanted.right, decoded.Row(y - wanted.top));
            std::fill_n(set.begin() + size_t(y - wanted.top) * partW, partW, 1);
        }
    }
    const SourceArea s = ReadFrom({ int64_t(left) - wanted.left, int64_t(top) - wanted.top, w, h }, dSize);
    const RECT shown = VisiblePart(dst, dRect);
    const SourceBlock block = Sample(decoded, s, dstW, dstH, { dRect.left, dRect.top }, shown,
        dst.State().stretchMode, ColorRule {}, &set);
    Transfer(dst, shown, &block, rop);
    return 1;
}

} // namespace

bool RasterDevice::PatBlt(DeviceContext& context, const BlitBox& box, DWORD rop)
{
    Painter dst(*this, context);
    POINT origin;
    SIZE size;
    const RECT rect = DeviceRectOf(context, box.x, box.y, box.width, box.height, origin, size);
    Transfer(dst, VisiblePart(dst, rect), nullptr, rop);
    return true;
}

bool RasterDevice::StretchBlt(
    DeviceContext& context, const BlitBox& dest, DeviceContext& srcContext, const BlitBox& source, DWORD rop)
{
    Painter dst(*this, context);
    RasterDevice* srcDevice = srcContext.GetDevice().Raster();
    if (!srcDevice)
        return true; // a device without pixels gives nothing to copy
    Painter src(*srcDevice, srcContext);
    const Surface* srcSurface = src.Target();
    if (!srcSurface)
        return false;
    POINT dOrigin;
    SIZE dSize;
    const RECT dRect = DeviceRectOf(context, dest.x, dest.y, dest.width, dest.height, dOrigin, dSize);
    POINT sOrigin;
    SIZE sSize;
    DeviceRectOf(srcContext, source.x, source.y, source.width, source.height, sOrigin, sSize);
    const int64_t dstW = gdi::Width64(dRect), dstH = gdi::Height64(dRect);
    if (dstW == 0 || dstH == 0)
        return true;
    const SourceArea s = ReadFrom(
        { int64_t(sOrigin.x) + src.Origin().x, int64_t(sOrigin.y) + src.Origin().y, sSize.cx, sSize.cy },
        dSize);
    // The source is read through a copy, so that overlapping blits within one surface work.
    const RECT shown = VisiblePart(dst, dRect);
    const SourceBlock block = Sample(*srcSurface, s, dstW, dstH, { dRect.left, dRect.top }, shown,
        dst.State().stretchMode, RuleFor(dst, *srcSurface, &srcContext));
    Transfer(dst, shown, &block, rop);
    return true;
}

bool RasterDevice::MaskBlt(DeviceContext& context, const BlitBox& dest, DeviceContext* srcContext,
    POINT source, const Bitmap& mask, POINT maskAt, DWORD rop4)
{
    const DWORD fore = ForegroundRop(rop4);
    const DWORD back = BackgroundRop(rop4);
    Painter dst(*this, context);
    std::optional<Painter> src;
    if (srcContext)
        src.emplace(*srcContext->GetDevice().Raster(), *srcContext);
    // The mask and source are read pixel for pixel in device units of their own.
    POINT dOrigin;
    SIZE dSize;
    const RECT dRect = DeviceRectOf(context, dest.x, dest.y, dest.width, dest.height, dOrigin, dSize);
    const int64_t w = gdi::Width64(dRect), h = gdi::Height64(dRect);
    const RECT shown = VisiblePart(dst, dRect);
    const LONG shownW = gdi::Width(shown);
    std::vector<uint8_t> bits(size_t(shownW) * (gdi::Height(shown)), 0);
    for (LONG y = shown.top; y < shown.bottom; ++y) {
        for (LONG x = shown.left; x < shown.right; ++x) {
            const int64_t mx = int64_t(maskAt.x) + x - dRect.left, my = int64_t(maskAt.y) + y - dRect.top;
            if (mx >= 0 && my >= 0 && mx < mask.Width() && my < mask.Height())
                bits[size_t(y - shown.top) * shownW + (x - shown.left)]
                    = mask.Pixels().At(LONG(mx), LONG(my)) != 0;
        }
    }
    std::optional<SourceBlock> block;
    if (src && src->Target()) {
        const POINT s = srcContext->Map().ToDevice(source);
        block = Sample(*src->Target(),
            { int64_t(s.x) + src->Origin().x, int64_t(s.y) + src->Origin().y, w, h }, w, h,
            { dRect.left, dRect.top }, shown, COLORONCOLOR, RuleFor(dst, *src->Target(), srcContext));
    }
    Transfer(dst, shown, block ? &*block : nullptr, fore, &bits, back);
    return true;
}

bool RasterDevice::StretchDIBits(
    DeviceContext& context, const BlitBox& dest, const BlitBox& source, const DibSource& dib, DWORD rop)
{
    Painter dc(*this, context);
    const DibFormat& format = dib.format;
    // For bottom-up pictures the source origin counts from the bottom row.
    const LONG top = format.topDown ? source.y : BottomUpTop(format.height, source.y, source.height);
    const uint8_t* bits = dib.bits;
    const auto rowBits = [&](LONG y) { return bits + format.RowOffset(y); };
    const std::span<const uint8_t> rle(bits, static_cast<size_t>(format.compressedSize));
    return DibToDevice(dc, format, rowBits, rle, source.x, top, source.width, source.height, dest.x, dest.y,
               dest.width, dest.height, rop)
        != 0;
}

bool RasterDevice::SetDIBitsToDevice(DeviceContext& context, const BlitBox& dest, POINT source,
    UINT startScan, UINT lines, const DibSource& dib)
{
    Painter dc(*this, context);
    const DibFormat& format = dib.format;
    const uint8_t* bits = dib.bits;
    // The caller passes only scans [startScan, startScan + lines); scan 0 is the bottom row of a
    // bottom-up picture and the top row of a top-down one.
    const auto rowBits = [&](LONG y) -> const uint8_t* {
        const LONG scan = format.topDown ? y : format.height - 1 - y;
        if (scan < LONG(startScan) || scan >= LONG(startScan + lines))
            return nullptr;
        return bits + size_t(scan - startScan) * format.stride;
    };
    const LONG top = format.topDown ? source.y : BottomUpTop(format.height, source.y, dest.height);
    // Run-length data always comes whole.
    const std::span<const uint8_t> rle(bits, static_cast<size_t>(format.compressedSize));
    DibToDevice(dc, format, rowBits, rle, source.x, top, dest.width, dest.height, dest.x, dest.y, dest.width,
        dest.height, SRCCOPY);
    return true;
}

} // namespace gdi
