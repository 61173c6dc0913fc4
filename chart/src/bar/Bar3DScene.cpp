// The box of a three-dimensional bar chart, its grids, value scale and category labels.
#include "Bar3DDrawing.h"

#include "BarFonts.h"
#include "BarLayoutRects.h"
#include "BarShades.h"

#include <jvchart/ChartHelpers.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace jvchart {

namespace {

// The fonts of the scale and the labels with what the layout measured of them.
struct Fonts3D {
    // When no font is made, the measures below stay 0, so the scale takes no room and B_Paint3D
    // skips it.
    gdi::GdiObject<HFONT> value;
    int valueWidth = 0;
    int valueHeight = 0;
    int valueCharWidth = 0;
    // FitLabelFont may replace this font, and it then renews the three measures with it; they have
    // to describe the same font.
    gdi::GdiObject<HFONT> label;
    int labelWidth = 0;
    int labelHeight = 0;
    int labelCharWidth = 0;
};

// Makes both fonts and returns the box rectangle: the chart rectangle less their room.
RECT B3_AdjustChartRect(const BarFrame& frame, RECT rc, const BarValueScale& scale, Fonts3D& fonts)
{
    const MeasuringDC measuring(frame);
    const HDC measure = measuring.Get();
    // The fonts selected for measuring belong to the caller's Fonts3D and outlive this function,
    // so the measuring context's state is saved around their use.
    gdi::ScopedSaveDC saved(measure);
    fonts.value = B_GetValFont(frame, measure, rc, scale);
    if (fonts.value) {
        SelectObject(measure, fonts.value.Get());
        fonts.valueHeight = TextHeightOf(measure);
        fonts.valueCharWidth = CharWidthOf(measure);
        fonts.valueWidth = CalcMaxValWidth(frame, measure, scale);
    }
    fonts.label = B_GetSeriaFont(frame, measure, rc);
    if (fonts.label) {
        SelectObject(measure, fonts.label.Get());
        fonts.labelHeight = TextHeightOf(measure);
        fonts.labelCharWidth = CharWidthOf(measure);
        fonts.labelWidth = B_CalcMaxLabelWidth(frame, measure, frame.Categories());
    }
    // Both sides get the wider of the two widths, because the scale may stand on the left or the
    // right depending on the view.
    const int side = std::max(fonts.valueWidth, fonts.labelWidth);
    // The topmost scale label reaches half its height above its tick, hence the room at the top. A
    // chart of 400 by 300 at the origin, with side 45, value height 12 and label height 14, leaves
    // the box 45, 6, 355, 272.
    return { rc.left + side, rc.top + fonts.valueHeight / 2, rc.right - side,
        rc.bottom - 2 * fonts.labelHeight };
}

// The projection of the last drawing, kept in the engine's settings as the engine always has.
void StoreProjection(BarChart& chart, const BarProjection& projection)
{
    // Painting writes to the chart's settings here, so m_pSettings has to point to a settings
    // object before a 3D drawing starts.
    CHARTSETTINGS& settings = *chart.m_pSettings;
    const BarView& view = projection.View();
    const BarAxes& axes = projection.Axes();
    settings.fx = view.fx;
    settings.fy = view.fy;
    settings.q = view.q;
    settings.c60 = view.c60;
    settings.Ox = axes.ox;
    settings.Oy = axes.oy;
    settings.Xx = axes.xx;
    settings.Xy = axes.xy;
    settings.Zx = axes.zx;
    settings.Zy = axes.zy;
    settings.Yx = axes.yx;
    settings.Yy = axes.yy;
}

void FillWith(const BarFrame& frame, FaceBrush& brush, int percent)
{
    // A transparent background leaves the walls as outlines only; otherwise the percentage tells
    // the three planes apart by shade.
    if (frame.TransparentBackground())
        brush.UseHollow();
    else
        brush.Use(KU_ColorShade(frame.Settings().crBackground, percent));
}

// The device y of the k-th quarter of the height on the front edge of the side wall.
int B3_GetTickY(const Bar3DScene& scene, int k, int dx)
{
    // The last coordinate is the height: k = 0 gives the floor and k = 4 the top of the cube.
    return scene.At({ dx < 0 ? 0 : kCubeSide, 0, MulDiv(k, kCubeSide, 4) }).y;
}

void B3_DrawValues(const Bar3DScene& scene, RECT r, const Fonts3D& fonts, double min, double top, double step)
{
    const BarFrame& frame = scene.frame;
    const HDC hdc = frame.Dc();
    const int dx = scene.projection.View().dx;
    gdi::ScopedSaveDC saved(hdc);
    SelectObject(hdc, fonts.value.Get());
    // The scale counts magnitudes upward from 0, so a range from -60 to 40 is labelled up to 60.
    const double highest = std::max(std::fabs(min), top);
    const int axis = dx <= 0 ? r.left : r.right;
    const int halfChar = fonts.valueCharWidth / 2;
    int cellLeft = 0;
    int cellRight = 0;
    int tickFrom = 0;
    if (dx <= 0) {
        SetTextAlign(hdc, TA_RIGHT | TA_BOTTOM);
        cellLeft = axis - fonts.valueWidth + halfChar;
        cellRight = axis - halfChar;
        // A tick shorter than 3 units is lengthened by moving the labels away from the axis.
        if (std::abs(axis - (cellRight + 1)) < 3) {
            // With the axis at 100 and a character width of 6, cellRight is 97 and the tick would
            // be 2 units long. The move makes cellRight 95 and starts the tick at 96.
            cellLeft -= 2;
            cellRight -= 2;
        }
        tickFrom = cellRight + 1;
    } else {
        SetTextAlign(hdc, TA_LEFT | TA_BOTTOM);
        cellLeft = axis + halfChar;
        cellRight = axis + fonts.valueWidth + halfChar;
        if (std::abs(axis - (cellLeft - 1)) < 3) {
            cellLeft += 2;
            cellRight += 2;
        }
        tickFrom = cellLeft - 1;
    }
    SetBkMode(hdc, TRANSPARENT);
    const bool labelled = frame.Settings().vy1f != 0;
    // Ticks are placed by count and not by value: the k-th visited value stands at k quarters of
    // the height. The step therefore has to be a quarter of the highest value for labels and
    // positions to agree.
    int k = 0;
    ForEachScaleValue(0, highest, step, [&](double value) {
        const int y = B3_GetTickY(scene, k++, dx);
        MoveToEx(hdc, tickFrom, y, nullptr);
        LineTo(hdc, axis, y);
        // The setting turns off only the text; the ticks are drawn either way.
        if (labelled) {
            const std::string text = ValueLabelText(value, step, highest, false);
            // The text is aligned by its bottom, so half its height below the tick centres it on
            // the tick.
            TextOutA(hdc, dx <= 0 ? cellRight : cellLeft, y + fonts.valueHeight / 2, text.c_str(),
                static_cast<int>(text.size()));
        }
    });
}

// Makes the label font lower until one category's label fits the room of a category across or
// down the floor's front edge, but not below a legible height; returns every how many categories
// a label is then written so that they do not overlap.
int FitLabelFont(const Bar3DScene& scene, Fonts3D& fonts)
{
    const BarFrame& frame = scene.frame;
    const int n = frame.Categories();
    const POINT origin = scene.At({ 0, 0, 0 });
    // One category's share of the front edge, projected to the device. The category count divides
    // here and must not be 0.
    const POINT next = scene.At({ kCubeSide / n, 0, 0 });
    const int roomAcross = std::abs(next.x - origin.x);
    const int roomDown = std::abs(next.y - origin.y);
    // Room in one direction is enough: labels wider than a category still keep apart when the
    // slanted edge lowers each by a full text height.
    auto fits = [&] { return fonts.labelWidth <= roomAcross || fonts.labelHeight <= roomDown; };
    if (fits())
        return 1;
    const MeasuringDC measuring(frame);
    const HDC measure = measuring.Get();
    gdi::ScopedSaveDC saved(measure);
    for (int height = fonts.labelHeight - 1; height >= std::max(3, kLegibleLabelHeight); --height) {
        gdi::GdiObject<HFONT> font = CategoryFontOfHeight(height);
        // The new font is selected before the assignment below releases the previous one, so a
        // font is not deleted while this context still has it selected.
        SelectObject(measure, font.Get());
        fonts.label = std::move(font);
        fonts.labelHeight = TextHeightOf(measure);
        fonts.labelCharWidth = CharWidthOf(measure);
        fonts.labelWidth = B_CalcMaxLabelWidth(frame, measure, n);
        if (fits())
            return 1;
    }
    // No height fitted, so labels are skipped. The width is raised by about a twentieth for a gap,
    // 95 counting as 100, and the smaller stride wins because separation in one direction is
    // enough.
    return std::min(LabelStride(MulDiv(fonts.labelWidth, 1000, 950), roomAcross, n),
        LabelStride(fonts.labelHeight, roomDown, n));
}

void B3_DrawLabels(const Bar3DScene& scene, Fonts3D& fonts)
{
    const BarFrame& frame = scene.frame;
    // Taken before FitLabelFont can lower the font: the anchors below keep the distance of the
    // first height, the one the box's bottom room was reserved for.
    const int firstHeight = fonts.labelHeight;
    const float fx = scene.projection.View().fx;
    const int stride = FitLabelFont(scene, fonts);
    const HDC hdc = frame.Dc();
    // The selection has to follow FitLabelFont, which may have put another font in fonts.label.
    gdi::ScopedSelect selected(hdc, fonts.label);
    SetBkMode(hdc, TRANSPARENT);
    const bool centred = std::fabs(fx) < 0.37f;
    const int n = frame.Categories();
    for (int category = 1; category <= n; category += stride) {
        const std::string text = frame.CategoryLabel(category);
        if (text.empty())
            continue;
        // The middle of the category on the floor's front edge: with four categories the first
        // lies at 1/8 of the side and the second at 3/8.
        const POINT edge = scene.At({ MulDiv(kCubeSide, 2 * category - 1, 2 * n), 0, 0 });
        // The label moves sideways as fx grows and down as it shrinks. For a height of 12, fx =
        // 0.5 gives 6 across and 9 down, while fx = 0 gives 0 across and 15 down.
        const POINT anchor { edge.x + static_cast<int>(firstHeight * fx + 0.5f),
            edge.y + 3 + static_cast<int>((1 - std::fabs(fx)) * firstHeight + 0.5f) };
        if (centred) {
            SetTextAlign(hdc, TA_CENTER | TA_TOP);
            TextOutA(hdc, anchor.x, anchor.y, text.c_str(), static_cast<int>(text.size()));
        } else {
            // In a strongly turned view the text runs outward from its anchor, leftward for a
            // negative fx, and is centred on the anchor's height.
            SetTextAlign(hdc, (fx < 0 ? TA_RIGHT : TA_LEFT) | TA_TOP);
            TextOutA(
                hdc, anchor.x, anchor.y - fonts.labelHeight / 2, text.c_str(), static_cast<int>(text.size()));
        }
    }
}

} // namespace

