// The path records of enhanced metafiles: figures gathered from the line and curve records, then
// filled as a polygon set, stroked as polylines or made the clip.
#include "EmfPaths.h"

#include "DeviceContext.h"
#include "EmfText.h"
#include "FigurePolygons.h"
#include "Geometry.h"
#include "Pen.h"
#include "PolygonMembers.h"
#include "Stroke.h"
#include "TextContext.h"
#include "TextRaster.h"

#include <pravane/gdi/Guards.h>

#include <cmath>

namespace gdi::emf {
namespace {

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
    path.figures.back().closed = closed;
}

void Fill(HDC hdc, const Path& path)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Path::Figure& figure : path.figures) {
        points.insert(points.end(), figure.points.begin(), figure.points.end());
        counts.push_back(static_cast<INT>(figure.points.size()));
    }
    if (!KeepDrawableMembers(points, counts))
        return;
    ScopedSelect noPen(hdc, GetStockObject(NULL_PEN));
    PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(counts.size()));
}

void Stroke(HDC hdc, const Path& path)
{
    for (const Path::Figure& figure : path.figures) {
        std::vector<POINT> line = figure.points;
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
    if (!KeepDrawableMembers(points, counts))
        return;
    LPtoDP(hdc, points.data(), static_cast<int>(points.size()));
    GdiObject<HRGN> region(CreatePolyPolygonRgn(
        points.data(), counts.data(), static_cast<int>(counts.size()), GetPolyFillMode(hdc)));
    if (region)
        ExtSelectClipRgn(hdc, region.Get(), mode);
}

// Device points back to logical units without rounding them to whole pixels first.
class ToLogical {
public:
    explicit ToLogical(const Mapping& map)
        : m_inverse(WorldTransform::Compose(map.world, map.PageTransform()).Inverse())
    {
    }
    POINT operator()(double x, double y) const
    {
        double lx = 0, ly = 0;
        m_inverse.Apply(x, y, lx, ly);
        auto round = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1e9, 1e9))); };
        return { round(lx), round(ly) };
    }

private:
    WorldTransform m_inverse;
};

// Text adds its glyphs' outlines, flattened, as closed figures, placed as drawing would place
// them; the current position stays.
void AddText(HDC hdc, Path& path, const TextRecord& text)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    std::optional<TextContext> ctx;
    if (dc)
        ctx = TextContext::For(*dc);
    if (!ctx)
        return;
    const TextRun run = LayoutRun(*ctx, text.Text(), text.dx.empty() ? nullptr : text.dx.data());
    const UINT align = dc->State().textAlign;
    const POINT reference = dc->Map().ToDevice((align & TA_UPDATECP) ? dc->State().currentPos : text.at);
    const RealizedFont& font = ctx->Font();
    const GlyphRun glyphs { &font, run.text.chars, run.advances, RunOrigin(font, run.width, align, reference),
        font.Metrics().tmUnderlined != 0, font.Metrics().tmStruckOut != 0 };
    const ToLogical toLogical(dc->Map());
    for (const std::vector<DevicePoint>& polygon : RunOutlines(glyphs)) {
        Path::Figure figure { {}, true };
        for (const DevicePoint& p : polygon)
            figure.points.push_back(toLogical(p.x, p.y));
        path.figures.push_back(std::move(figure));
    }
}

// WIDENPATH: the path becomes the outline of the pixels the pen would paint along it, as
// rectangles that neither fill mode leaves out. As for the call, only a pen wider than a pixel
// widens; a thinner one leaves the path as it is.
void Widen(HDC hdc, Path& path)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    if (!dc || dc->SelectedPen().IsNull())
        return;
    const Pen& pen = dc->SelectedPen();
    const LONG width = PenDeviceWidth(dc->Map(), pen);
    if (width <= 1)
        return;
    const RECT window = dc->DeviceClip().Bounds();
    Region outline;
    for (const Path::Figure& figure : path.figures) {
        std::vector<POINT> device;
        for (const POINT& p : figure.points)
            device.push_back(dc->Map().ToDevice(p));
        outline
            = Region::Combine(outline, StrokePolyline(device, figure.closed, pen, width, window).on, RGN_OR);
    }
    const ToLogical toLogical(dc->Map());
    path.figures.clear();
    for (const RECT& rc : outline.Rects()) {
        path.figures.push_back({ { toLogical(rc.left, rc.top), toLogical(rc.right, rc.top),
                                     toLogical(rc.right, rc.bottom), toLogical(rc.left, rc.bottom) },
            true });
    }
}

