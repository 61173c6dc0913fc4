// Pen outlines as regions: Bresenham lines with dash styles, wide lines as bands and disks.
#include "Stroke.h"

#include "Geometry.h"
#include "Painter.h"
#include "Pen.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace gdi {
namespace {

// Dash patterns of cosmetic pens in pixels: on, off, on, off …
std::span<const int> StandardDashes(UINT style)
{
    static constexpr int kDash[] = { 18, 6 };
    static constexpr int kDot[] = { 3, 3 };
    static constexpr int kDashDot[] = { 9, 6, 3, 6 };
    static constexpr int kDashDotDot[] = { 9, 3, 3, 3, 3, 3 };
    static constexpr int kAlternate[] = { 1, 1 };
    switch (style) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    case PS_ALTERNATE:
        return kAlternate;
    default:
        return {};
    }
}

// The dashes of a line one pixel wide in whole pixels, each at least one; empty for a solid pen.
std::vector<int> ThinDashes(const Pen& pen, LONG width)
{
    if (pen.UserStyle().empty()) {
        const std::span<const int> standard = StandardDashes(pen.LineStyle());
        return { standard.begin(), standard.end() };
    }
    // Each is a pixel at least, but for a dash too short to cover one, which is left out.
    const double shortest = ShortestDash(pen);
    std::vector<int> out;
    for (double length : UserDashes(pen, width))
        out.push_back(length < shortest && out.size() % 2 == 0
                ? 0
                : std::max(1, static_cast<int>(std::lround(length))));
    return out;
}

bool IsDashed(const Pen& pen)
{
    return !pen.UserStyle().empty() || !StandardDashes(pen.LineStyle()).empty();
}

// The band of a wide segment: the quad half the width either side; pixel centres sit at +0.5.
// False for a segment of no length, which has none.
bool WideQuad(PointF a, PointF b, LONG width, PointF (&quad)[4])
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return false;
    const double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    quad[0] = { a.x + 0.5 + nx, a.y + 0.5 + ny };
    quad[1] = { b.x + 0.5 + nx, b.y + 0.5 + ny };
    quad[2] = { b.x + 0.5 - nx, b.y + 0.5 - ny };
    quad[3] = { a.x + 0.5 - nx, a.y + 0.5 - ny };
    return true;
}

bool WideQuad(POINT a, POINT b, LONG width, PointF (&quad)[4])
{
    return WideQuad(PointF { double(a.x), double(a.y) }, PointF { double(b.x), double(b.y) }, width, quad);
}

Region WideSegment(POINT a, POINT b, LONG width, const RECT& window)
{
    PointF quad[4];
    return WideQuad(a, b, width, quad) ? PolygonRegionF(quad, window) : Region();
}

// The box of the round end or join a wide pen puts at a point.
RECT DiskBox(POINT centre, LONG width)
{
    const LONG lo = width / 2;
    return { centre.x - lo, centre.y - lo, centre.x - lo + width, centre.y - lo + width };
}

Region Disk(POINT centre, LONG width, const RECT& window)
{
    return EllipseRegion(DiskBox(centre, width), window);
}

// The union of many small regions at once, row by row: a wide polyline is a band per segment
// and a disk per point, and folding them in one at a time would sweep the growing outline
// again for every piece.
Region UnionOf(const std::vector<Region>& parts)
{
    LONG top = 0;
    LONG bottom = 0;
    bool any = false;
    for (const Region& part : parts) {
        if (part.IsEmpty())
            continue;
        top = any ? std::min(top, part.Bands().front().top) : part.Bands().front().top;
        bottom = any ? std::max(bottom, part.Bands().back().bottom) : part.Bands().back().bottom;
        any = true;
    }
    if (!any)
        return Region();
    std::vector<std::vector<Span>> rows(static_cast<size_t>(int64_t(bottom) - top));
    for (const Region& part : parts)
        for (const Band& band : part.Bands())
            for (LONG y = band.top; y < band.bottom; ++y) {
                std::vector<Span>& row = rows[static_cast<size_t>(int64_t(y) - top)];
                row.insert(row.end(), band.spans.begin(), band.spans.end());
            }
    Region::Builder builder;
    for (size_t i = 0; i < rows.size(); ++i)
        builder.AddRow(top + static_cast<LONG>(i), rows[i]);
    return builder.Finish();
}

// The part of the segment a to b within `window` (Liang–Barsky), as fractions of its length;
// none when it misses.
std::optional<std::pair<double, double>> SegmentWithin(PointF a, PointF b, const RECT& window)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x - window.left, window.right - a.x, a.y - window.top, window.bottom - a.y };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::pair(t0, t1);
}

