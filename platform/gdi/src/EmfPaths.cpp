// The path records of enhanced metafiles: figures gathered from the line and curve records, then
// filled as a polygon set, stroked as polylines or made the clip.
#include "EmfPaths.h"

#include "Geometry.h"

#include <pravane/gdi/Guards.h>

namespace gdi::emf {
namespace {

// AddPoints moves the DC's current position to the last point of each run, and OpenFigure reads it
// back through here to begin the next figure. If the query fails, the zeroed point is returned.
POINT CurrentPosition(HDC hdc)
{
    POINT at {};
    GetCurrentPositionEx(hdc, &at);
    return at;
}

// The figure new points go into: the last, or a new one from the current position when the last
// is closed or there is none.
Path::Figure& OpenFigure(HDC hdc, Path& path)
{
    // After lines to (10,0) and (10,10) and a close-figure record, the next line starts a second
    // figure at (10,10). Each figure begins with one point, which AddPoints needs when it takes
    // the last one.
    if (path.figures.empty() || path.figures.back().closed)
        path.figures.push_back({ { CurrentPosition(hdc) }, false });
    return path.figures.back();
}

void AddPoints(HDC hdc, Path& path, std::span<const POINT> points, bool curve)
{
    if (points.empty())
        return;
    Path::Figure& figure = OpenFigure(hdc, path);
    if (curve) {
        // A Bezier run lists only control and end points, so the figure's last point goes in front
        // as the start of the first curve: three record points make four controls. The flattened
        // line begins with that start again, so its first element is skipped at the insert.
        std::vector<POINT> controls { figure.points.back() };
        controls.insert(controls.end(), points.begin(), points.end());
        const std::vector<POINT> line = FlattenBeziers(controls);
        figure.points.insert(figure.points.end(), line.begin() + 1, line.end());
    } else {
        figure.points.insert(figure.points.end(), points.begin(), points.end());
    }
    MoveToEx(hdc, points.back().x, points.back().y, nullptr);
}

// A figure that starts where `points` start.
void StartFigure(HDC hdc, Path& path, std::span<const POINT> points, bool curve, bool closed)
{
    if (points.empty())
        return;
    MoveToEx(hdc, points[0].x, points[0].y, nullptr);
    path.figures.push_back({ { points[0] }, false });
    AddPoints(hdc, path, points.subspan(1), curve);
    // Set last, since AddPoints goes through OpenFigure, which would begin another figure if this
    // one were already closed.
    path.figures.back().closed = closed;
}

// One PolyPolygon call takes all the figures, so that overlapping ones can cut holes under the
// DC's fill mode. A triangle and a box give seven points with the counts 3 and 4.
void Fill(HDC hdc, const Path& path)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Path::Figure& figure : path.figures) {
        points.insert(points.end(), figure.points.begin(), figure.points.end());
        counts.push_back(static_cast<INT>(figure.points.size()));
    }
    if (counts.empty())
        return;
    ScopedSelect noPen(hdc, GetStockObject(NULL_PEN));
    PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(counts.size()));
}

void Stroke(HDC hdc, const Path& path)
{
    for (const Path::Figure& figure : path.figures) {
        std::vector<POINT> line = figure.points;
        // Polyline does not join its ends, so a closed figure of four corners is drawn from five
        // points. The extra one goes into the copy, not the path.
        if (figure.closed)
            line.push_back(line.front());
        Polyline(hdc, line.data(), static_cast<int>(line.size()));
    }
}

// The path's figures as a region in device units, filled by the DC's polygon mode.
void SelectClip(HDC hdc, const Path& path, int mode)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Path::Figure& figure : path.figures) {
        points.insert(points.end(), figure.points.begin(), figure.points.end());
        counts.push_back(static_cast<INT>(figure.points.size()));
    }
    if (!points.empty())
        LPtoDP(hdc, points.data(), static_cast<int>(points.size()));
    GdiObject<HRGN> region(CreatePolyPolygonRgn(
        points.data(), counts.data(), static_cast<int>(counts.size()), GetPolyFillMode(hdc)));
    // The DC takes its own copy of the region, so the guard may delete this one. If no region
    // could be made, the clip stays unchanged.
    if (region)
        ExtSelectClipRgn(hdc, region.Get(), mode);
}

bool ReadPoints(Fields& f, uint32_t type, std::vector<POINT>& points)
{
    const bool small = type >= EMR_POLYBEZIER16;
    uint32_t count = 0;
    return f.Skip(16) && f.Unsigned(count) && f.Points(count, small, points);
}

