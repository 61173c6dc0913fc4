// Brush creation, hatches and pattern brushes.
#include "Brush.h"

#include "Bitmap.h"
#include "Dib.h"
#include "Palette.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/GdiObjects.h>

#include <algorithm>

namespace gdi {

bool HatchBit(int hatch, LONG x, LONG y)
{
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

int Brush::GetObjectData(int cb, void* buffer) const
{
    return CopyObjectRecord(LOGBRUSH { m_style, m_color, static_cast<ULONG_PTR>(m_hatch) }, cb, buffer);
}

} // namespace gdi

namespace {

HBRUSH Register(std::unique_ptr<gdi::Brush> brush)
{
    return static_cast<HBRUSH>(gdi::RegisterObject(std::move(brush)));
}

// Patterns larger than this are refused; brushes repeat small tiles.
constexpr LONG kMaxPatternSide = 256;

HBRUSH PatternFromDib(const void* packed, UINT usage, UINT style)
{
    if (!packed || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return nullptr;
    const auto* info = static_cast<const BITMAPINFO*>(packed);
    // DIB_PAL_COLORS tables index the palette of the DC the brush is used in; the default
    // palette stands in, since the brush outlives any one DC.
    gdi::Palette defaultPalette(gdi::DefaultPaletteEntries());
    std::optional<gdi::DibFormat> format = gdi::ParseDibInfo(info, usage, &defaultPalette);
    if (!format || format->IsRle() || format->width > kMaxPatternSide || format->height > kMaxPatternSide)
        return nullptr;
    const auto* bits = static_cast<const uint8_t*>(packed) + format->bitsOffset;
    std::vector<gdi::Pixel> pixels(static_cast<size_t>(format->width) * format->height);
    for (LONG y = 0; y < format->height; ++y)
        gdi::DecodeDibRow(
            *format, bits + format->RowOffset(y), pixels.data() + y * format->width, format->width);
    return Register(
        std::make_unique<gdi::Brush>(style, std::move(pixels), format->width, format->height, false));
}

} // namespace

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return kernel::ExportBoundary(static_cast<HBRUSH>(nullptr),
        [&]() -> HBRUSH { return Register(std::make_unique<gdi::Brush>(BS_SOLID, color, 0)); });
}

HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color)
{
    return kernel::ExportBoundary(static_cast<HBRUSH>(nullptr), [&]() -> HBRUSH {
        if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS)
            return nullptr;
        return Register(std::make_unique<gdi::Brush>(BS_HATCHED, color, iHatch));
    });
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm)
{
    return kernel::ExportBoundary(static_cast<HBRUSH>(nullptr), [&]() -> HBRUSH {
        auto* bitmap = gdi::FindObjectAs<gdi::Bitmap>(hbm, kernel::HandleKind::Bitmap);
        if (!bitmap || bitmap->Width() > kMaxPatternSide || bitmap->Height() > kMaxPatternSide)
            return nullptr;
        if (bitmap->IsMirrored())
            bitmap->SyncIn();
        // The brush copies the bitmap, which the caller may delete afterwards.
        const gdi::Surface& src = bitmap->Pixels();
        std::vector<gdi::Pixel> pixels(static_cast<size_t>(src.Width()) * src.Height());
        for (LONG y = 0; y < src.Height(); ++y)
            std::copy_n(src.Row(y), src.Width(), pixels.data() + y * src.Width());
        return Register(std::make_unique<gdi::Brush>(
            BS_PATTERN, std::move(pixels), src.Width(), src.Height(), bitmap->IsMonochrome()));
    });
}

HBRUSH WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage)
{
    return kernel::ExportBoundary(
        static_cast<HBRUSH>(nullptr), [&] { return PatternFromDib(lpPackedDIB, iUsage, BS_DIBPATTERNPT); });
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush)
        return nullptr;
    switch (plbrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL:
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(static_cast<HBITMAP>(ULongToHandle(static_cast<ULONG>(plbrush->lbHatch))));
    case BS_DIBPATTERNPT:
        return CreateDIBPatternBrushPt(
            reinterpret_cast<const void*>(plbrush->lbHatch), plbrush->lbColor & 0xFFFF);
    default:
        return nullptr;
    }
}
