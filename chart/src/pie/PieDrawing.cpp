// Drawing a pie chart: the entry, each pie's window, the back-to-front order of its sectors, and
// the connector lines of the linked subtypes.
#include "PieDrawing.h"

#include <jvchart/PieChart.h>

#include "PieCanvas.h"
#include "PieGeometry.h"
#include "PieInternals.h"
#include "PieSectors.h"
#include "PieTexts.h"

#include <jv32/Drawing.h>
#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Turns a chart rectangle into a frame, rebuilds the list of pies for its size and draws them one
// by one. Each pie has its window set on the shared canvas, its texts laid out and its title drawn
// before its sectors are painted from far to near. Connector lines come last, because they read
// edge points and bar ends from several pies. Drawing also writes to the engine and pie records,
// so some steps save values and put them back.
constexpr COLORREF kWindowFrameColor = 0xFF0055;
constexpr int kMetafileFrameSide = 600;

// Shortest distance between two directions, given their difference in degrees: 350 gives 10 and
// -270 gives 90. The result lies between 0 and 180.
int Fold(int degrees)
{
    const int d = std::abs(degrees) % 360;
    return d > 180 ? 360 - d : d;
}

// The end angle is excluded, so an angle on the border of two neighbours belongs to the one that
// starts there. Angles are compared as they stand, without wrapping.
bool Contains(const SECTORSTRUCT& sector, int angle)
{
    return sector.nStartAngle <= angle && angle < sector.nEndAngle;
}

std::vector<SECTORSTRUCT*> SectorsOf(const PIESTRUCT& pie)
{
    std::vector<SECTORSTRUCT*> sectors;
    for (SECTORSTRUCT* sector = PieChart::Sector(pie.hFirstSector); sector;
         sector = PieChart::Sector(sector->hNextSector))
        sectors.push_back(sector);
    return sectors;
}

// Draws one pie's sectors back to front, then its texts.
class PieDrawer {
public:
    // The drawer keeps references to its arguments, so they must outlive it. The arc step is
    // handed to the painter here, which is why DrawLaidOutPies sets it before each pie.
    PieDrawer(PieChart& engine, const jvchart::PieCanvas& canvas, jvchart::PieFonts& fonts, PIESTRUCT& pie)
        : m_engine(engine)
        , m_canvas(canvas)
        , m_fonts(fonts)
        , m_pie(pie)
        , m_painter(canvas, pie, engine.m_nArcStep, engine.m_bHatch != 0)
    {
    }

