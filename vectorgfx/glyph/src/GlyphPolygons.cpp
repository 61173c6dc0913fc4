// Native glyph outlines read from the screen font and turned into polygons: points mapped from
// the glyph box to the logical box at the pen, quadratic splines flattened.
#include "GlyphPolygons.h"

#include "GlyphText.h"

#include <pravane/kernel/ByteReader.h>

#include <algorithm>
#include <cstdlib>

namespace glyph {
namespace {

constexpr MAT2 kIdentity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
constexpr int64_t kOne = 0x10000; // 1.0 in 16.16

int64_t FromFixed(uint32_t raw)
{
    return static_cast<int32_t>(raw);
}

// n / d rounded to the nearest integer, halves away from zero; d > 0.
int64_t DivideRounded(int64_t n, int64_t d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// value × numerator / denominator, rounded as MulDiv rounds, without its 32-bit limit.
int64_t Scale(int64_t value, int64_t numerator, int64_t denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return DivideRounded(value * numerator, denominator);
}

// The nearest whole unit; an exact half rounds down.
LONG Rounded(int64_t fixed)
{
    return static_cast<LONG>((fixed + kOne / 2 - 1) >> 16);
}

LONG WholePart(int64_t fixed)
{
    return static_cast<LONG>(fixed / kOne);
}

LONG ControlMark(LONG value)
{
    return static_cast<LONG>(static_cast<uint32_t>(value) | 0x80000000u);
}

DWORD OutlineSize(HDC screen, UINT code, GLYPHMETRICS& gm)
{
    const DWORD size = GetGlyphOutlineA(screen, code, GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
    return size == GDI_ERROR ? 0 : size;
}

} // namespace

// Collects one glyph's points, contour by contour, from the current point on.
class GlyphConverter::Emitter {
public:
    Emitter(const GlyphConverter& converter, GlyphPolygons& out)
        : m_converter(converter)
        , m_out(out)
    {
    }

    void StartContour(FixedPoint start)
    {
        m_first = m_out.points.size();
        m_current = start;
        Push(start);
    }
    void EndContour(FixedPoint start)
    {
        Push(start);
        m_out.contourPoints.push_back(static_cast<int>(m_out.points.size() - m_first));
    }
    void Line(FixedPoint to)
    {
        Push(to);
        m_current = to;
    }
    void Quadratic(FixedPoint control, FixedPoint to)
    {
        const FixedPoint from = m_current;
        m_current = to;
        if (m_converter.m_rawCurves) {
            m_out.points.push_back({ WholePart(from.x), WholePart(from.y) });
            m_out.points.push_back({ ControlMark(WholePart(from.x)), ControlMark(WholePart(from.y)) });
            m_out.points.push_back({ ControlMark(WholePart(control.x)), ControlMark(WholePart(control.y)) });
            m_out.points.push_back({ WholePart(to.x), WholePart(to.y) });
            return;
        }
        // s steps give s + 1 points at t = k / (s + 1), the last the end point itself; the
        // Bernstein sums are exact in 64 bits and divided once.
        const int64_t n = m_converter.Steps(from, to) + 1;
        const int64_t denominator = n * n * kOne;
        for (int64_t k = 1; k <= n; ++k) {
            const int64_t a = (n - k) * (n - k), b = 2 * k * (n - k), c = k * k;
            m_out.points.push_back(
                { static_cast<LONG>(DivideRounded(a * from.x + b * control.x + c * to.x, denominator)),
                    static_cast<LONG>(DivideRounded(a * from.y + b * control.y + c * to.y, denominator)) });
        }
    }

private:
    void Push(FixedPoint p) { m_out.points.push_back({ Rounded(p.x), Rounded(p.y) }); }

    const GlyphConverter& m_converter;
    GlyphPolygons& m_out;
    FixedPoint m_current;
    size_t m_first = 0;
};

GlyphConverter::GlyphConverter(HDC screen, const GlyphScale& scale, const StepRule& steps, bool rawCurves)
    : m_screen(screen)
    , m_scale(scale)
    , m_steps(steps)
    , m_rawCurves(rawCurves)
{
}

GlyphConverter::FixedPoint GlyphConverter::Map(uint32_t fixedX, uint32_t fixedY, POINT pen) const
{
    const FontMetrics& m = m_scale.metrics;
    const int64_t gx = FromFixed(fixedX), gy = FromFixed(fixedY);
    return { pen.x * kOne + Scale(gx, m.logicalBox.cx, m.glyphBox.cx),
        pen.y * kOne + Scale(m.tmAscent * kOne - gy, m.logicalBox.cy, m.glyphBox.cy) };
}

int GlyphConverter::Steps(FixedPoint from, FixedPoint to) const
{
    POINT ends[2] = { { WholePart(from.x), WholePart(from.y) }, { WholePart(to.x), WholePart(to.y) } };
    const int quality = std::max(m_steps.quality, 1);
    int64_t d;
    if (m_steps.coarse) {
        d = std::max(std::abs(ends[1].x - ends[0].x), std::abs(ends[1].y - ends[0].y));
        d = DivideRounded(d, quality);
        d = std::abs(Scale(Scale(d, m_scale.metrics.glyphBox.cy, m_scale.metrics.logicalBox.cy), 400, 1000));
    } else {
        if (m_steps.mappingDC) {
            LPtoDP(m_steps.mappingDC, ends, 2);
        } else if (m_steps.scaleBy) {
            const Extents& e = *m_steps.scaleBy;
            for (POINT& p : ends)
                p = { static_cast<LONG>(Scale(p.x, e.viewport.cx, e.window.cx)),
                    static_cast<LONG>(Scale(p.y, e.viewport.cy, e.window.cy)) };
        }
        d = std::max(std::abs(static_cast<int64_t>(ends[1].x) - ends[0].x),
            std::abs(static_cast<int64_t>(ends[1].y) - ends[0].y));
        d = DivideRounded(d, quality);
    }
    return static_cast<int>(std::clamp<int64_t>(d, 2, 40));
}

GlyphPolygons GlyphConverter::Header(const GLYPHMETRICS& gm, POINT pen) const
{
    const FontMetrics& m = m_scale.metrics;
    const int blackX = std::max<int>(static_cast<int>(gm.gmBlackBoxX), 1);
    const int blackY = std::max<int>(static_cast<int>(gm.gmBlackBoxY), 1);
    GlyphPolygons g;
    g.cell = pen;
    g.cellSize = m.logicalBox;
    g.blackTop = MulDiv(m.tmAscent - gm.gmptGlyphOrigin.y, m.logicalBox.cy, m.glyphBox.cy);
    g.blackHeight = MulDiv(blackY, m.logicalBox.cy, m.glyphBox.cy);
    g.blackWidth = MulDiv(blackX, m.logicalBox.cx, m.glyphBox.cx);
    g.originX = MulDiv(g.blackWidth, gm.gmptGlyphOrigin.x, blackX);
    g.advance = MulDiv(g.blackWidth, gm.gmCellIncX, blackX);
    return g;
}

int GlyphConverter::Advance(UINT code) const
{
    if (IsSpace(code))
        return m_scale.metrics.spaceAdvance;
    GLYPHMETRICS gm {};
    return OutlineSize(m_screen, code, gm) ? Header(gm, {}).advance : 0;
}

std::optional<GlyphPolygons> GlyphConverter::Convert(UINT code, POINT& pen) const
{
    if (IsSpace(code)) {
        pen.x += m_scale.metrics.spaceAdvance;
        return std::nullopt;
    }
    GLYPHMETRICS gm {};
    const DWORD size = OutlineSize(m_screen, code, gm);
    if (size == 0)
        return std::nullopt;
    std::vector<uint8_t> records(size);
    if (GetGlyphOutlineA(m_screen, code, GGO_NATIVE, &gm, size, records.data(), &kIdentity) == GDI_ERROR)
        return std::nullopt;

    GlyphPolygons g = Header(gm, pen);
    pen.x += g.advance;
    const POINT cell = g.cell;
    Emitter emit(*this, g);
    kernel::ByteReader in { std::span<const uint8_t>(records) };
    while (in.Remaining() > 0) {
        uint32_t cb, type, startX, startY;
        kernel::ByteReader contour;
        if (!in.ReadU32LE(cb) || cb < 16 || !in.ReadU32LE(type) || !in.ReadU32LE(startX)
            || !in.ReadU32LE(startY) || !in.ReadSubReader(cb - 16, contour))
            return std::nullopt;
        if (static_cast<int>(g.contourPoints.size()) + 1 >= kMaxContours)
            return std::nullopt;
        const FixedPoint start = Map(startX, startY, cell);
        emit.StartContour(start);
        while (contour.Remaining() > 0) {
            uint16_t curveType, count;
            if (!contour.ReadU16LE(curveType) || !contour.ReadU16LE(count) || !contour.FitsRecords(count, 8))
                return std::nullopt;
            std::vector<FixedPoint> points(count);
            for (FixedPoint& p : points) {
                uint32_t x = 0, y = 0;
                contour.ReadU32LE(x);
                contour.ReadU32LE(y);
                p = Map(x, y, cell);
            }
            if (curveType != TT_PRIM_QSPLINE || count < 2) {
                for (const FixedPoint& p : points)
                    emit.Line(p);
                continue;
            }
            // Controls between two controls imply an on-curve point halfway between them.
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const FixedPoint& q = points[i];
                const FixedPoint& next = points[i + 1];
                const FixedPoint end = i + 2 == points.size()
                    ? next
                    : FixedPoint { q.x + (next.x - q.x) / 2, q.y + (next.y - q.y) / 2 };
                emit.Quadratic(q, end);
            }
        }
        emit.EndContour(start);
    }
    return g;
}

} // namespace glyph
