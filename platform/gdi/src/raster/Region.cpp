// Region arithmetic on y-x bands: combining by sweeping band edges, then span edges.
#include <platform/GdiRegion.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace gdi {
namespace {

const std::vector<Span> kNoSpans;

// The spans of the band that covers [y, …), or none.
const std::vector<Span>& SpansAt(const std::vector<Band>& bands, LONG y)
{
    auto it
        = std::upper_bound(bands.begin(), bands.end(), y, [](LONG v, const Band& b) { return v < b.bottom; });
    return it != bands.end() && it->top <= y ? it->spans : kNoSpans;
}

bool Inside(int mode, bool inA, bool inB)
{
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return inA;
    }
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode)
{
    std::vector<LONG> edges;
    edges.reserve((a.size() + b.size()) * 2);
    for (const Span& s : a) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    for (const Span& s : b) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG x = edges[i];
        while (ia < a.size() && a[ia].right <= x)
            ++ia;
        while (ib < b.size() && b[ib].right <= x)
            ++ib;
        const bool inA = ia < a.size() && a[ia].left <= x;
        const bool inB = ib < b.size() && b[ib].left <= x;
        if (!Inside(mode, inA, inB))
            continue;
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({ x, edges[i + 1] });
    }
    return out;
}

void AppendBand(std::vector<Band>& bands, LONG top, LONG bottom, std::vector<Span> spans)
{
    if (spans.empty() || top >= bottom)
        return;
    if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back({ top, bottom, std::move(spans) });
}

} // namespace

void NormalizeSpans(std::vector<Span>& spans)
{
    std::erase_if(spans, [](const Span& s) { return s.left >= s.right; });
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    size_t out = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (out > 0 && spans[i].left <= spans[out - 1].right)
            spans[out - 1].right = std::max(spans[out - 1].right, spans[i].right);
        else
            spans[out++] = spans[i];
    }
    spans.resize(out);
}

Region::Region(RECT rc)
{
    if (rc.left < rc.right && rc.top < rc.bottom)
        m_bands.push_back({ rc.top, rc.bottom, { { rc.left, rc.right } } });
}

RECT Region::Bounds() const
{
    if (m_bands.empty())
        return { 0, 0, 0, 0 };
    RECT rc { m_bands.front().spans.front().left, m_bands.front().top, m_bands.front().spans.back().right,
        m_bands.back().bottom };
    for (const Band& band : m_bands) {
        rc.left = std::min(rc.left, band.spans.front().left);
        rc.right = std::max(rc.right, band.spans.back().right);
    }
    return rc;
}

int Region::Complexity() const
{
    if (m_bands.empty())
        return NULLREGION;
    return m_bands.size() == 1 && m_bands[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(LONG x, LONG y) const
{
    for (const Span& s : SpansAt(m_bands, y)) {
        if (x >= s.left && x < s.right)
            return true;
    }
    return false;
}

bool Region::Intersects(RECT rc) const
{
    return !Intersect(rc).IsEmpty();
}

void Region::Offset(LONG dx, LONG dy)
{
    for (Band& band : m_bands) {
        band.top += dy;
        band.bottom += dy;
        for (Span& s : band.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

std::vector<RECT> Region::Rects() const
{
    std::vector<RECT> rects;
    for (const Band& band : m_bands) {
        for (const Span& s : band.spans)
            rects.push_back({ s.left, band.top, s.right, band.bottom });
    }
    return rects;
}

bool Region::operator==(const Region& other) const
{
    if (m_bands.size() != other.m_bands.size())
        return false;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const Band& a = m_bands[i];
        const Band& b = other.m_bands[i];
        if (a.top != b.top || a.bottom != b.bottom || a.spans != b.spans)
            return false;
    }
    return true;
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY)
        return a;
    // Empty operands decide the result without a sweep.
    if (b.IsEmpty())
        return mode == RGN_AND ? Region() : a;
    if (a.IsEmpty())
        return mode == RGN_AND || mode == RGN_DIFF ? Region() : b;
    // Two rectangles meet in a rectangle: the common case of a clip cut by a drawing's box.
    if (mode == RGN_AND && a.Complexity() == SIMPLEREGION && b.Complexity() == SIMPLEREGION)
        return Region(gdi::Intersect(a.Bounds(), b.Bounds()));
    std::vector<LONG> edges;
    for (const Region* r : { &a, &b }) {
        for (const Band& band : r->m_bands) {
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Region out;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::vector<Span>& sa = SpansAt(a.m_bands, edges[i]);
        const std::vector<Span>& sb = SpansAt(b.m_bands, edges[i]);
        if (sa.empty() && sb.empty())
            continue;
        AppendBand(out.m_bands, edges[i], edges[i + 1], CombineSpans(sa, sb, mode));
    }
    return out;
}

bool Region::Builder::ExtendLastBand(LONG y, std::span<const Span> spans)
{
    if (m_bands.empty() || m_bands.back().bottom != y
        || !std::equal(spans.begin(), spans.end(), m_bands.back().spans.begin(), m_bands.back().spans.end()))
        return false;
    ++m_bands.back().bottom;
    return true;
}

void Region::Builder::AddRow(LONG y, std::vector<Span>& spans)
{
    NormalizeSpans(spans);
    if (!spans.empty() && !ExtendLastBand(y, spans))
        m_bands.push_back({ y, y + 1, spans });
}

void Region::Builder::AddRow(LONG y, Span span)
{
    if (span.left < span.right && !ExtendLastBand(y, { &span, 1 }))
        m_bands.push_back({ y, y + 1, { span } });
}

void Region::Builder::AddBand(LONG top, LONG bottom, std::vector<Span> spans)
{
    NormalizeSpans(spans);
    AppendBand(m_bands, top, bottom, std::move(spans));
}

Region Region::Builder::Finish()
{
    Region r;
    r.m_bands = std::move(m_bands);
    m_bands.clear();
    return r;
}

} // namespace gdi
