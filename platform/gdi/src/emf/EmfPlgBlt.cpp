// The enhanced metafile's parallelogram blit: the source rectangle of its picture carried onto
// the parallelogram its three points give (the places of the rectangle's upper-left, upper-right
// and lower-left corners), through its mask when it has one. The layer has no call for it, so
// the parallelogram is sampled here at the target's device pixels and drawn as a masked blit
// whose mask leaves out what lies outside it.
#include "EmfPlayObjects.h"

#include "Bitmap.h"
#include "DeviceContext.h"
#include "MetafileBitmaps.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gdi::emf {
namespace {

// A parallelogram from (x0, y0) along (ax, ay) and (dx, dy); `det` is their cross product.
struct Parallelogram {
    double x0, y0, ax, ay, dx, dy, det;

    // Where a point lies along each side, as fractions of the sides; true inside.
    bool Locate(double x, double y, double& along, double& over) const
    {
        const double qx = x - x0, qy = y - y0;
        along = (qx * dy - qy * dx) / det;
        over = (ax * qy - ay * qx) / det;
        return along >= 0 && along < 1 && over >= 0 && over < 1;
    }
};

// A picture's pixels, decoded onto a 32-bit bitmap.
struct Decoded {
    GdiObject<HBITMAP> bitmap;
    const Bitmap* pixels = nullptr;
};

std::optional<Decoded> Decode(const DibCopy& dib, uint32_t usage)
{
    const BITMAPINFOHEADER& header = dib.Info()->bmiHeader;
    const LONG width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    Decoded out;
    out.bitmap.Reset(CreateBitmap(width, height, 1, 32, nullptr));
    const GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    if (!out.bitmap || !dc)
        return std::nullopt;
    const ScopedSelect select(dc.Get(), out.bitmap.Get());
    SetDIBitsToDevice(dc.Get(), 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
        static_cast<UINT>(height), dib.Bits(), dib.Info(), usage);
    out.pixels = FindObjectAs<Bitmap>(out.bitmap.Get(), kernel::HandleKind::Bitmap);
    return out;
}

// A monochrome bitmap of `bits` (one byte a pixel, rows of `width`): 1 where the byte is set.
HBITMAP MaskBitmap(const std::vector<uint8_t>& bits, LONG width, LONG height)
{
    const size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
    std::vector<uint8_t> rows(stride * height, 0);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            if (bits[size_t(y) * width + x])
                rows[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return CreateBitmap(width, height, 1, 1, rows.data());
}

} // namespace

bool PlayPlgBlt(HDC hdc, EmfFields& f)
{
    // Bounds, the three points, the source box, the source's transform and background colour.
    auto points = f.Skip(16) ? f.Ints<6>() : std::nullopt;
    auto source = points ? f.Ints<4>() : std::nullopt;
    XFORM sourceXform {};
    uint32_t background = 0, usage = 0, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    if (!source || !f.Xform(sourceXform) || !f.Unsigned(background) || !f.Unsigned(usage)
        || !f.Unsigned(offBmi) || !f.Unsigned(cbBmi) || !f.Unsigned(offBits) || !f.Unsigned(cbBits))
        return CutShort();
    uint32_t maskUsage = 0, offMask = 0, cbMask = 0, offMaskBits = 0, cbMaskBits = 0;
    auto maskAt = f.Ints<2>();
    if (!maskAt || !f.Unsigned(maskUsage) || !f.Unsigned(offMask) || !f.Unsigned(cbMask)
        || !f.Unsigned(offMaskBits) || !f.Unsigned(cbMaskBits))
        return CutShort();
    if (cbBmi == 0)
        return true;
    const std::optional<DibCopy> dib = ReadDib(f, offBmi, cbBmi, offBits, cbBits, usage);
    if (!dib)
        return false;
    std::optional<DibCopy> maskDib;
    GdiObject<HBITMAP> maskBitmap;
    const Bitmap* mask = nullptr;
    if (cbMask != 0) {
        maskDib = ReadDib(f, offMask, cbMask, offMaskBits, cbMaskBits, DIB_RGB_COLORS);
        if (!maskDib)
            return false;
        maskBitmap.Reset(MonochromeBitmapFromDib(maskDib->Header(), maskDib->Pixels()));
        mask = FindObjectAs<Bitmap>(maskBitmap.Get(), kernel::HandleKind::Bitmap);
        if (!mask)
            return kernel::Corrupt("enhanced metafile mask is not monochrome");
    }
    const std::optional<Decoded> picture = Decode(*dib, usage);
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!picture || !picture->pixels || !dc)
        return true;

