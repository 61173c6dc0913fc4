// Text drawn as filled glyph polygons through the target DC, and measured as it is drawn.
#include "PolyText.h"

#include "GlyphSession.h"
#include "GlyphText.h"

#include <pravane/gdi/FontCharacters.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace glyph {
namespace {

constexpr COLORREF kNone = static_cast<COLORREF>(-1);
constexpr RECT kWholePlane { -32767, -32767, 32767, 32767 };

// The sum of the advances, signed as the mirroring makes them. The magnitude decides: a
// mirrored sum runs negative and is as valid as any other. The walk stops short of overflow.
LONG SumAdvances(const GlyphConverter& converter, const std::vector<UINT>& codes)
{
    int64_t sum = 0;
    for (UINT code : codes) {
        const int64_t next = sum + converter.Advance(code);
        if (next > INT_MAX || next < -INT_MAX)
            break;
        sum = next;
    }
    return static_cast<LONG>(sum);
}

// Whether the pen has left the clip box in the direction the text runs from x.
bool PastClip(LONG pen, LONG x, const RECT& clip)
{
    return (pen > clip.right && pen > x) || (pen < clip.left && pen < x);
}

LONG LargerMagnitude(LONG a, LONG b)
{
    return std::abs(a) >= std::abs(b) ? a : b;
}

// A rectangle from two edges in any order, widened by one on the right and bottom as Rectangle
// with a null pen leaves those edges out.
RECT Spanning(LONG x1, LONG y1, LONG x2, LONG y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1 };
}

struct Colours {
    COLORREF fill = 0;
    COLORREF back = kNone;
    UINT align = 0;
};

Colours ColoursFor(HDC dc, const DPolyTextOpt* options, bool metafile)
{
    Colours c;
    if (options) {
        c.fill = options->crFill;
        c.back = options->crBack;
        c.align = options->nAlign;
        if (c.align == static_cast<UINT>(-1))
            c.align = metafile ? 0 : GetTextAlign(dc);
    } else if (!metafile) {
        c.fill = GetTextColor(dc);
        c.back = GetBkMode(dc) != TRANSPARENT ? GetBkColor(dc) : kNone;
        c.align = GetTextAlign(dc);
    }
    return c;
}

RECT ClipBoxFor(HDC dc, bool metafile, const Extents& extents)
{
    RECT clip = kWholePlane;
    if (metafile)
        return clip;
    const int kind = GetClipBox(dc, &clip);
    if (kind != ERROR && kind != NULLREGION)
        return clip;
    if (std::abs(extents.window.cx) == 1) {
        POINT origin {};
        GetViewportOrgEx(dc, &origin);
        return { origin.x, origin.y, origin.x + GetDeviceCaps(dc, HORZRES),
            origin.y + GetDeviceCaps(dc, VERTRES) };
    }
    return kWholePlane;
}

bool DrawGlyph(HDC dc, const GlyphPolygons& g)
{
    if (g.contourPoints.size() == 1)
        return Polygon(dc, g.points.data(), g.contourPoints.front()) != FALSE;
    return PolyPolygon(dc, g.points.data(), g.contourPoints.data(), static_cast<int>(g.contourPoints.size()))
        != FALSE;
}

// A run of the text drawn in one DC: the walk, the background box and the text's lines.
class TextPainter {
public:
    TextPainter(HDC dc, const GlyphConverter& converter, const GlyphScale& scale, const RECT& clip)
        : m_dc(dc)
        , m_converter(converter)
        , m_scale(scale)
        , m_clip(clip)
    {
    }

    void Background(POINT at, const std::vector<UINT>& codes, COLORREF colour) const
    {
        LONG pen = at.x;
        for (UINT code : codes) {
            if (PastClip(pen, at.x, m_clip))
                break;
            pen += m_converter.Advance(code);
        }
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        gdi::ScopedSelect selected(m_dc, brush);
        const RECT box = Spanning(at.x, at.y, pen, at.y + m_scale.metrics.cellHeight);
        Rectangle(m_dc, box.left, box.top, box.right, box.bottom);
    }

