// Raster text: alignment, the current position, opaque boxes, clipping and glyphs of ExtTextOut,
// and DrawText's mnemonic underline.
#include "RasterDevice.h"

#include "Painter.h"
#include "TextContext.h"
#include "TextRaster.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gdi {
namespace {

// Device coordinates far outside any surface are pinned, so that they stay valid LONGs.
LONG RoundToLong(double v)
{
    return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// Paints the background box of the text cells from the baseline origin. A turned box is
// rasterised only within `limit` (the DC's clip and the caller's), so that the work follows what
// can be seen, not the size of the font.
void PaintCellBox(const Painter& dc, const RealizedFont& font, DevicePoint origin, int width, COLORREF color,
    const RECT* clip, const RECT& limit)
{
    const TEXTMETRICA& tm = font.Metrics();
    if (font.Escapement() % 3600 == 0) {
        RECT box { RoundToLong(origin.x), RoundToLong(origin.y - tm.tmAscent), RoundToLong(origin.x + width),
            RoundToLong(origin.y + tm.tmDescent) };
        dc.FillDeviceRect(Normalized(box), color, clip);
        return;
    }
    const DevicePoint u = BaselineDirection(font.Escapement());
    const DevicePoint d = DescentDirection(font.Escapement());
    auto at = [&](double s, double t) {
        return DevicePoint { origin.x + u.x * s + d.x * t, origin.y + u.y * s + d.y * t };
    };
    const DevicePoint corners[]
        = { at(0, -tm.tmAscent), at(width, -tm.tmAscent), at(width, tm.tmDescent), at(0, tm.tmDescent) };
    CoverageMask mask = RasterizePolygon(corners, &limit);
    if (!mask.IsEmpty())
        dc.PaintCoverage(mask.box, mask.alpha.data(), mask.Stride(), color, clip);
}

} // namespace

bool RasterDevice::OutputText(
    DeviceContext& dc, POINT at, UINT options, const RECT* rect, const TextString& text, const INT* dx)
{
    auto ctx = TextContext::For(dc);
    if (!ctx)
        return false;
    DCState& state = dc.State();
    const RealizedFont& font = ctx->Font();
    const TEXTMETRICA& tm = font.Metrics();
    const TextRun run = LayoutRun(*ctx, text, dx);

    const bool updateCP = (state.textAlign & TA_UPDATECP) != 0;
    const POINT reference = dc.Map().ToDevice(updateCP ? state.currentPos : at);
    const DevicePoint origin = RunOrigin(font, run.width, state.textAlign, reference);

    std::optional<RECT> box;
    if (rect)
        box = dc.Map().ToDeviceRect(*rect);
    const RECT* clip = (options & ETO_CLIPPED) && box ? &*box : nullptr;
    {
        Painter painter(*this, dc);
        if ((options & ETO_OPAQUE) && box)
            painter.FillDeviceRect(*box, state.bkColor);
        if (!run.advances.empty()) {
            RECT limit = painter.DeviceClipBounds();
            if (clip)
                limit = Intersect(limit, *clip);
            // Upright cells clipped to an opaque box lie in what that box has just painted in
            // the same colour.
            const bool cellsPainted = clip && (options & ETO_OPAQUE) && font.Escapement() % 3600 == 0;
            if (state.bkMode == OPAQUE && !cellsPainted)
                PaintCellBox(painter, font, origin, run.width, state.bkColor, clip, limit);
            GlyphRun glyphs { &font, run.text.chars, run.advances, origin, tm.tmUnderlined != 0,
                tm.tmStruckOut != 0 };
            const CoveragePainter ink(painter, limit, state.textColor, clip);
            RasterizeRun(glyphs, &limit, [&](const RECT& box, const uint8_t* alpha, ptrdiff_t stride) {
                ink.Paint(box, alpha, stride);
            });
        }
    }

    // The current position moves past the text drawn from it (to its left end for TA_RIGHT).
    if (const auto end = PositionAfterRun(font, state.textAlign, reference, run.width); updateCP && end)
        state.currentPos = dc.Map().ToLogical(*end);
    return true;
}

void RasterDevice::MnemonicUnderline(
    DeviceContext& context, POINT from, POINT to, int ascent, const RECT* clip)
{
    auto ctx = TextContext::For(context);
    if (!ctx)
        return;
    // One device pixel high, just below the baseline.
    const POINT left = context.Map().ToDevice(from);
    const POINT right = context.Map().ToDevice(to);
    const LONG y = left.y + ctx->ToDeviceY(ascent) + 1;
    const RECT bar = Normalized({ left.x, y, right.x, y + 1 });
    std::optional<RECT> deviceClip;
    if (clip)
        deviceClip = context.Map().ToDeviceRect(*clip);
    Painter dc(*this, context);
    dc.FillDeviceRect(bar, dc.State().textColor, deviceClip ? &*deviceClip : nullptr);
}

} // namespace gdi