void Bar3DScene::Polygon(std::initializer_list<CubePoint> points) const
{
    // GDI takes device points, so the cube points are projected first, in the order given; that
    // order has to go round the outline, which GDI closes itself.
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const CubePoint& pt : points)
        device.push_back(At(pt));
    ::Polygon(frame.Dc(), device.data(), static_cast<int>(device.size()));
}

void Bar3DScene::Polyline(std::initializer_list<CubePoint> points) const
{
    // The line stays open and is not filled: three points give two segments, as the grids need to
    // run over one plane and on to the next.
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const CubePoint& pt : points)
        device.push_back(At(pt));
    ::Polyline(frame.Dc(), device.data(), static_cast<int>(device.size()));
}

void B3_DrawWalls(const Bar3DScene& scene)
{
    constexpr int s = kCubeSide;
    FaceBrush brush(scene.frame);
    FillWith(scene.frame, brush, 85);
    scene.Polygon({ { 0, 0, 0 }, { s, 0, 0 }, { s, s, 0 }, { 0, s, 0 } });
    FillWith(scene.frame, brush, 70);
    // Only one side wall is drawn, at x = 0 for a negative dx and at the far end of x otherwise,
    // since a wall on the other side would stand before the bars.
    if (scene.projection.View().dx < 0)
        scene.Polygon({ { 0, 0, 0 }, { 0, 0, s }, { 0, s, s }, { 0, s, 0 } });
    else
        scene.Polygon({ { s, s, 0 }, { s, s, s }, { s, 0, s }, { s, 0, 0 } });
    FillWith(scene.frame, brush, 100);
    scene.Polygon({ { 0, s, 0 }, { 0, s, s }, { s, s, s }, { s, s, 0 } });
}