    // Each glyph's polygons; the pen ends where the text does. False when a polygon failed.
    bool Glyphs(POINT at, const std::vector<UINT>& codes, POINT& pen) const
    {
        pen = at;
        for (UINT code : codes) {
            if (PastClip(pen.x, at.x, m_clip))
                break;
            const std::optional<GlyphPolygons> g = m_converter.Convert(code, pen);
            if (g && !g->contourPoints.empty() && !DrawGlyph(m_dc, *g))
                return false;
        }
        return true;
    }

    // Text under four screen pixels high on a display: a block per glyph, a dot per blank.
    void Blocks(POINT at, const std::vector<UINT>& codes, COLORREF fill, POINT& pen) const
    {
        pen = at;
        for (UINT code : codes) {
            if (PastClip(pen.x, at.x, m_clip))
                break;
            const POINT cell = pen;
            const std::optional<GlyphPolygons> g = m_converter.Convert(code, pen);
            if (!g) {
                SetPixel(m_dc, pen.x, pen.y, fill);
                pen.x += m_scale.unitsPerPixelX;
                continue;
            }
            const LONG top = cell.y + g->blackTop;
            Rectangle(m_dc, cell.x, top, cell.x + LargerMagnitude(g->blackWidth, m_scale.unitsPerPixelX),
                top + LargerMagnitude(g->blackHeight, m_scale.unitsPerPixelY));
        }
    }

    // The underline's or the strike-out's bar under the text from x to the pen's end: the black
    // box of the character that draws it, or the half of it in the middle.
    std::optional<RECT> Bar(UINT code, bool half, POINT at, LONG end) const
    {
        POINT pen = at;
        const std::optional<GlyphPolygons> g = m_converter.Convert(code, pen);
        if (!g)
            return std::nullopt;
        LONG top = at.y + g->blackTop, height = g->blackHeight;
        if (half) {
            top += height / 2;
            height /= 2;
        }
        if (std::abs(m_scale.screenHeight) > 4)
            height = LargerMagnitude(height, m_scale.unitsPerPixelY);
        return Spanning(at.x, top, end, top + height);
    }

private:
    HDC m_dc;
    const GlyphConverter& m_converter;
    const GlyphScale& m_scale;
    RECT m_clip;
};

// Where the text starts once its alignment is applied.
POINT Aligned(POINT at, UINT align, const GlyphConverter& converter, const std::vector<UINT>& codes,
    const GlyphScale& scale)
{
    if (!(align & (TA_CENTER | TA_BASELINE)))
        return at;
    const SIZE extent { SumAdvances(converter, codes), scale.metrics.cellHeight };
    if ((align & TA_CENTER) == TA_CENTER)
        at.x -= extent.cx / 2;
    else if (align & TA_RIGHT)
        at.x -= extent.cx;
    if ((align & TA_BASELINE) == TA_BASELINE)
        at.y -= extent.cy < 0 ? -scale.metrics.ascent : scale.metrics.ascent;
    else if (align & TA_BOTTOM)
        at.y -= extent.cy;
    return at;
}

} // namespace

