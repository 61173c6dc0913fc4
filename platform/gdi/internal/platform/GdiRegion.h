// Regions as y-x bands: horizontal bands, each a sorted list of disjoint x spans. Shapes,
// clipping and painting all reduce to them, and the window manager keeps its update and
// visible regions in them.
#pragma once

#include <win32/GdiTypes.h>

#include <span>
#include <vector>

namespace gdi {

struct Span {
    LONG left;
    LONG right; // exclusive
    bool operator==(const Span&) const = default;
};

struct Band {
    LONG top;
    LONG bottom; // exclusive
    std::vector<Span> spans;
};

class PLATFORM_API Region {
public:
    Region() = default;
    explicit Region(RECT rc); // empty when the rectangle is empty

    bool IsEmpty() const { return m_bands.empty(); }
    RECT Bounds() const; // {0,0,0,0} when empty
    int Complexity() const; // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool Contains(LONG x, LONG y) const;
    bool Intersects(RECT rc) const;
    void Offset(LONG dx, LONG dy);
    std::vector<RECT> Rects() const;
    const std::vector<Band>& Bands() const { return m_bands; }
    bool operator==(const Region& other) const;

    // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (RGN_COPY is a plain copy of a).
    static Region Combine(const Region& a, const Region& b, int mode);
    Region Intersect(const Region& other) const { return Combine(*this, other, RGN_AND); }
    Region Intersect(RECT rc) const { return Combine(*this, Region(rc), RGN_AND); }
    Region Union(const Region& other) const { return Combine(*this, other, RGN_OR); }
    Region Subtract(const Region& other) const { return Combine(*this, other, RGN_DIFF); }

    // Builds a region row by row, top to bottom; equal neighbouring rows share a band.
    class Builder {
    public:
        // Spans may arrive unsorted and overlapping; rows must come in increasing y. The spans
        // are sorted and merged in place and copied only when the row starts a band of its own,
        // so a caller building row after row reuses one vector.
        void AddRow(LONG y, std::vector<Span>& spans);
        // A row of one span.
        void AddRow(LONG y, Span span);
        // The same spans on rows [top, bottom); bands must come in increasing y, apart.
        void AddBand(LONG top, LONG bottom, std::vector<Span> spans);
        Region Finish();

    private:
        // Whether row y continues the last band with the same spans, which then grows by it.
        bool ExtendLastBand(LONG y, std::span<const Span> spans);

        std::vector<Band> m_bands;
    };

private:
    std::vector<Band> m_bands;
};

// Sorts spans and merges the ones that overlap or touch.
void NormalizeSpans(std::vector<Span>& spans);

// The region behind a region handle, or null for any other handle. Writing through it changes
// what the handle holds.
PLATFORM_API Region* RegionFromHandle(HRGN hrgn);

} // namespace gdi
