// TextOut and ExtTextOut: alignment, the current position, opaque boxes, clipping and glyphs.
#include "Raster.h"
#include "TextContext.h"
#include "TextRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

using gdi::DevicePoint;

RECT DeviceRectOf(const gdi::Mapping& map, const RECT& logical)
{
    POINT a = map.ToDevice({ logical.left, logical.top });
    POINT b = map.ToDevice({ logical.right, logical.bottom });
    return gdi::Normalized({ a.x, a.y, b.x, b.y });
}

// Device coordinates far outside any surface are pinned, so that they stay valid LONGs.
LONG RoundToLong(double v)
{
    return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// Paints the background box of the text cells from the baseline origin.
void PaintCellBox(gdi::DeviceContext& dc, const gdi::RealizedFont& font, DevicePoint origin, int width,
    COLORREF color, const RECT* clip)
{
    const TEXTMETRICA& tm = font.Metrics();
    if (font.Escapement() % 3600 == 0) {
        RECT box { RoundToLong(origin.x), RoundToLong(origin.y - tm.tmAscent), RoundToLong(origin.x + width),
            RoundToLong(origin.y + tm.tmDescent) };
        dc.FillDeviceRect(gdi::Normalized(box), color, clip);
        return;
    }
    const DevicePoint u = gdi::BaselineDirection(font.Escapement());
    const DevicePoint d = gdi::DescentDirection(font.Escapement());
    auto at = [&](double s, double t) {
        return DevicePoint { origin.x + u.x * s + d.x * t, origin.y + u.y * s + d.y * t };
    };
    const DevicePoint corners[]
        = { at(0, -tm.tmAscent), at(width, -tm.tmAscent), at(width, tm.tmDescent), at(0, tm.tmDescent) };
    gdi::CoverageMask mask = gdi::RasterizePolygon(corners, clip);
    if (!mask.IsEmpty())
        dc.PaintCoverage(mask.box, mask.alpha.data(), mask.Stride(), color, clip);
}

} // namespace

BOOL WINAPI ExtTextOutA(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
try {
    if (c > INT_MAX || (c > 0 && !lpString))
        return FALSE;
    auto ctx = gdi::TextContext::For(hdc);
    if (!ctx)
        return FALSE;
    gdi::DeviceContext& dc = ctx->DC();
    // FIXME: recording DCs are recognised only; text output records nothing yet.
    if (dc.IsRecording())
        return TRUE;
    gdi::DCState& state = dc.State();
    const gdi::RealizedFont& font = ctx->Font();
    const TEXTMETRICA& tm = font.Metrics();
    const gdi::TextRun run = gdi::LayoutRun(*ctx, std::string_view(c ? lpString : "", c), lpDx);

    // Where the reference point lies on the text: left, centre or right of the advance; top,
    // baseline or bottom of the cell.
    const bool updateCP = (state.textAlign & TA_UPDATECP) != 0;
    const POINT reference = ctx->DC().Map().ToDevice(updateCP ? state.currentPos : POINT { x, y });
    double along = 0;
    if ((state.textAlign & TA_CENTER) == TA_CENTER)
        along = -run.width / 2.0;
    else if (state.textAlign & TA_RIGHT)
        along = -run.width;
    double across = tm.tmAscent;
    if ((state.textAlign & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (state.textAlign & TA_BOTTOM)
        across = -tm.tmDescent;
    const DevicePoint u = gdi::BaselineDirection(font.Escapement());
    const DevicePoint d = gdi::DescentDirection(font.Escapement());
    DevicePoint origin { reference.x + u.x * along + d.x * across, reference.y + u.y * along + d.y * across };
    if (font.Escapement() % 3600 == 0) // upright glyphs start on whole pixels, as hinted
        origin = { std::round(origin.x), std::round(origin.y) };

    std::optional<RECT> box;
    if (lprect)
        box = DeviceRectOf(dc.Map(), *lprect);
    const RECT* clip = (options & ETO_CLIPPED) && box ? &*box : nullptr;
    {
        gdi::DrawScope scope(dc);
        if ((options & ETO_OPAQUE) && box)
            dc.FillDeviceRect(*box, state.bkColor);
        if (!run.advances.empty()) {
            if (state.bkMode == OPAQUE)
                PaintCellBox(dc, font, origin, run.width, state.bkColor, clip);
            RECT limit = dc.DeviceClip().Bounds();
            if (clip)
                limit = gdi::Intersect(limit, *clip);
            gdi::GlyphRun glyphs { &font, run.text.chars, run.advances, origin, tm.tmUnderlined != 0,
                tm.tmStruckOut != 0 };
            gdi::CoverageMask mask = gdi::RasterizeRun(glyphs, &limit);
            if (!mask.IsEmpty())
                dc.PaintCoverage(mask.box, mask.alpha.data(), mask.Stride(), state.textColor, clip);
        }
    }

    // The current position moves past the text drawn from it (to its left end for TA_RIGHT).
    if (updateCP && (state.textAlign & TA_CENTER) != TA_CENTER) {
        const double step = (state.textAlign & TA_RIGHT) ? -run.width : run.width;
        POINT end { RoundToLong(reference.x + u.x * step), RoundToLong(reference.y + u.y * step) };
        state.currentPos = dc.Map().ToLogical(end);
    }
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