// Cuts a segment to the pixels of a window. Returns false when nothing is left; `skipped` is the
// number of Bresenham steps cut from its start, which keeps dash patterns in phase.
bool ClipSegment(POINT& a, POINT& b, const RECT& window, LONG& skipped)
{
    skipped = 0;
    if (Contains(window, a) && Contains(window, b))
        return true;
    // The last column and row the window holds are right - 1 and bottom - 1.
    const RECT pixels { window.left, window.top, window.right - 1, window.bottom - 1 };
    const auto within
        = SegmentWithin(PointF { double(a.x), double(a.y) }, PointF { double(b.x), double(b.y) }, pixels);
    if (!within)
        return false;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const auto [t0, t1] = *within;
    const POINT start { LONG(std::lround(a.x + t0 * dx)), LONG(std::lround(a.y + t0 * dy)) };
    const POINT end { LONG(std::lround(a.x + t1 * dx)), LONG(std::lround(a.y + t1 * dy)) };
    skipped = static_cast<LONG>(std::max(std::fabs(double(start.x) - a.x), std::fabs(double(start.y) - a.y)));
    a = start;
    b = end;
    return true;
}

// The way the path goes where a run of dashes starts and where it ends, as unit vectors: a dash
// of no length has a direction for its square caps all the same.
struct RunEnds {
    PointF start;
    PointF end;
};

// The unit vector from a to b; none for points that are one.
std::optional<PointF> Direction(PointF a, PointF b)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0)
        return std::nullopt;
    return PointF { (b.x - a.x) / length, (b.y - a.y) / length };
}

PointF ToPointF(POINT p)
{
    return { double(p.x), double(p.y) };
}

// The ends of a whole path drawn as one run.
RunEnds PathEnds(const std::vector<POINT>& path)
{
    RunEnds ends { { 1, 0 }, { 1, 0 } };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (const auto way = Direction(ToPointF(path[i]), ToPointF(path[i + 1]))) {
            ends.start = *way;
            break;
        }
    }
    for (size_t i = path.size(); i > 1; --i) {
        if (const auto way = Direction(ToPointF(path[i - 2]), ToPointF(path[i - 1]))) {
            ends.end = *way;
            break;
        }
    }
    return ends;
}

std::optional<std::vector<std::vector<POINT>>> DashRunsWithEnds(std::span<const POINT> path,
    std::span<const double> dashes, const RECT& window, double phase, double shortest,
    std::vector<RunEnds>* ends);

// The quads of a dash's square caps: half the width past its first point and past its last.
void SquareCaps(
    const std::vector<POINT>& run, const RunEnds& ends, LONG width, PointF (&before)[4], PointF (&after)[4])
{
    const double half = width / 2.0;
    const PointF first = ToPointF(run.front()), last = ToPointF(run.back());
    WideQuad(PointF { first.x - ends.start.x * half, first.y - ends.start.y * half }, first, width, before);
    WideQuad(last, PointF { last.x + ends.end.x * half, last.y + ends.end.y * half }, width, after);
}

// The pieces of a wide user-styled line: a band for each piece of each dash and a square cap
// (`quad`), and a round join where a dash turns a corner or a round cap (`disk`). The pen's end
// cap goes on each dash; a cosmetic pen's dashes end flat. Dashes too many to draw draw as one
// solid line.
template <class PaintQuad, class PaintDisk>
void ForEachWideDashPiece(const std::vector<POINT>& path, const Pen& pen, LONG width,
    std::span<const double> dashes, const RECT& window, PaintQuad&& quad, PaintDisk&& disk)
{
    const UINT cap = EndCap(pen);
    const RECT near { window.left - width, window.top - width, window.right + width, window.bottom + width };
    std::vector<RunEnds> ends;
    std::vector<std::vector<POINT>> runs;
    if (auto dashed = DashRunsWithEnds(path, dashes, near, 0, ShortestDash(pen), &ends))
        runs = std::move(*dashed);
    else {
        runs.assign(1, path);
        ends.assign(1, PathEnds(path));
    }
    PointF band[4], before[4], after[4];
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::vector<POINT>& run = runs[r];
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            if (WideQuad(run[i], run[i + 1], width, band))
                quad(band);
            if (i > 0)
                disk(run[i]);
        }
        if (cap == PS_ENDCAP_ROUND) {
            disk(run.front());
            // A dash of no length, a dot, has one disk.
            if (run.back().x != run.front().x || run.back().y != run.front().y)
                disk(run.back());
        } else if (cap == PS_ENDCAP_SQUARE) {
            SquareCaps(run, ends[r], width, before, after);
            quad(before);
            quad(after);
        }
    }
}