    void Draw()
    {
        const std::vector<SECTORSTRUCT*> sectors = SectorsOf(m_pie);
        const int form = jvchart::PieForm(m_pie);
        // Non-zero forms are drawn as bars in list order, where the index gives each bar its place
        // in the sequence; the far and near sorting below is not needed for them.
        if (form != 0) {
            for (size_t i = 0; i < sectors.size(); ++i) {
                m_painter.Bar(*sectors[i], static_cast<int>(i), form == 1);
                Texts(*sectors[i]);
            }
            return;
        }
        // The two angles lie half a turn apart. With a vertical tilt and a rotation of 0, the far
        // angle is 90 and the near one 270.
        const int F = m_pie.nTiltV != 0 ? Wrap(m_pie.nRotation + 90) : Wrap(m_pie.nRotation);
        const int N = m_pie.nTiltV != 0 ? Wrap(m_pie.nRotation + 270) : Wrap(m_pie.nRotation + 180);
        // The sector holding the far angle first, then by distance from it (list order on
        // ties), the one holding the near angle last.
        SECTORSTRUCT* farSector = nullptr;
        SECTORSTRUCT* nearSector = nullptr;
        std::vector<std::pair<int, SECTORSTRUCT*>> rest;
        for (SECTORSTRUCT* sector : sectors) {
            // A full-circle sector is drawn alone. Nothing has been painted yet at this point,
            // since the loop only sorts.
            if (sector->nEndAngle - sector->nStartAngle >= 360) {
                Whole(*sector);
                return;
            }
            // The far test comes first, so a sector holding both angles is taken as the far one.
            // With F = 90 and N = 270, sectors 0-120, 120-200, 200-300 and 300-360 are painted as
            // 0-120, 120-200 (distance 30), 300-360 (distance 150), then 200-300.
            if (!farSector && Contains(*sector, F))
                farSector = sector;
            else if (!Contains(*sector, N))
                rest.emplace_back(Fold(sector->nStartAngle - F), sector);
            else if (!nearSector)
                nearSector = sector;
        }
        std::stable_sort(
            rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const bool spanning = farSector && Contains(*farSector, N);
        if (farSector)
            Whole(*farSector);
        for (const auto& [distance, sector] : rest)
            Whole(*sector);
        // A sector holding both angles was painted first, so its neighbours may now cover its
        // front, and that part is painted again.
        if (spanning)
            RedrawFront(*farSector, N);
        else if (nearSector)
            Whole(*nearSector);
    }

private:
    // The remainder of a negative angle is negative in C++, so a turn is added: -30 becomes 330.
    static int Wrap(int angle) { return ((angle % 360) + 360) % 360; }

    void Whole(SECTORSTRUCT& sector)
    {
        // In hatch mode the faces of dark sectors other than the cut ones have white lines on
        // black, where a black outline would be lost.
        const bool whiteEdges = m_engine.m_bHatch && jvchart::IsDarkColor(sector.crColor);
        const gdi::GdiObject<HPEN> white(whiteEdges ? CreatePen(PS_SOLID, 1, 0xFFFFFF) : nullptr);
        const gdi::ScopedSelect pen(m_canvas.Dc(), white.Get());
        // The order matters: the top face goes over the side wall, and both go over the cut faces.
        m_painter.CutFaces(sector);
        m_painter.SideWall(sector, {});
        m_painter.TopFace(sector, {});
        Texts(sector);
    }

    // The front of a sector that holds both the far and the near angle, over its neighbours.
    void RedrawFront(SECTORSTRUCT& sector, int N)
    {
        jvchart::SplitState split;
        // The offset is taken from the full angles before they are narrowed, so the repainted part
        // lines up with the first pass.
        split.offset
            = jvchart::TurnSectorAxes(m_pie, sector, sector.nStartAngle, sector.nEndAngle, sector.bCut)
                  .offset;
        const SECTORSTRUCT kept = sector;
        // Keeps the part between the edge closer to the near angle and 15 degrees beyond that
        // angle. With N = 270, a sector 30-290 has distances 120 and 20, so mode 1 repaints
        // 255-290. With N = 90, a sector 70-300 has 20 and 150, so mode 2 repaints 70-105.
        if (Fold(sector.nStartAngle - N) < Fold(sector.nEndAngle - N)) {
            split.mode = 2;
            sector.nEndAngle = std::min((N + 15) % 360, sector.nEndAngle);
        } else {
            split.mode = 1;
            sector.nStartAngle = std::max((N + 345) % 360, sector.nStartAngle);
        }
        if (sector.nStartAngle < sector.nEndAngle) {
            m_painter.SideWall(sector, split);
            m_painter.TopFace(sector, split);
        }
        // The narrowing was only for painting. The edge points must again be those of the whole
        // sector, because DrawConnectors reads them once all pies are drawn.
        sector.nStartAngle = kept.nStartAngle;
        sector.nEndAngle = kept.nEndAngle;
        sector.ptEdge1 = kept.ptEdge1;
        sector.ptEdge2 = kept.ptEdge2;
    }

    // Runs straight after each sector's own faces, so sectors painted later can cover these texts.
    void Texts(const SECTORSTRUCT& sector)
    {
        jvchart::DrawSectorText(m_engine, m_canvas, m_fonts, sector.tValue, jvchart::TextMode::Value);
        jvchart::DrawSectorText(m_engine, m_canvas, m_fonts, sector.tLabel, jvchart::TextMode::Label);
    }

    PieChart& m_engine;
    const jvchart::PieCanvas& m_canvas;
    jvchart::PieFonts& m_fonts;
    PIESTRUCT& m_pie;
    jvchart::SectorPainter m_painter;
};

// Two lines from each secondary pie's base to the corners of the primary's sector it details,
// never crossing.
void DrawConnectors(PieChart& engine, jvchart::PieCanvas& canvas)
{
    PIESTRUCT* primary = PieChart::Pie(engine.m_Data.hPieList);
    if (!primary || primary->nKey != 1)
        return;
    // The clamp keeps the style within the GDI range from solid to dash-dot-dot. The width stays 1
    // because dashed styles need a pen no wider than that.
    const gdi::GdiObject<HPEN> pen(
        CreatePen(std::clamp(engine.m_Data.nLineStyle, 0, 4), 1, engine.m_Data.crLine));
    const gdi::ScopedSelect selectPen(canvas.Dc(), pen.Get());
    SetBkMode(canvas.Dc(), TRANSPARENT);
    for (const PIESTRUCT* pie = PieChart::Pie(primary->hNextPie); pie; pie = PieChart::Pie(pie->hNextPie)) {
        const SECTORSTRUCT* sector = jvchart::DetailedSector(engine, *primary, pie->nKey);
        if (!sector)
            continue;
        // Edge points are in the primary's pie units and bar ends in the secondary's, so the
        // window is switched before each pair is converted. The canvas is left on the last window
        // set.
        canvas.SetPieWindow(primary->rcPie);
        const POINT E1 = canvas.PieOut(sector->ptEdge1);
        const POINT E2 = canvas.PieOut(sector->ptEdge2);
        canvas.SetPieWindow(pie->rcPie);
        const POINT B1 = canvas.PieOut(pie->ptBarEnds[0]);
        const POINT B2 = canvas.PieOut(pie->ptBarEnds[1]);
        // Bar ends with equal x are compared by y, others by x, and B1 gets the edge with the
        // smaller coordinate. With B1 at y 50, B2 at y 150, E1 at y 120 and E2 at y 80, B1 joins
        // E2 and B2 joins E1.
        const bool vertical = B1.x == B2.x;
        const bool inOrder = vertical ? E1.y < E2.y : E1.x < E2.x;
        const POINT first[2] = { B1, inOrder ? E1 : E2 };
        const POINT second[2] = { B2, inOrder ? E2 : E1 };
        Polyline(canvas.Dc(), first, 2);
        Polyline(canvas.Dc(), second, 2);
    }
    primary->bState = static_cast<uint8_t>(primary->bState & ~4);
}

} // namespace

