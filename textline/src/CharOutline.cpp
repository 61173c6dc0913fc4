// Character outlines from the font's native quadratic outline, converted into outline units, and
// the line's measurement through them.
#include "CharOutline.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteReader.h>
#include <win32/CodePages.h>
#include <win32/Kernel.h>

#include <cmath>
#include <vector>

namespace textline {

namespace {

// Outline-unit scale of the font box.
constexpr double kUnits = 10000.0;

// The font box and the glyph's origin, for mapping native coordinates.
struct UnitMapping {
    RECT box;
    LONG originX;

    // Native coordinates are 16.16 fixed numbers read as 32-bit integers; the conversion divides
    // by 65535, not 65536, which makes every coordinate a hair larger than the font's.
    POINT Map(int32_t fixedX, int32_t fixedY) const
    {
        const double x = fixedX / 65535.0;
        const double y = fixedY / 65535.0;
        return { static_cast<LONG>(std::trunc((x - originX) * kUnits / (gdi::Width(box)))) + 50,
            static_cast<LONG>(std::trunc((y - box.top) * kUnits / (gdi::Height(box)))) };
    }
};

bool ReadFixedPoint(kernel::ByteReader& in, const UnitMapping& units, POINT& out)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!in.ReadS32LE(x) || !in.ReadS32LE(y))
        return false;
    out = units.Map(x, y);
    return true;
}

POINT Flagged(POINT pt)
{
    pt.x = static_cast<LONG>(static_cast<uint32_t>(pt.x) | kOffCurveBit);
    return pt;
}

// One native polygon (its header already read up to the start point) into the outline.
bool ConvertPolygon(kernel::ByteReader& polygon, const UnitMapping& units, OutlineData& outline)
{
    const size_t first = outline.points.size();
    POINT start {};
    if (!ReadFixedPoint(polygon, units, start))
        return false;
    outline.points.push_back(start);
    POINT last = start;
    while (!polygon.AtEnd()) {
        uint16_t type = 0;
        uint16_t count = 0;
        if (!polygon.ReadU16LE(type) || !polygon.ReadU16LE(count) || !polygon.FitsRecords(count, 8))
            return false;
        std::vector<POINT> b(count);
        for (POINT& pt : b)
            ReadFixedPoint(polygon, units, pt);
        if (type != TT_PRIM_QSPLINE || count < 2) {
            outline.points.insert(outline.points.end(), b.begin(), b.end());
            if (count)
                last = b.back();
            continue;
        }
        // Consecutive control points meet at their rounded midpoint.
        for (size_t pos = 0; pos + 1 < b.size(); ++pos) {
            const POINT end = pos + 2 == b.size()
                ? b.back()
                : POINT { static_cast<LONG>(std::trunc((b[pos].x + b[pos + 1].x) / 2.0 + 0.5)),
                      static_cast<LONG>(std::trunc((b[pos].y + b[pos + 1].y) / 2.0 + 0.5)) };
            outline.points.push_back(Flagged(last));
            outline.points.push_back(Flagged(b[pos]));
            outline.points.push_back(end);
            last = end;
        }
    }
    outline.points.push_back(start);
    outline.contourCounts.push_back(static_cast<int32_t>(outline.points.size() - first));
    return true;
}

} // namespace

std::optional<OutlineData> ConvertNativeOutline(
    std::span<const std::byte> native, const RECT& fontBox, LONG originX)
{
    if (fontBox.right == fontBox.left || fontBox.bottom == fontBox.top)
        return std::nullopt;
    const UnitMapping units { fontBox, originX };
    OutlineData outline;
    kernel::ByteReader in { native };
    while (!in.AtEnd()) {
        uint32_t cb = 0;
        uint32_t type = 0;
        kernel::ByteReader polygon;
        if (!in.ReadU32LE(cb) || cb < 16 || !in.ReadU32LE(type) || !in.ReadSubReader(cb - 8, polygon)
            || !ConvertPolygon(polygon, units, outline))
            return std::nullopt;
    }
    outline.firstPointOffset = outline.PlainOffset();
    return outline;
}

CharOutliner::CharOutliner(LOGFONTA& lf)
    : m_screen(nullptr)
{
    lf.lfHeight = -1000;
    lf.lfWidth = 0;
    if (!m_screen)
        return;
    m_font.Reset(CreateFontIndirectA(&lf));
    if (!m_font)
        return;
    m_select.emplace(m_screen.Get(), m_font);
    const UINT size = GetOutlineTextMetricsA(m_screen.Get(), 0, nullptr);
    if (size < sizeof(OUTLINETEXTMETRICA))
        return;
    std::vector<std::byte> metrics(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(metrics.data());
    if (!GetOutlineTextMetricsA(m_screen.Get(), size, otm))
        return;
    m_fontBox = otm->otmrcFontBox;
    m_ready = m_fontBox.right != m_fontBox.left && m_fontBox.bottom != m_fontBox.top;
}

std::optional<OutlineData> CharOutliner::Outline(UINT code) const
{
    if (!m_ready)
        return std::nullopt;
    const MAT2 identity { { 0, 1 }, { 0, 0 }, { 0, 0 }, { 0, 1 } };
    GLYPHMETRICS gm {};
    const DWORD size = GetGlyphOutlineA(m_screen.Get(), code, GGO_NATIVE, &gm, 0, nullptr, &identity);
    if (size == 0 || size == GDI_ERROR)
        return std::nullopt;
    std::vector<std::byte> native(size);
    if (GetGlyphOutlineA(m_screen.Get(), code, GGO_NATIVE, &gm, size, native.data(), &identity) == GDI_ERROR)
        return std::nullopt;

    std::optional<OutlineData> converted = ConvertNativeOutline(native, m_fontBox, gm.gmptGlyphOrigin.x);
    if (!converted)
        return std::nullopt;
    OutlineData& outline = *converted;
    const LONG boxHeight = gdi::Height(m_fontBox);
    outline.blackTop = MulDiv(10000, gm.gmptGlyphOrigin.y - m_fontBox.top, boxHeight);
    outline.blackHeight = MulDiv(10000, static_cast<int>(gm.gmBlackBoxY), m_fontBox.top - m_fontBox.bottom);
    outline.advance = MulDiv(10000, static_cast<int>(gm.gmBlackBoxX), gdi::Width(m_fontBox)) + 100;
    return outline;
}

HGLOBAL GetCharOutline(UINT code, LOGFONTA* lf)
{
    if (!lf)
        return nullptr;
    const CharOutliner outliner(*lf);
    const std::optional<OutlineData> outline = outliner.Outline(code);
    return outline ? StoreOutline(*outline) : nullptr;
}

// The character code at byte `at` of the text, and its length in bytes.
UINT CharCodeAt(const CString& text, int at, int& length)
{
    const auto lead = static_cast<BYTE>(text[at]);
    if (at + 1 < text.GetLength() && IsDBCSLeadByte(lead)) {
        length = 2;
        return lead * 256u + static_cast<BYTE>(text[at + 1]);
    }
    length = 1;
    return lead;
}

} // namespace textline