Region WideDashes(const std::vector<POINT>& path, const Pen& pen, LONG width, std::span<const double> dashes,
    const RECT& window)
{
    std::vector<Region> parts;
    ForEachWideDashPiece(
        path, pen, width, dashes, window,
        [&](const PointF(&quad)[4]) { parts.push_back(PolygonRegionF(quad, window)); },
        [&](POINT p) { parts.push_back(Disk(p, width, window)); });
    return UnionOf(parts);
}

// Segments are cut to the window with a margin, so that cut ends stay out of sight.
RECT StrokeMargin(const RECT& window)
{
    return { window.left - 2, window.top - 2, window.right + 2, window.bottom + 2 };
}

// The pixels of the segment a to b within `margin`, without its end point unless the margin cut
// it (the next segment starts there). False when nothing is left; `skipped` as for ClipSegment.
bool SegmentPixels(POINT a, POINT b, const RECT& margin, std::vector<POINT>& out, LONG& skipped)
{
    const POINT end = b;
    out.clear();
    if (!ClipSegment(a, b, margin, skipped))
        return false;
    LinePixels(a, b, out);
    if (b.x == end.x && b.y == end.y)
        out.pop_back();
    return true;
}

// The points a pen follows: a closed polyline returns to its start.
std::vector<POINT> PenPath(std::span<const POINT> points, bool closed)
{
    std::vector<POINT> path(points.begin(), points.end());
    if (closed && path.size() > 1)
        path.push_back(path.front());
    return path;
}

std::optional<std::vector<std::vector<POINT>>> DashRunsWithEnds(std::span<const POINT> path,
    std::span<const double> dashes, const RECT& window, double phase, double shortest,
    std::vector<RunEnds>* ends)
{
    double period = 0;
    for (double length : dashes)
        period += length;
    std::vector<std::vector<POINT>> runs;
    if (dashes.empty() || period <= 0)
        return runs;
    // A dash shorter than this is drawn this long, which bounds the pieces in a window.
    constexpr double kShortest = 0.25;
    constexpr size_t kMostPieces = 1 << 16;
    size_t pieces = 0;
    size_t dash = 0;
    double left = dashes[0];
    bool inRun = false; // the last run goes on at the next segment's start
    const auto advance = [&](double distance) {
        distance = std::fmod(distance, period);
        while (distance > 0) {
            const double step = std::min(distance, left);
            distance -= step;
            left -= step;
            if (left <= 0) {
                dash = (dash + 1) % dashes.size();
                left = dashes[dash];
                inRun = false;
            }
        }
    };
    advance(phase);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PointF a { double(path[i].x), double(path[i].y) };
        const PointF b { double(path[i + 1].x), double(path[i + 1].y) };
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0)
            continue;
        const PointF way { (b.x - a.x) / length, (b.y - a.y) / length };
        const auto point = [&](double s) {
            return POINT { LONG(std::lround(a.x + (b.x - a.x) * s / length)),
                LONG(std::lround(a.y + (b.y - a.y) * s / length)) };
        };
        const auto within = SegmentWithin(a, b, window);
        if (!within) {
            inRun = false;
            advance(length);
            continue;
        }
        if (within->first > 0)
            inRun = false;
        double at = within->first * length;
        advance(at);
        const double end = within->second * length;
        while (at < end) {
            if (dash % 2 == 0 && dashes[dash] < shortest) {
                // Passed over along its length, so that the pattern keeps its phase.
                inRun = false;
                if (left <= 0) {
                    dash = (dash + 1) % dashes.size();
                    left = dashes[dash];
                    continue;
                }
                const double step = std::min(end - at, left);
                at += step;
                advance(step);
                continue;
            }
            const double step = std::min(end - at, std::max(left, kShortest));
            if (dash % 2 == 0) {
                if (++pieces > kMostPieces)
                    return std::nullopt;
                if (!inRun) {
                    runs.push_back({ point(at) });
                    if (ends)
                        ends->push_back({ way, way });
                }
                runs.back().push_back(point(at + step));
                if (ends)
                    ends->back().end = way;
                inRun = true;
            }
            at += step;
            advance(step);
        }
        if (end < length)
            inRun = false;
        advance(length - end);
    }
    return runs;
}

} // namespace

std::vector<double> UserDashes(const Pen& pen, LONG width)
{
    const double scale = pen.IsGeometric() && pen.Width() > 0 ? double(width) / pen.Width() : 1.0;
    std::vector<double> out;
    out.reserve(pen.UserStyle().size());
    for (DWORD length : pen.UserStyle())
        out.push_back(std::min(length * scale, double(1 << 24)));
    // The style alternates dash and gap across its end: one of odd length is read twice, the
    // second time with dash and gap swapped.
    if (const size_t count = out.size(); count % 2 == 1) {
        out.reserve(2 * count);
        for (size_t i = 0; i < count; ++i)
            out.push_back(out[i]);
    }
    return out;
}