void PieChart::DrawGraph(HDC hdc, int left, int top, int right, int bottom)
{
    DrawGraph(hdc, RECT { left, top, right, bottom });
}

void PieChart::DrawGraph(HDC hdc, RECT rect)
{
    if (!hdc)
        return;
    const bool metafile = IsMetafileDC(hdc) != 0;
    m_bMetafile = metafile ? 1 : 0;
    // ToDevicePixels changes the mapping mode and origins of the context, so the caller's state is
    // saved first.
    const gdi::ScopedSaveDC saved(hdc);
    // While set, this flag suppresses the focus rectangle and makes DrawPies put back the previous
    // chart area.
    m_bOutput = metafile ? 1 : 0;
    m_Data.reserved516 = 0;

    // The frame the pies are laid out in: device pixels on screen, a long side of 600 for a
    // metafile, whose units the target rectangle keeps.
    RECT frame {};
    RECT target = rect;
    if (!metafile) {
        frame = jvchart::ToDevicePixels(hdc, rect);
        // The context now works in pixels, so frame and target coincide and Out changes nothing.
        target = frame;
    } else if (!jvchart::MetafileFrame(rect, frame)) {
        return;
    }
    jvchart::PieCanvas canvas(hdc, metafile, frame, target);
    jvchart::DrawPies(*this, canvas, metafile ? jvchart::WindowFrame::None : jvchart::WindowFrame::Screen);
    m_bOutput = 0;
}

namespace jvchart {

// Converts the corners first, while the caller's mapping is still in force, then resets the
// context to plain pixels. The corners are sorted because a mapping may flip an axis. The caller
// must save and restore the context.
RECT ToDevicePixels(HDC hdc, const RECT& rect)
{
    POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
    LPtoDP(hdc, corners, 2);
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    return { std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
        std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y) };
}

// Keeps the proportions of the rectangle: 12000 by 8000 gives 600 by 400, and 5000 by 10000 gives
// 300 by 600. An empty side returns false before the division and leaves the frame untouched.
// Widening before the subtraction avoids int overflow.
bool MetafileFrame(const RECT& rect, RECT& frame)
{
    const long long w = std::llabs(static_cast<long long>(rect.right) - rect.left);
    const long long h = std::llabs(static_cast<long long>(rect.bottom) - rect.top);
    if (w == 0 || h == 0)
        return false;
    frame = h < w ? RECT { 0, 0, kMetafileFrameSide, static_cast<int>(kMetafileFrameSide * h / w) }
                  : RECT { 0, 0, static_cast<int>(kMetafileFrameSide * w / h), kMetafileFrameSide };
    return true;
}