// Device pixels per logical unit, which curves added to a path are flattened by.
double Detail(HDC hdc)
{
    const DeviceContext* dc = DeviceContext::FromHandle(hdc);
    return dc ? std::max(std::fabs(dc->Map().ScaleX()), std::fabs(dc->Map().ScaleY())) : 1;
}

// A figure of its own that leaves the current position where it was, as box figures do.
void AddFigure(Path& path, std::vector<POINT> points, bool closed)
{
    if (!points.empty())
        path.figures.push_back({ std::move(points), closed });
}

bool ReadPoints(EmfFields& f, uint32_t type, std::vector<POINT>& points)
{
    const bool small = type >= EMR_POLYBEZIER16;
    uint32_t count = 0;
    return f.Skip(16) && f.Unsigned(count) && f.Points(count, small, points);
}

bool ReadPolyPoints(EmfFields& f, bool small, std::vector<POINT>& points, std::vector<INT>& counts)
{
    uint32_t polys = 0, total = 0;
    if (!f.Skip(16) || !f.Unsigned(polys) || !f.Unsigned(total))
        return false;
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

bool PlayPathRecord(HDC hdc, Path& path, EmfFields& f, uint32_t type)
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
        return true;
    case EMR_WIDENPATH:
        if (!path.building)
            Widen(hdc, path);
        return true;
    case EMR_ABORTPATH:
        path = Path {};
        return true;
    default:
        break;
    }
    // The records that use the path: only a finished one.
    uint32_t mode = RGN_COPY;
    if (type == EMR_SELECTCLIPPATH && !f.Unsigned(mode))
        return CutShort();
    if (path.building)
        return true;
    if (type == EMR_FILLPATH || type == EMR_STROKEANDFILLPATH)
        Fill(hdc, path);
    if (type == EMR_STROKEPATH || type == EMR_STROKEANDFILLPATH)
        Stroke(hdc, path);
    if (type == EMR_SELECTCLIPPATH)
        SelectClip(hdc, path, static_cast<int>(mode));
    path = Path {};
    return true;
}

std::optional<bool> AddToPath(HDC hdc, Path& path, EmfFields& f, uint32_t type)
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
    case EMR_ELLIPSE: {
        auto box = f.Ints<4>();
        if (!box)
            return CutShort();
        const auto [l, t, r, b] = *box;
        AddFigure(path, EllipsePolygon({ l, t, r, b }, Detail(hdc)), true);
        return true;
    }
    case EMR_ROUNDRECT: {
        auto v = f.Ints<6>();
        if (!v)
            return CutShort();
        const auto [l, t, r, b, w, h] = *v;
        AddFigure(path, RoundRectPolygon({ l, t, r, b }, { w, h }, Detail(hdc)), true);
        return true;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        auto v = f.Ints<8>();
        if (!v)
            return CutShort();
        const auto [l, t, r, b, xs, ys, xe, ye] = *v;
        const ArcKind kind = type == EMR_ARC ? ArcKind::Arc
            : type == EMR_CHORD              ? ArcKind::Chord
                                             : ArcKind::Pie;
        AddFigure(path,
            ArcPolygon(kind, { l, t, r, b }, { xs, ys }, { xe, ye }, GetArcDirection(hdc) == AD_CLOCKWISE,
                Detail(hdc)),
            kind != ArcKind::Arc);
        return true;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: {
        const std::optional<TextRecord> text = ReadTextRecord(f, type);
        if (!text)
            return false;
        AddText(hdc, path, *text);
        return true;
    }
    default:
        return std::nullopt;
    }
}

} // namespace gdi::emf
