// The solids of a three-dimensional bar chart: boxes, pyramids, cylinders, cones, walls, tops
// and ribbons standing on the floor of the cube, painted from the back.
#include "Bar3DDrawing.h"

#include "BarShades.h"
#include "BarSolidGeometry.h"

#include <jvchart/ChartHelpers.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <cmath>

namespace jvchart {

namespace {

// What one solid stands on.
struct Solid {
    // Series and category both count from 1, in the order B3_DrawBars hands them out.
    int series = 0;
    int category = 0;
    BarCell cell;
    BarFootprint foot;
    // Taken from the magnitude of the value, so the solid of a negative value also rises from the
    // floor.
    int height = 0;
};

// One painter serves every solid of a drawing. Draw gathers cell, footprint and height into a
// Solid and hands it to the method for the chosen shape. The brush is shared by all the shapes and
// keeps its last colour, so each face has to set its own with Fill or FillColor before it is
// drawn.
class SolidPainter {
public:
    // Scene and frame are kept as references, so the scene must outlive the painter. The top of
    // the scale has to be greater than 0, which B3_DrawBars checks before it makes one.
    SolidPainter(const Bar3DScene& scene, double scaleTop)
        : m_scene(scene)
        , m_frame(scene.frame)
        , m_top(scaleTop)
        , m_brush(scene.frame)
    {
    }

    void Draw(int series, int category);

private:
    // Values of -30 and 30 give the same height. A missing value comes from the frame as 0.
    int HeightOf(int series, int category) const
    {
        return BarSolidHeight(std::fabs(m_frame.Value(series, category)), m_top);
    }
    Solid SolidAt(int series, int category) const;
    void Fill(int series, int shade) { m_brush.Use(B_GetBarColor(m_frame, series, shade)); }
    void FillColor(COLORREF color) { m_brush.Use(color); }

    void Top(const Solid& s);
    void Sides(const Solid& s);
    void XWall(const Solid& s);
    void YWall(const Solid& s);
    void Pyramid(const Solid& s);
    void Cylinder(const Solid& s);
    void Cone(const Solid& s);
    void Ribbon(const Solid& s, BarSolid kind);

    // Whether two logical x positions land on one device column (on a screen or bitmap; a
    // metafile keeps every logical column).
    bool SameColumn(int x1, int x2) const;
    bool SamePoint(POINT a, POINT b) const;

