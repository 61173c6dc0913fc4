// Painting into a surface through a clip region: inks (a solid colour or a pattern, with a ROP2)
// applied to the spans of a region or rectangle.
#pragma once

#include "Geometry.h"
#include "Rop.h"

#include <platform/GdiRegion.h>
#include <platform/GdiSurface.h>
#include <pravane/gdi/Rects.h>

#include <vector>

namespace gdi {

// Colour to black or white on a monochrome target: by brightness.
inline Pixel ToMonochrome(Pixel p)
{
    const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
}

// What a span is painted with. A pattern repeats from its origin (surface coordinates); a
// transparent pattern leaves the pixels where its mask is zero (hatches in TRANSPARENT mode).
class Ink {
public:
    static Ink Solid(Pixel color, int rop2);
    static Ink Pattern(std::vector<Pixel> pixels, LONG width, LONG height, POINT origin, int rop2,
        std::vector<uint8_t> opaqueMask = {});

    // Paints row[x0 .. x1) of surface row y.
    void Apply(Pixel* row, LONG y, LONG x0, LONG x1) const;
    // The pattern pixel at (x, y), or the solid colour.
    Pixel At(LONG x, LONG y) const;
    bool IsSolid() const { return m_pattern.empty(); }
    // One colour over whatever is there: painting is filling.
    bool Fills() const { return m_pattern.empty() && m_rop2 == R2_COPYPEN; }

private:
    Pixel m_color = 0;
    int m_rop2 = R2_COPYPEN;
    std::vector<Pixel> m_pattern;
    std::vector<uint8_t> m_opaque;
    LONG m_width = 0;
    LONG m_height = 0;
    POINT m_origin { 0, 0 };
};

// Paints the part of `shape` inside `clip` (both in surface coordinates).
void PaintRegion(Surface& surface, const Region& clip, const Region& shape, const Ink& ink);
void PaintRect(Surface& surface, const Region& clip, RECT rc, const Ink& ink);

// Paints device-coordinate rows straight onto a target through a rectangular clip (surface
// coordinates), for shapes that need no region of their own.
class SpanPainter final : public RowSink {
public:
    SpanPainter(Surface& target, const RECT& clip, POINT origin, const Ink& ink)
        : m_target(target)
        , m_clip(clip)
        , m_origin(origin)
        , m_ink(ink)
        , m_fills(ink.Fills())
        , m_color(ink.At(0, 0))
    {
    }
    void Row(LONG y, std::span<const Span> spans) override;
    void Dot(POINT p)
    {
        const POINT at { p.x + m_origin.x, p.y + m_origin.y };
        if (!Contains(m_clip, at))
            return;
        if (m_fills)
            m_target.Row(at.y)[at.x] = m_color;
        else
            m_ink.Apply(m_target.Row(at.y), at.y, at.x, at.x + 1);
    }

private:
    Surface& m_target;
    RECT m_clip;
    POINT m_origin;
    const Ink& m_ink;
    bool m_fills; // the ink's colour is written as it is
    Pixel m_color;
};

// Visits every span of a region row by row: fn(y, left, right).
template <class Fn>
void ForEachSpan(const Region& region, Fn&& fn)
{
    for (const Band& band : region.Bands()) {
        for (LONG y = band.top; y < band.bottom; ++y) {
            for (const Span& s : band.spans)
                fn(y, s.left, s.right);
        }
    }
}

} // namespace gdi