bool ReadPolyPoints(Fields& f, bool small, std::vector<POINT>& points, std::vector<INT>& counts)
{
    uint32_t polys = 0, total = 0;
    if (!f.Skip(16) || !f.Unsigned(polys) || !f.Unsigned(total))
        return false;
    // Summed in 64 bits so that large counts cannot wrap round to match the total. Counts of 3 and
    // 4 need a total of 7, and AddToPath relies on this match when it slices the points by count.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polys; ++i) {
        uint32_t c = 0;
        if (!f.Unsigned(c) || c > INT32_MAX)
            return false;
        counts.push_back(static_cast<INT>(c));
        sum += c;
    }
    return sum == total && f.Points(total, small, points);
}

} // namespace

bool IsPathRecord(uint32_t type)
{
    return type >= EMR_BEGINPATH && type <= EMR_ABORTPATH;
}

bool PlayPathRecord(HDC hdc, Path& path, Fields& f, uint32_t type)
{
    switch (type) {
    case EMR_BEGINPATH:
        path = Path { {}, true };
        return true;
    case EMR_ENDPATH:
        path.building = false;
        return true;
    case EMR_CLOSEFIGURE:
        if (path.building && !path.figures.empty())
            path.figures.back().closed = true;
        return true;
    case EMR_FLATTENPATH: // curves are flattened as they are added
    case EMR_WIDENPATH: // FIXME: widening is not done; the path is kept as it is
        return true;
    case EMR_ABORTPATH:
        path = Path {};
        return true;
    default:
        break;
    }
    // The records that use the path: only a finished one.
    uint32_t mode = RGN_COPY;
    // Read before the building test, so a clip record cut short fails even while the path is open,
    // and the path is kept.
    if (type == EMR_SELECTCLIPPATH && !f.Unsigned(mode))
        return CutShort();
    if (path.building)
        return true;
    // Filling comes first so that the outline of a stroke-and-fill lies on top.
    if (type == EMR_FILLPATH || type == EMR_STROKEANDFILLPATH)
        Fill(hdc, path);
    if (type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH)
        Stroke(hdc, path);
    if (type == EMR_SELECTCLIPPATH)
        SelectClip(hdc, path, static_cast<int>(mode));
    // Using a path consumes it: a second fill or stroke finds no figures and draws nothing.
    path = Path {};
    return true;
}

// Gives true when the record was taken into the path, the CutShort result when its parameters end
// early, and no value for a record type that paths do not take. It does not test path.building, so
// the caller decides when drawing records belong to the path.
std::optional<bool> AddToPath(HDC hdc, Path& path, Fields& f, uint32_t type)
{
    std::vector<POINT> points;
    switch (type) {
    case EMR_MOVETOEX: {
        auto at = f.Ints<2>();
        if (!at)
            return CutShort();
        MoveToEx(hdc, (*at)[0], (*at)[1], nullptr);
        path.figures.push_back({ { POINT { (*at)[0], (*at)[1] } }, false });
        return true;
    }
    case EMR_LINETO: {
        auto at = f.Ints<2>();
        if (!at)
            return CutShort();
        const POINT to { (*at)[0], (*at)[1] };
        AddPoints(hdc, path, std::span(&to, 1), false);
        return true;
    }
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        if (!ReadPoints(f, type, points))
            return CutShort();
        AddPoints(hdc, path, points, type == EMR_POLYBEZIERTO || type == EMR_POLYBEZIERTO16);
        return true;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON:
    case EMR_POLYGON16:
        if (!ReadPoints(f, type, points))
            return CutShort();
        StartFigure(hdc, path, points, type == EMR_POLYBEZIER || type == EMR_POLYBEZIER16,
            type == EMR_POLYGON || type == EMR_POLYGON16);
        return true;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        std::vector<INT> counts;
        const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        if (!ReadPolyPoints(f, small, points, counts))
            return CutShort();
        std::span<const POINT> rest(points);
        for (INT c : counts) {
            StartFigure(hdc, path, rest.first(static_cast<size_t>(c)), false,
                type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16);
            rest = rest.subspan(static_cast<size_t>(c));
        }
        return true;
    }
    case EMR_RECTANGLE: {
        auto box = f.Ints<4>();
        if (!box)
            return CutShort();
        const auto [l, t, r, b] = *box;
        const POINT corners[] = { { l, t }, { r, t }, { r, b }, { l, b } };
        StartFigure(hdc, path, corners, false, true);
        return true;
    }
    default:
        // FIXME: ellipses, arcs, round rectangles and text are not added to paths.
        return std::nullopt;
    }
}

} // namespace gdi::emf