void DrawOnePie(PieChart& engine, const PieCanvas& canvas, PIESTRUCT& pie)
{
    // This changes the pie record itself, and the horizontal tilt wins. It comes before the layout
    // so that texts and sectors see the same tilt.
    if (pie.nTiltV != 0 && pie.nTiltH != 0)
        pie.nTiltV = 0; // tilted about one axis at a time
    LayOutPieTexts(engine, canvas, pie);
    if (pie.bFocus && !engine.m_bOutput) {
        const RECT window = Normalised(
            canvas.Out({ pie.rcPie.left, pie.rcPie.top }), canvas.Out({ pie.rcPie.right, pie.rcPie.bottom }));
        DrawFocusRect(canvas.Dc(), &window);
    }
    PieFonts fonts;
    DrawPieTitle(engine, canvas, fonts, pie);
    PieDrawer(engine, canvas, fonts, pie).Draw();
}

void DrawPies(PieChart& engine, PieCanvas& canvas, WindowFrame windowFrame)
{
    CHARTSETTINGS& settings = *engine.m_pSettings;
    if (settings.grtp != settings.nPieLayout)
        engine.PSwitchSubtype(settings.grtp);
    const RECT& frame = canvas.Frame();
    const int width = std::clamp(static_cast<int>(gdi::Width(frame)), 0, kLargestPieArea);
    const int height = std::clamp(static_cast<int>(gdi::Height(frame)), 0, kLargestPieArea);
    // Output keeps the area of the last screen drawing, which the host's pages work in.
    const RECT lastScreenArea = engine.m_Data.rcChart;
    // The pies are built with the frame as chart area, even for output; the former area is put
    // back only afterwards.
    engine.m_Data.rcChart = frame;
    engine.PDestroyPie();
    const int built = engine.PInstallListPie(width, height, 0);
    engine.PDeleteSaveList();
    if (engine.m_bOutput)
        engine.m_Data.rcChart = lastScreenArea;
    engine.m_Data.bReserved100 = 0;
    // Recorded even when nothing was built, so the next drawing does not switch the subtype again.
    settings.nPieLayout = settings.grtp;
    if (!built)
        return;

    DrawLaidOutPies(engine, canvas, windowFrame);
}

void DrawLaidOutPies(PieChart& engine, PieCanvas& canvas, WindowFrame windowFrame)
{
    HDC hdc = canvas.Dc();
    // Read before the loop and put back after it, so that drawing leaves this handle as it was.
    const uint32_t cursor = engine.PGetPieHand();
    for (uint32_t handle = engine.m_Data.hPieList; PIESTRUCT* pie = PieChart::Pie(handle);
         handle = pie->hNextPie) {
        const gdi::ScopedSaveDC pieState(hdc);
        // Must come first, since both the arc step and the drawing depend on the spans it sets.
        canvas.SetPieWindow(pie->rcPie);
        // Smaller pies get coarser arcs: a span of 50 gives 4, 100 gives 2 and 200 gives 1. Above
        // 400 MulDiv rounds to 0, which is raised to 1.
        engine.m_nArcStep = std::max(1, MulDiv(1, 200, canvas.PieSpan()));
        DrawOnePie(engine, canvas, *pie);
        if (windowFrame == WindowFrame::None)
            continue;
        // A pen of width 0 is always one pixel wide. The null brush below keeps the rectangle from
        // painting over the finished pie.
        const gdi::GdiObject<HPEN> pen(
            CreatePen(PS_SOLID, 0, windowFrame == WindowFrame::Screen ? kWindowFrameColor : 0));
        const gdi::ScopedSelect selectPen(hdc, pen.Get());
        const gdi::ScopedSelect noFill(hdc, GetStockObject(NULL_BRUSH));
        const POINT a = canvas.Out({ pie->rcPie.left, pie->rcPie.top });
        const POINT b = canvas.Out({ pie->rcPie.right, pie->rcPie.bottom });
        Rectangle(hdc, a.x, a.y, b.x, b.y);
    }
    engine.PSetPieHand(cursor);
    if (engine.m_Data.bLinked)
        DrawConnectors(engine, canvas);
}

} // namespace jvchart