void B3_DrawGrids(const Bar3DScene& scene)
{
    constexpr int s = kCubeSide;
    const BarFrame& frame = scene.frame;
    const HDC hdc = frame.Dc();
    const int dx = scene.projection.View().dx;
    gdi::ScopedSaveDC saved(hdc);
    // The caller has set an opaque background, which would fill the gaps of a broken pen; the
    // saved state brings that mode back afterwards.
    SetBkMode(hdc, TRANSPARENT);
    {
        gdi::GdiObject<HPEN> pen = GridPen(frame.Settings().tgrk);
        gdi::ScopedSelect selected(hdc, pen);
        const int categories = frame.Categories();
        // The box's own edges need no category line. With no categories the loop does not run, so
        // MulDiv gets no zero divisor.
        for (int i = 1; i < categories; ++i) {
            const int x = MulDiv(i, s, categories);
            scene.Polyline({ { x, 0, 0 }, { x, s, 0 }, { x, s, s } });
        }
        const int series = frame.SeriesCount();
        for (int j = 1; j <= series; ++j) {
            const int z = MulDiv(j, s, series);
            if (dx <= 0)
                scene.Polyline({ { s, z, 0 }, { 0, z, 0 }, { 0, z, s } });
            else
                scene.Polyline({ { 0, z, 0 }, { s, z, 0 }, { s, z, s } });
        }
    }
    gdi::GdiObject<HPEN> pen = GridPen(frame.Settings().tgrx);
    gdi::ScopedSelect selected(hdc, pen);
    // These are the quarters B3_GetTickY uses, so each line meets its tick; heights 0 and 4 are
    // the edges of the walls.
    for (int k = 1; k <= 3; ++k) {
        const int y = MulDiv(k, s, 4);
        if (dx < 0)
            scene.Polyline({ { s, s, y }, { 0, s, y }, { 0, 0, y } });
        else
            scene.Polyline({ { 0, s, y }, { s, s, y }, { s, 0, y } });
    }
}