UINT EndCap(const Pen& pen)
{
    return pen.IsGeometric() ? pen.FullStyle() & PS_ENDCAP_MASK : PS_ENDCAP_FLAT;
}

double ShortestDash(const Pen& pen)
{
    return pen.IsGeometric() && EndCap(pen) == PS_ENDCAP_FLAT ? 0.5 : 0;
}

std::optional<std::vector<std::vector<POINT>>> DashRuns(std::span<const POINT> path,
    std::span<const double> dashes, const RECT& window, double phase, double shortest)
{
    return DashRunsWithEnds(path, dashes, window, phase, shortest, nullptr);
}

LONG PenDeviceWidth(const Mapping& map, const Pen& pen)
{
    return std::max<LONG>(1, map.LengthToDeviceX(pen.Width()));
}

LONG PenDeviceWidth(const Painter& dc, const Pen& pen)
{
    return PenDeviceWidth(dc.Map(), pen);
}

void LinePixels(POINT a, POINT b, std::vector<POINT>& out)
{
    const LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    POINT p = a;
    for (;;) {
        out.push_back(p);
        if (p.x == b.x && p.y == b.y)
            break;
        const LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

Region PixelRegion(std::vector<POINT> pixels)
{
    if (pixels.empty())
        return Region();
    // Lines and flood fills give connected pixels, so their rows are few: the pixels are put in
    // row order by counting each row's share, which costs far less than sorting them all.
    const auto [low, high]
        = std::minmax_element(pixels.begin(), pixels.end(), [](POINT a, POINT b) { return a.y < b.y; });
    const LONG top = low->y;
    const uint64_t rows = uint64_t(int64_t(high->y) - top) + 1;
    if (rows > pixels.size()) {
        std::sort(pixels.begin(), pixels.end(),
            [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    } else {
        std::vector<size_t> next(rows + 1, 0);
        for (const POINT& p : pixels)
            ++next[p.y - top + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        std::vector<POINT> ordered(pixels.size());
        for (const POINT& p : pixels)
            ordered[next[p.y - top]++] = p;
        pixels = std::move(ordered);
    }
    Region::Builder builder;
    std::vector<LONG> xs;
    std::vector<Span> spans;
    for (size_t i = 0; i < pixels.size();) {
        const LONG y = pixels[i].y;
        xs.clear();
        for (; i < pixels.size() && pixels[i].y == y; ++i)
            xs.push_back(pixels[i].x);
        std::sort(xs.begin(), xs.end());
        spans.clear();
        for (const LONG x : xs) {
            if (!spans.empty() && x <= spans.back().right)
                spans.back().right = std::max(spans.back().right, x + 1);
            else
                spans.push_back({ x, x + 1 });
        }
        builder.AddRow(y, spans);
    }
    return builder.Finish();
}

StrokeRegions StrokePolyline(
    std::span<const POINT> points, bool closed, const Pen& pen, LONG width, const RECT& window)
{
    StrokeRegions out;
    if (points.empty() || pen.IsNull())
        return out;
    const std::vector<POINT> path = PenPath(points, closed);
    if (width > 1 && !pen.UserStyle().empty()) {
        out.on = WideDashes(path, pen, width, UserDashes(pen, width), window);
        return out;
    }
    if (width > 1) {
        // Geometric pens draw solid with round ends and joins, but for a user style.
        std::vector<Region> parts;
        parts.reserve(2 * path.size());
        for (size_t i = 0; i + 1 < path.size(); ++i)
            parts.push_back(WideSegment(path[i], path[i + 1], width, window));
        for (const POINT& p : path)
            parts.push_back(Disk(p, width, window));
        out.on = UnionOf(parts);
        return out;
    }
    const RECT margin = StrokeMargin(window);
    const std::vector<int> dashes = ThinDashes(pen, width);
    std::vector<POINT> on, off, segment;
    size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    // Dashes that vanish are passed over; every gap is a pixel at least.
    const auto next = [&] {
        do {
            dash = (dash + 1) % dashes.size();
            left = dashes[dash];
        } while (left == 0);
    };
    if (!dashes.empty() && left == 0)
        next();
    const auto advance = [&](int64_t steps) {
        if (dashes.empty())
            return;
        const int64_t period = std::accumulate(dashes.begin(), dashes.end(), int64_t(0));
        for (steps %= period; steps > 0;) {
            const int step = static_cast<int>(std::min<int64_t>(steps, left));
            steps -= step;
            if ((left -= step) == 0)
                next();
        }
    };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        POINT a = path[i], b = path[i + 1];
        const int64_t length = std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y));
        LONG skipped = 0;
        if (!SegmentPixels(a, b, margin, segment, skipped)) {
            advance(length);
            continue;
        }
        advance(skipped);
        for (const POINT& p : segment) {
            (dash % 2 == 0 ? on : off).push_back(p);
            advance(1);
        }
        advance(length - skipped - static_cast<int64_t>(segment.size()));
    }
    out.on = PixelRegion(std::move(on));
    out.off = Region::Combine(PixelRegion(std::move(off)), out.on, RGN_DIFF);
    return out;
}

bool PaintThinSegment(const Painter& dc, POINT a, POINT b, const RECT& window)
{
    const Pen& pen = dc.SelectedPen();
    Surface* target = dc.Target();
    if (pen.IsNull() || IsDashed(pen) || PenDeviceWidth(dc, pen) != 1 || !target
        || dc.SurfaceClip().Complexity() != SIMPLEREGION)
        return false;
    // One Bresenham segment never visits a pixel twice, so each can be painted as it comes.
    std::vector<POINT> pixels;
    LONG skipped = 0;
    if (!SegmentPixels(a, b, StrokeMargin(window), pixels, skipped))
        return true;
    const Ink ink = Ink::Solid(dc.ResolveColor(pen.Color()), dc.State().rop2);
    const RECT clip = dc.SurfaceClip().Bounds();
    const POINT origin = dc.Origin();
    for (const POINT& p : pixels) {
        const POINT at { p.x + origin.x, p.y + origin.y };
        if (Contains(clip, at))
            ink.Apply(target->Row(at.y), at.y, at.x, at.x + 1);
    }
    return true;
}

bool PaintsStrokeDirectly(const Painter& dc)
{
    const Pen& pen = dc.SelectedPen();
    // A wide pen of a user style paints its dashes alone, never its gaps.
    const bool wideUserStyle = !pen.UserStyle().empty() && PenDeviceWidth(dc, pen) > 1;
    return !pen.IsNull() && (!IsDashed(pen) || wideUserStyle) && dc.State().rop2 == R2_COPYPEN && dc.Target()
        && dc.SurfaceClip().Complexity() == SIMPLEREGION;
}

bool PaintSolidStroke(
    const Painter& dc, std::span<const POINT> points, bool closed, LONG width, const RECT& window)
{
    if (!PaintsStrokeDirectly(dc))
        return false;
    if (points.empty())
        return true;
    const Ink ink = Ink::Solid(dc.ResolveColor(dc.SelectedPen().Color()), R2_COPYPEN);
    SpanPainter paint(*dc.Target(), dc.SurfaceClip().Bounds(), dc.Origin(), ink);
    const std::vector<POINT> path = PenPath(points, closed);
    // What StrokePolyline gives, painted piece by piece: where pieces overlap the same colour
    // lands twice.
    PointF quad[4];
    if (width > 1 && !dc.SelectedPen().UserStyle().empty()) {
        const Pen& pen = dc.SelectedPen();
        ForEachWideDashPiece(
            path, pen, width, UserDashes(pen, width), window,
            [&](const PointF(&piece)[4]) { ScanPolygonF(piece, window, paint); },
            [&](POINT p) { ScanEllipse(DiskBox(p, width), window, paint); });
        return true;
    }
    if (width > 1) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (WideQuad(path[i], path[i + 1], width, quad))
                ScanPolygonF(quad, window, paint);
        }
        for (const POINT& p : path)
            ScanEllipse(DiskBox(p, width), window, paint);
        return true;
    }
    const RECT margin = StrokeMargin(window);
    std::vector<POINT> segment;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        LONG skipped = 0;
        if (SegmentPixels(path[i], path[i + 1], margin, segment, skipped)) {
            for (const POINT& p : segment)
                paint.Dot(p);
        }
    }
    return true;
}

void PaintStroke(const Painter& dc, const StrokeRegions& stroke)
{
    const Pen& pen = dc.SelectedPen();
    if (pen.IsNull())
        return;
    const DCState& s = dc.State();
    if (s.bkMode == OPAQUE && !stroke.off.IsEmpty())
        dc.PaintDeviceRegion(stroke.off, Ink::Solid(dc.ResolveColor(s.bkColor), s.rop2));
    dc.PaintDeviceRegion(stroke.on, Ink::Solid(dc.ResolveColor(pen.Color()), s.rop2));
}

} // namespace gdi