    // The parallelogram in device pixels, and the part of its bounds the DC can reach.
    POINT corners[3]
        = { { (*points)[0], (*points)[1] }, { (*points)[2], (*points)[3] }, { (*points)[4], (*points)[5] } };
    for (POINT& p : corners)
        p = dc->Map().ToDevice(p);
    const double ax = double(corners[1].x) - corners[0].x, ay = double(corners[1].y) - corners[0].y;
    const double dx = double(corners[2].x) - corners[0].x, dy = double(corners[2].y) - corners[0].y;
    const Parallelogram p { double(corners[0].x), double(corners[0].y), ax, ay, dx, dy, ax * dy - ay * dx };
    if (p.det == 0)
        return true;
    // The fourth corner of corners near the 32-bit limits (outside input) lies past them.
    const auto fourth = [](LONG a, LONG b, LONG c) {
        return static_cast<LONG>(std::clamp<int64_t>(int64_t(a) + b - c, INT32_MIN, INT32_MAX));
    };
    const LONG fourthX = fourth(corners[1].x, corners[2].x, corners[0].x);
    const LONG fourthY = fourth(corners[1].y, corners[2].y, corners[0].y);
    const RECT bounds { std::min({ corners[0].x, corners[1].x, corners[2].x, fourthX }),
        std::min({ corners[0].y, corners[1].y, corners[2].y, fourthY }),
        std::max({ corners[0].x, corners[1].x, corners[2].x, fourthX }),
        std::max({ corners[0].y, corners[1].y, corners[2].y, fourthY }) };
    const RECT box = Intersect(bounds, dc->DeviceClip().Bounds());
    if (IsEmpty(box))
        return true;
    const LONG width = gdi::Width(box), height = gdi::Height(box);

    // Each pixel of the box takes the source pixel its centre falls on, where the mask lets it.
    const auto [xSrc, ySrc, cxSrc, cySrc] = *source;
    const Surface& from = picture->pixels->Pixels();
    std::vector<uint32_t> colours(size_t(width) * height, 0);
    std::vector<uint8_t> shown(colours.size(), 0);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            double along = 0, over = 0;
            if (!p.Locate(box.left + x + 0.5, box.top + y + 0.5, along, over))
                continue;
            const LONG u = static_cast<LONG>(std::floor(along * cxSrc)),
                       v = static_cast<LONG>(std::floor(over * cySrc));
            const int64_t sx = int64_t(xSrc) + u, sy = int64_t(ySrc) + v;
            if (sx < 0 || sy < 0 || sx >= from.Width() || sy >= from.Height())
                continue;
            if (mask) {
                const int64_t mx = int64_t((*maskAt)[0]) + u, my = int64_t((*maskAt)[1]) + v;
                if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()
                    || mask->Pixels().At(LONG(mx), LONG(my)) == 0)
                    continue;
            }
            colours[size_t(y) * width + x] = from.At(LONG(sx), LONG(sy));
            shown[size_t(y) * width + x] = 1;
        }
    }
    const GdiObject<HBITMAP> image(CreateBitmap(width, height, 1, 32, colours.data()));
    const GdiObject<HBITMAP> where(MaskBitmap(shown, width, height));
    const GdiObject<HDC> imageDc(CreateCompatibleDC(nullptr));
    if (!image || !where || !imageDc)
        return true;
    const ScopedSelect select(imageDc.Get(), image.Get());
    // Drawn in device pixels: the DC's transforms are set aside around the blit.
    const ScopedSaveDC saved(hdc);
    ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    MaskBlt(hdc, box.left, box.top, width, height, imageDc.Get(), 0, 0, where.Get(), 0, 0,
        MAKEROP4(SRCCOPY, 0x00AA0029));
    return true;
}

} // namespace gdi::emf