void B_Paint3D(BarFrame& frame, RECT rc, const BarValueScale& scale)
{
    const HDC hdc = frame.Dc();
    SetBkMode(hdc, TRANSPARENT);
    Fonts3D fonts;
    RECT box = B3_AdjustChartRect(frame, rc, scale, fonts);
    const int sideways = (gdi::Width(box)) / 10;
    const int shiftX = frame.Settings().shfx;
    // Both edges move by the same tenth of the width, so the box keeps its size: 45 to 355 becomes
    // 76 to 386 for a shift below 50.
    box.left += shiftX < 50 ? sideways : -sideways;
    box.right += shiftX < 50 ? sideways : -sideways;
    const bool metafile = frame.Metafile();
    // For a metafile both resolutions are passed as 1, so those of the reference device do not
    // enter the projection.
    const BarProjection projection = BarProjection::ForBox(box, shiftX, frame.Settings().shfy,
        metafile ? 1 : GetDeviceCaps(hdc, LOGPIXELSY), metafile ? 1 : GetDeviceCaps(hdc, LOGPIXELSX));
    StoreProjection(frame.Chart(), projection);
    const Bar3DScene scene { frame, projection };

    SetBkMode(hdc, OPAQUE);
    // Later figures paint over earlier ones, so the walls come first, their grids next and the
    // bars after both.
    B3_DrawWalls(scene);
    B3_DrawGrids(scene);
    const double top = std::max(std::fabs(scale.min), scale.max);
    B3_DrawBars(scene, top);
    if (fonts.value)
        B3_DrawValues(scene, box, fonts, scale.min, top, scale.step);
    if (fonts.label && frame.Settings().serf != 0)
        B3_DrawLabels(scene, fonts);
    // The fonts made for this drawing are released on return; selecting a stock font makes sure
    // the context does not hold one of them then.
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
}

} // namespace jvchart