    const Bar3DScene& m_scene;
    const BarFrame& m_frame;
    double m_top;
    FaceBrush m_brush;
};

// The cell is the share of the floor belonging to this series and category; the footprint is
// worked out from it with the bar width setting. The footprint must therefore come second.
Solid SolidPainter::SolidAt(int series, int category) const
{
    Solid s;
    s.series = series;
    s.category = category;
    s.cell = BarCellOf(series, category, m_frame.SeriesCount(), m_frame.Categories());
    s.foot = BarFootprintOf(s.cell, m_frame.Settings().bwdt, m_frame.SeriesCount(), m_frame.Categories());
    s.height = HeightOf(series, category);
    return s;
}

void SolidPainter::Top(const Solid& s)
{
    const BarFootprint& f = s.foot;
    Fill(s.series, 2);
    // The corners go round the footprint in order, far side first; swapping two neighbours would
    // make the outline cross itself.
    m_scene.Polygon({ { f.left, f.farZ, s.height }, { f.right, f.farZ, s.height },
        { f.right, f.nearZ, s.height }, { f.left, f.nearZ, s.height } });
}

// Paints the front and at most one side, the one the view's horizontal shift exposes. The far side
// and the hidden side are left out.
void SolidPainter::Sides(const Solid& s)
{
    const BarFootprint& f = s.foot;
    const int h = s.height;
    Fill(s.series, 0);
    m_scene.Polygon(
        { { f.left, f.nearZ, 0 }, { f.left, f.nearZ, h }, { f.right, f.nearZ, h }, { f.right, f.nearZ, 0 } });
    const int dx = m_scene.projection.View().dx;
    // Without a horizontal shift neither side can be seen, and the front alone is enough.
    if (dx == 0)
        return;
    // With dx = -10 the right side is painted in shade 3; with dx = 10 it is the left side in
    // shade 1.
    const int x = dx < 0 ? f.right : f.left;
    Fill(s.series, dx < 0 ? 3 : 1);
    m_scene.Polygon({ { x, f.farZ, 0 }, { x, f.farZ, h }, { x, f.nearZ, h }, { x, f.nearZ, 0 } });
}

void SolidPainter::XWall(const Solid& s)
{
    const BarFootprint& f = s.foot;
    // The wall has no thickness: it spans the footprint's width at the middle depth of the cell.
    const int z = s.cell.MidZ();
    Fill(s.series, 0);
    m_scene.Polygon(
        { { f.left, z, 0 }, { f.left, z, s.height }, { f.right, z, s.height }, { f.right, z, 0 } });
}

void SolidPainter::YWall(const Solid& s)
{
    const BarFootprint& f = s.foot;
    // The counterpart of XWall, turned to run from far to near at the middle of the cell's width.
    const int x = s.cell.MidX();
    Fill(s.series, 0);
    m_scene.Polygon(
        { { x, f.farZ, 0 }, { x, f.farZ, s.height }, { x, f.nearZ, s.height }, { x, f.nearZ, 0 } });
}

void SolidPainter::Pyramid(const Solid& s)
{
    const BarFootprint& f = s.foot;
    const CubePoint apex { s.cell.MidX(), s.cell.MidZ(), s.height };
    const CubePoint leftFar { f.left, f.farZ, 0 };
    const CubePoint rightFar { f.right, f.farZ, 0 };
    const CubePoint leftNear { f.left, f.nearZ, 0 };
    const CubePoint rightNear { f.right, f.nearZ, 0 };
    // In these four helpers the comma operator runs Fill before the polygon is drawn, so each face
    // gets its own shade whatever order they are called in.
    auto back = [&] { Fill(s.series, 2), m_scene.Polygon({ leftFar, apex, rightFar }); };
    auto left = [&] { Fill(s.series, 4), m_scene.Polygon({ leftFar, apex, leftNear }); };
    auto front = [&] { Fill(s.series, 1), m_scene.Polygon({ leftNear, apex, rightNear }); };
    auto right = [&] { Fill(s.series, 3), m_scene.Polygon({ rightFar, apex, rightNear }); };
    // The side seen is painted last.
    back();
    // The faces overlap on the drawing and nothing but the painting order hides the covered ones.
    // A negative dx exposes the right side, as in Sides, so right comes last; a positive one ends
    // with left.
    if (m_scene.projection.View().dx <= 0) {
        left();
        front();
        right();
    } else {
        right();
        front();
        left();
    }
}

bool SolidPainter::SameColumn(int x1, int x2) const
{
    if (m_frame.Metafile())
        return x1 == x2;
    // Only x matters here, so both points take y = 0. When several logical units share a pixel,
    // neighbouring x values come out equal.
    POINT pts[2] = { { x1, 0 }, { x2, 0 } };
    LPtoDP(m_frame.Dc(), pts, 2);
    return pts[0].x == pts[1].x;
}

// The points are passed by value because LPtoDP overwrites them; the caller goes on drawing with
// its logical coordinates.
bool SolidPainter::SamePoint(POINT a, POINT b) const
{
    if (!m_frame.Metafile()) {
        LPtoDP(m_frame.Dc(), &a, 1);
        LPtoDP(m_frame.Dc(), &b, 1);
    }
    return a.x == b.x && a.y == b.y;
}

// Builds the body from narrow upright strips, each in one colour, and then covers their upper ends
// with the lid. The lower ends follow the near half of the base ellipse.
void SolidPainter::Cylinder(const Solid& s)
{
    // A footprint for which no base ellipse is returned draws nothing, not even a lid.
    const auto base = BarEllipseOf(m_scene.projection, s.foot, 0);
    if (!base)
        return;
    const RECT top = BarFootprintBox(m_scene.projection, s.foot, s.height);
    const RECT topEllipse = BarShrunkBox(top);
    // The strips start at the middle of the top, so the lid, painted last, hides their straight
    // upper edge.
    const int cy = (top.top + top.bottom) / 2;
    const RECT& e0 = base->box;
    // Each strip darkens this colour by its distance from the right edge: on a base 200 wide, a
    // strip ending 50 from the left gets 150 / 200 * 100 = 75. The loop is not entered for a width
    // of 0, so the division is defined.
    const COLORREF color = m_frame.SeriesColor(s.series);
    const HDC hdc = m_frame.Dc();
    int previousX = e0.left;
    int previousE = 0;
    for (int x = e0.left; x < e0.right; ++x) {
        if (!m_frame.Metafile() && SameColumn(x, previousX))
            continue;
        // HalfHeightAt expects an offset from the centre of the ellipse, so the first x gives -a.
        const int e = base->HalfHeightAt(x - e0.left - base->a);
        // Full colour at the left, darkening to black at the right.
        FillColor(KU_ColorShade(
            color, static_cast<int>(static_cast<double>(e0.right - x) / (gdi::Width(e0)) * 100)));
        // The lower edge slants from the previous half height to this one, which joins the strips
        // into a curve.
        const POINT strip[] = { { previousX, cy }, { x, cy }, { x, e0.top + base->b + e },
            { previousX, e0.top + base->b + previousE } };
        ::Polygon(hdc, strip, 4);
        // Moved on only after a strip is drawn. The next strip then begins where this one ended,
        // and skipped columns leave no gap.
        previousX = x;
        previousE = e;
    }
    // The lid takes its left and right from the base, not from its own box, so that it lines up
    // with the body.
    Fill(s.series, 2);
    Ellipse(hdc, e0.left, topEllipse.top, e0.right, topEllipse.bottom);
}

// Works like Cylinder, but with a fan of triangles that share the apex, each with two neighbouring
// points of the base ellipse as its other corners.
void SolidPainter::Cone(const Solid& s)
{
    const auto base = BarEllipseOf(m_scene.projection, s.foot, 0);
    if (!base)
        return;
    const POINT apex = m_scene.At({ s.cell.MidX(), s.cell.MidZ(), s.height });
    const RECT& e0 = base->box;
    const int a = base->a;
    const int b = base->b;
    const int width = gdi::Width(e0);
    const COLORREF color = m_frame.SeriesColor(s.series);
    const HDC hdc = m_frame.Dc();
    // The leftmost point of the ellipse, where the half height is 0. The loop therefore starts one
    // step further, at -a + 1.
    POINT previous { e0.left, e0.top + b };
    int previousE = 0;
    for (int i = -a + 1; i <= a; ++i) {
        const int e = base->HalfHeightAt(i);
        const POINT next { e0.left + a + i, e0.top + b + e };
        // The previous point stays where it is on a skip, so the next triangle drawn covers the
        // skipped part too.
        if (SamePoint(previous, next))
            continue;
        // With a = 50 and a width of 100, i = -25 gives 100 - 25 = 75.
        FillColor(KU_ColorShade(color, static_cast<int>(100 - static_cast<double>(i + a) / width * 100)));
        const POINT nearHalf[] = { apex, previous, next };
        ::Polygon(hdc, nearHalf, 3);
        // The far half of the base shows unless the apex lies far below it.
        if (apex.y - e0.bottom < 2 * width) {
            // Subtracting twice the half height mirrors a point from the near half of the ellipse
            // to the far half.
            const POINT farHalf[]
                = { apex, { previous.x, previous.y - 2 * previousE }, { next.x, next.y - 2 * e } };
            ::Polygon(hdc, farHalf, 3);
        }
        previous = next;
        previousE = e;
    }
}

// Draws the link to a neighbouring category, then the flat top, the sides for BarRibbon, and
// finally the slope to the series in front unless the kind is XRibbon.
void SolidPainter::Ribbon(const Solid& s, BarSolid kind)
{
    const BarFootprint& f = s.foot;
    const int h = s.height;
    // The gaps between cell and footprint. They are reused below to find the edges of neighbouring
    // bars, which relies on the neighbours having the same gaps.
    const int wx = f.left - s.cell.left;
    const int wz = f.nearZ - s.cell.nearZ;
    const int categories = m_frame.Categories();
    const int dx = m_scene.projection.View().dx;
    // The link to the category painted just before this one.
    const int linked = dx < 0 ? s.category - 1 : s.category + 1;
    if (linked >= 1 && linked <= categories) {
        const int linkedHeight = HeightOf(s.series, linked);
        const BarCell other = BarCellOf(s.series, linked, m_frame.SeriesCount(), categories);
        Fill(s.series, 4);
        if (dx < 0)
            m_scene.Polygon({ { other.right - wx, f.farZ, linkedHeight }, { f.left, f.farZ, h },
                { f.left, f.nearZ, h }, { other.right - wx, f.nearZ, linkedHeight } });
        else
            m_scene.Polygon({ { other.left + wx, f.farZ, linkedHeight }, { f.right, f.farZ, h },
                { f.right, f.nearZ, h }, { other.left + wx, f.nearZ, linkedHeight } });
    }
    Top(s);
    if (kind == BarSolid::BarRibbon)
        Sides(s);
    if (kind == BarSolid::XRibbon || s.series <= 1)
        return;
    // The link to the series in front, drawn without outlines and then outlined as one face.
    const HDC hdc = m_frame.Dc();
    // Series are painted from the last to the first, so the one in front is series - 1 and its own
    // top is painted later.
    const int frontHeight = HeightOf(s.series - 1, s.category);
    // The depth where the cell of the front series ends: for series 2 of 4, a quarter of the
    // cube's side.
    const int z0 = MulDiv(kCubeSide, s.series - 1, m_frame.SeriesCount());
    // The slope changes colour at this height: between tops of 300 and 100 the two halves meet at
    // 200.
    const int middle = (h + frontHeight) / 2;
    {
        // Confined to this block, so the null pen is deselected before the black one is selected
        // and the seam between the halves gets no line.
        gdi::ScopedSelect nullPen(hdc, GetStockObject(NULL_PEN));
        Fill(s.series - 1, 4);
        m_scene.Polygon({ { f.left, z0 - wz, frontHeight }, { f.left, z0, middle }, { f.right, z0, middle },
            { f.right, z0 - wz, frontHeight } });
        Fill(s.series, 4);
        m_scene.Polygon({ { f.left, s.cell.nearZ, middle }, { f.left, f.nearZ, h }, { f.right, f.nearZ, h },
            { f.right, s.cell.nearZ, middle } });
    }
    gdi::ScopedSelect blackPen(hdc, GetStockObject(BLACK_PEN));
    // The hollow brush lets the outline go round both halves without painting over their colours.
    m_brush.UseHollow();
    m_scene.Polygon({ { f.left, z0 - wz, frontHeight }, { f.left, f.nearZ, h }, { f.right, f.nearZ, h },
        { f.right, z0 - wz, frontHeight } });
}

// Sets up pen and background mode for one solid, paints it and restores the context, so nothing
// selected here reaches the next solid.
void SolidPainter::Draw(int series, int category)
{
    const Solid s = SolidAt(series, category);
    const HDC hdc = m_frame.Dc();
    gdi::ScopedSaveDC saved(hdc);
    SetBkMode(hdc, TRANSPARENT);
    // The setting is cast unchecked and the switch has no default, so a number outside the listed
    // kinds paints no solid.
    const auto kind = static_cast<BarSolid>(m_frame.Settings().b3dt);
    const bool outlined = !(kind == BarSolid::Bar || kind == BarSolid::Pyramid || kind == BarSolid::Cylinder
        || kind == BarSolid::Cone || kind == BarSolid::BarRibbon);
    // Declared before its selection: destruction runs in reverse, so the pen is deselected before
    // it is deleted.
    gdi::GdiObject<HPEN> pen(outlined ? CreatePen(PS_SOLID, 0, RGB(0, 0, 0)) : nullptr);
    gdi::ScopedSelect penSelected(hdc, outlined ? static_cast<HGDIOBJ>(pen.Get()) : GetStockObject(NULL_PEN));
    switch (kind) {
    case BarSolid::Bar:
        Top(s);
        Sides(s);
        break;
    case BarSolid::Pyramid:
        Pyramid(s);
        break;
    case BarSolid::Cylinder:
        Cylinder(s);
        break;
    case BarSolid::Cone:
        Cone(s);
        break;
    case BarSolid::XWall:
        XWall(s);
        break;
    case BarSolid::YWall:
        YWall(s);
        break;
    // The wall goes first, so that the top covers the part of it lying behind.
    case BarSolid::XWallTop:
        XWall(s);
        Top(s);
        break;
    case BarSolid::YWallTop:
        YWall(s);
        Top(s);
        break;
    case BarSolid::Ribbon:
    case BarSolid::BarRibbon:
        Ribbon(s, kind);
        break;
    case BarSolid::XRibbon:
        Ribbon(s, kind);
        Top(s);
        break;
    case BarSolid::Top:
        Top(s);
        break;
    }
}

} // namespace

void B3_DrawBars(const Bar3DScene& scene, double scaleTop)
{
    // Written as a negation so that a NaN is turned away as well as 0 and negative values.
    if (!(scaleTop > 0))
        return;
    const BarFrame& frame = scene.frame;
    const int categories = frame.Categories();
    // Side by side solids can overlap too, so the view decides the direction: with 3 categories,
    // dx = 4 paints 3, 2, 1 and dx = -4 paints 1, 2, 3.
    const bool fromRight = scene.projection.View().dx >= 0;
    SolidPainter painter(scene, scaleTop);
    for (int series = frame.SeriesCount(); series >= 1; --series) {
        for (int i = 1; i <= categories; ++i)
            painter.Draw(series, fromRight ? categories - i + 1 : i);
    }
}

} // namespace jvchart
