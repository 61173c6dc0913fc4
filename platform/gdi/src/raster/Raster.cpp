// Inks and span painting: the inner loops every fill goes through.
#include "Raster.h"

#include <algorithm>
#include <cassert>

namespace gdi {

// Fills end in runs [x0, x1) of one surface row, painted by Ink::Apply or by a plain fill when the
// ink is a solid copy. Apply checks no bounds, so its callers clip first: PaintRegion and
// PaintRect in surface coordinates, SpanPainter::Row after shifting device rows by its origin.
// Patterns are anchored to surface coordinates, so neighbouring runs painted separately still line
// up.
Ink Ink::Solid(Pixel color, int rop2)
{
    Ink ink;
    ink.m_color = color & kRgbMask;
    ink.m_rop2 = rop2;
    return ink;
}

Ink Ink::Pattern(std::vector<Pixel> pixels, LONG width, LONG height, POINT origin, int rop2,
    std::vector<uint8_t> opaqueMask)
{
    Ink ink;
    // Keeps the modulo and row lookups below valid: an 8 by 8 pattern needs at least 64 pixels.
    // Anything less becomes solid black with the same ROP2.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return Solid(0, rop2);
    ink.m_pattern = std::move(pixels);
    ink.m_opaque = std::move(opaqueMask);
    ink.m_width = width;
    ink.m_height = height;
    ink.m_origin = origin;
    ink.m_rop2 = rop2;
    return ink;
}

// The opaque mask is not consulted, so a transparent hatch gives its background colour between the
// lines.
Pixel Ink::At(LONG x, LONG y) const
{
    if (m_pattern.empty())
        return m_color;
    LONG px = (x - m_origin.x) % m_width;
    LONG py = (y - m_origin.y) % m_height;
    // The remainder takes the sign of the dividend: 3 pixels left of the origin with width 8 gives
    // -3, which becomes column 5.
    if (px < 0)
        px += m_width;
    if (py < 0)
        py += m_height;
    return m_pattern[py * m_width + px];
}

void Ink::Apply(Pixel* row, LONG y, LONG x0, LONG x1) const
{
    if (m_rop2 == R2_NOP)
        return;
    if (m_pattern.empty()) {
        if (m_rop2 == R2_COPYPEN) {
            std::fill(row + x0, row + x1, m_color);
            return;
        }
        for (LONG x = x0; x < x1; ++x)
            row[x] = ApplyRop2(m_rop2, m_color, row[x]);
        return;
    }
    // The pattern row is fixed for the whole run, and the column needs one modulo at the start
    // before it wraps by counting.
    LONG py = (y - m_origin.y) % m_height;
    if (py < 0)
        py += m_height;
    const Pixel* patternRow = m_pattern.data() + py * m_width;
    const uint8_t* opaqueRow = m_opaque.empty() ? nullptr : m_opaque.data() + py * m_width;
    LONG px = (x0 - m_origin.x) % m_width;
    if (px < 0)
        px += m_width;
    for (LONG x = x0; x < x1; ++x) {
        if (!opaqueRow || opaqueRow[px])
            row[x] = ApplyRop2(m_rop2, patternRow[px], row[x]);
        // Advances for masked-out pixels too, or the pattern would slip against the surface.
        if (++px == m_width)
            px = 0;
    }
}

void SpanPainter::Row(LONG y, std::span<const Span> spans)
{
    const LONG row = y + m_origin.y;
    if (row < m_clip.top || row >= m_clip.bottom)
        return;
    for (const Span& s : spans) {
        // With an origin of 100 and a clip from 110 to 115, a span from 5 to 20 moves to 105 to
        // 120 and is cut to 110 to 115. Empty spans drop out at the test below.
        const LONG left = std::max(s.left + m_origin.x, m_clip.left);
        const LONG right = std::min(s.right + m_origin.x, m_clip.right);
        if (left >= right)
            continue;
        if (m_fills)
            std::fill(m_target.Row(row) + left, m_target.Row(row) + right, m_color);
        else
            m_ink.Apply(m_target.Row(row), row, left, right);
    }
}

// The clip must lie within the surface, since cutting the shape to it is what keeps the row writes
// in bounds; the assertion checks this in debug builds.
void PaintRegion(Surface& surface, const Region& clip, const Region& shape, const Ink& ink)
{
    const auto paint = [&](LONG y, LONG left, LONG right) {
        assert(y >= 0 && y < surface.Height() && left >= 0 && right <= surface.Width());
        ink.Apply(surface.Row(y), y, left, right);
    };
    if (clip.Complexity() != SIMPLEREGION) {
        // A clip of several rectangles is intersected as a region, so the resulting spans need no
        // further cutting.
        ForEachSpan(Region::Combine(shape, clip, RGN_AND), paint);
        return;
    }
    // A rectangular clip (the common case) cuts the spans directly.
    const RECT box = clip.Bounds();
    for (const Band& band : shape.Bands()) {
        for (LONG y = std::max(band.top, box.top); y < std::min(band.bottom, box.bottom); ++y) {
            for (const Span& s : band.spans) {
                const LONG left = std::max(s.left, box.left), right = std::min(s.right, box.right);
                if (left < right)
                    paint(y, left, right);
            }
        }
    }
}

void PaintRect(Surface& surface, const Region& clip, RECT rc, const Ink& ink)
{
    if (IsEmpty(rc))
        return;
    if (clip.Complexity() != SIMPLEREGION) {
        PaintRegion(surface, clip, Region(rc), ink);
        return;
    }
    // A rectangle in a rectangular clip: its rows straight, with no region built for it.
    const RECT part = Intersect(rc, clip.Bounds());
    for (LONG y = part.top; y < part.bottom; ++y) {
        assert(y >= 0 && y < surface.Height() && part.left >= 0 && part.right <= surface.Width());
        ink.Apply(surface.Row(y), y, part.left, part.right);
    }
}

} // namespace gdi