bool DrawPolyText(HDC dc, POINT at, std::span<const BYTE> text, int length, const LOGFONTA& font,
    const DPolyTextOpt* options, int quality, const Placement& placement)
{
    const bool metafile = IsMetafileDC(dc);
    GlyphSession session(dc, font, placement.window, placement.viewport);
    if (!session.HasFont())
        return false;
    const std::vector<UINT> codes = CharacterCodes(text, length, gdi::CodePageOfFont(session.Screen()));
    GlyphScale& scale = session.Scale();
    const Colours colours = ColoursFor(dc, options, metafile);
    const RECT clip = ClipBoxFor(dc, metafile, session.InUse());
    const int tolerance = ToleranceFromQuality(quality, scale.pixelsPerMm);
    ApplyMirroring(scale, placement.mirrorX, placement.mirrorY);
    const GlyphConverter converter(
        session.Screen(), scale, session.Steps(dc, placement.window, placement.viewport, tolerance), false);

    const bool updateCP = (colours.align & TA_UPDATECP) && !metafile;
    POINT current {};
    if (updateCP) {
        GetCurrentPositionEx(dc, &current);
        at = current;
    }
    const POINT start = Aligned(at, colours.align, converter, codes, scale);
    const LONG cellEnd = start.y + scale.metrics.cellHeight;
    if (!scale.metrics.valid || std::max(start.y, cellEnd) < clip.top
        || std::min(start.y, cellEnd) > clip.bottom)
        return false;

    bool drawn = true;
    POINT pen = start;
    {
        gdi::ScopedSaveDC saved(dc);
        SetPolyFillMode(dc, ALTERNATE);
        gdi::ScopedSelect noPen(dc, GetStockObject(NULL_PEN));
        TextPainter painter(dc, converter, scale, clip);
        if (colours.back != kNone)
            painter.Background(start, codes, colours.back);

        gdi::GdiObject<HBRUSH> fillBrush(colours.fill != kNone ? CreateSolidBrush(colours.fill) : nullptr);
        gdi::ScopedSelect brush(dc, fillBrush ? fillBrush.Get() : GetStockObject(NULL_BRUSH));
        gdi::GdiObject<HPEN> outline(options && options->crPen != kNone
                ? CreatePen(PS_INSIDEFRAME, options->nPenWidth, options->crPen)
                : nullptr);
        gdi::ScopedSelect outlinePen(dc, outline.Get());

        if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY && std::abs(scale.screenHeight) < 4)
            painter.Blocks(start, codes, colours.fill, pen);
        else
            drawn = painter.Glyphs(start, codes, pen);

        if (font.lfUnderline) {
            if (const std::optional<RECT> bar = painter.Bar('_', false, start, pen.x))
                Rectangle(dc, bar->left, bar->top, bar->right, bar->bottom);
        }
        if (font.lfStrikeOut && fillBrush) {
            if (const std::optional<RECT> bar = painter.Bar('-', true, start, pen.x))
                FillRect(dc, &*bar, fillBrush.Get());
        }
    }

    // The current position moves to the text's end, or stays at x for right-aligned text; a
    // centred text leaves it where it was. Restoring the DC has put it back first.
    if (updateCP && (colours.align & TA_CENTER) != TA_CENTER)
        MoveToEx(dc, (colours.align & TA_RIGHT) ? at.x : pen.x, current.y, nullptr);
    return drawn;
}

std::optional<SIZE> MeasurePolyText(
    HDC dc, std::span<const BYTE> text, int length, const LOGFONTA& font, const Placement& placement)
{
    GlyphSession session(dc, font, placement.window, placement.viewport);
    if (!session.HasFont())
        return std::nullopt;
    const std::vector<UINT> codes = CharacterCodes(text, length, gdi::CodePageOfFont(session.Screen()));
    GlyphScale& scale = session.Scale();
    ApplyMirroring(scale, placement.mirrorX, placement.mirrorY);
    if (!scale.metrics.valid)
        return SIZE {};
    const GlyphConverter converter(session.Screen(), scale, {}, false);
    return SIZE { SumAdvances(converter, codes), scale.metrics.cellHeight };
}

std::optional<GlyphPolygons> CharacterPolygons(HDC dc, POINT at, std::span<const BYTE> text,
    const LOGFONTA& font, int quality, const Placement& placement, bool rawCurves)
{
    GlyphSession session(dc, font, placement.window, placement.viewport);
    if (!session.Ready())
        return std::nullopt;
    const std::vector<UINT> codes
        = CharacterCodes(text, static_cast<int>(text.size()), gdi::CodePageOfFont(session.Screen()));
    if (codes.empty() || IsSpace(codes.front()))
        return std::nullopt;
    const UINT code = codes.front();
    GlyphScale& scale = session.Scale();
    const int tolerance = ToleranceFromQuality(quality, scale.pixelsPerMm);
    ApplyMirroring(scale, placement.mirrorX, placement.mirrorY);
    const GlyphConverter converter(session.Screen(), scale,
        session.Steps(dc, placement.window, placement.viewport, tolerance), rawCurves);
    return converter.Convert(code, at);
}

} // namespace glyph
