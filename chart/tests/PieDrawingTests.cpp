// Pie geometry and drawing: the sine table, layouts, turned secondary pies, cut offsets, arc
// steps, window frames on screen and not in metafiles, edge-on bars, untilted cut sectors,
// connectors, and areas and values at their extremes.
#include "PieFixture.h"

#include "pie/PieCanvas.h"
#include "pie/PieGeometry.h"

#include <pravane/gdi/Rects.h>
#include <testkit/PixelCanvas.h>
#include <win32/Gdi.h>

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

using pietest::EngineOver;
using pietest::Pies;
using pietest::Sectors;

// The canvas pixel of a COLORREF.
uint32_t PixelOf(COLORREF color)
{
    // A COLORREF keeps red in its low byte and the canvas keeps blue there, so the outer bytes
    // change places and green stays: 0xFF0055 becomes 0x5500FF.
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

std::set<uint32_t> Colours(const testkit::PixelCanvas& canvas)
{
    // Positions are dropped on purpose: the tests ask only whether a colour occurs anywhere in the
    // picture.
    const std::vector<uint32_t> pixels = canvas.Pixels();
    return std::set<uint32_t>(pixels.begin(), pixels.end());
}

TEST(PieGeometry, SinesAndCosinesComeFromTheTable)
{
    struct Case {
        int angle;
        int sine;
        int cosine;
    };
    // Results are whole numbers scaled by 10000, so the sine of 30 degrees is 5000. Angles outside
    // 0 to 360 are not wrapped: -1 and 361 give 0 for the sine and the cosine alike, so a caller
    // has to bring an angle into range first.
    constexpr Case kCases[] = { { 0, 0, 10000 }, { 1, 175, 9998 }, { 30, 5000, 8660 }, { 90, 10000, 0 },
        { 135, 7071, -7071 }, { 180, 0, -10000 }, { 270, -10000, 0 }, { 300, -8660, 5000 }, { 360, 0, 10000 },
        { -1, 0, 0 }, { 361, 0, 0 } };
    for (const Case& t : kCases) {
        EXPECT_EQ(jvchart::PieSin(t.angle), t.sine) << t.angle;
        EXPECT_EQ(jvchart::PieCos(t.angle), t.cosine) << t.angle;
    }
}

TEST(PieGeometry, MultipleLayoutCentresOddRows)
{
    auto one = EngineOver(2, 1, [](int s, int) { return s; });
    const RECT single = Pies(*one)[0]->rcPie;
    EXPECT_EQ(single.left, 50);
    EXPECT_EQ(gdi::Width(single), 900);
    EXPECT_EQ(single.top, 100);
    EXPECT_EQ(gdi::Height(single), 600);

    // Three pies share the rectangle that the single pie fills, 50 to 950 by 100 to 700, as two
    // rows of 450 by 300 cells. The odd pie stands in the top row, centred at 50 + (900 - 450) / 2
    // = 275.
    auto three = EngineOver(2, 3, [](int s, int) { return s; });
    const auto pies = Pies(*three);
    const RECT expected[] = { { 275, 100, 725, 400 }, { 50, 400, 500, 700 }, { 500, 400, 950, 700 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pies[i]->rcPie.left, expected[i].left) << i;
        EXPECT_EQ(pies[i]->rcPie.top, expected[i].top) << i;
        EXPECT_EQ(pies[i]->rcPie.right, expected[i].right) << i;
        EXPECT_EQ(pies[i]->rcPie.bottom, expected[i].bottom) << i;
    }
}

TEST(PieGeometry, LinkedSecondaryPiesFaceTheirSector)
{
    for (int turn : { 1, 0 }) {
        auto engine = EngineOver(
            3, 2, [](int s, int c) { return s + c; }, 1);
        engine->m_Data.bTurn45 = turn;
        // The flag is set before the layout call and the pies are fetched after it, so nTiltH
        // below answers to the new flag: 45 when it is set, 90 when it is clear.
        engine->PInstallListPie(1000, 800, 1);
        const auto pies = Pies(*engine);
        ASSERT_EQ(pies.size(), 2u);
        EXPECT_EQ(pies[1]->nTiltH, turn ? 45 : 90);
        const SECTORSTRUCT& first = *Sectors(*pies[0])[0];
        // The main pie is turned by the middle angle of its first sector, which brings that sector
        // round to the secondary pie.
        EXPECT_EQ(pies[0]->nRotation, (first.nStartAngle + first.nEndAngle) / 2);
    }
}

TEST(PieGeometry, EachCutLevelMovesATenthOfTheRim)
{
    auto engine = EngineOver(4, 1, [](int, int) { return 1.0; });
    const PIESTRUCT& pie = *Pies(*engine)[0];
    const SECTORSTRUCT& sector = *Sectors(pie)[1];
    // The uncut frame supplies the radii from which the rim point at the sector's middle angle is
    // computed; the cut offsets are measured against that point.
    const jvchart::SectorFrame plain
        = jvchart::TurnSector(pie, sector, sector.nStartAngle, sector.nEndAngle, 0);
    const POINT rim
        = jvchart::ArcPoint(pie, sector, (sector.nStartAngle + sector.nEndAngle) / 2, plain.rx, plain.ry);
    EXPECT_EQ(plain.offset.x, 0);
    for (int cut : { 2, 11, 50 }) {
        const jvchart::SectorFrame frame
            = jvchart::TurnSector(pie, sector, sector.nStartAngle, sector.nEndAngle, cut);
        // Level 1 means no shift and level 11 a full rim's distance. The division comes before the
        // multiplication, so the remainder is lost first: a rim coordinate of 7071 moves by 707 at
        // level 2 and by 7070, not 7071, at level 11. Changing the order would shift the results.
        EXPECT_EQ(frame.offset.x, rim.x / 10 * (cut - 1)) << cut;
        EXPECT_EQ(frame.offset.y, rim.y / 10 * (cut - 1)) << cut;
    }
}

TEST(PieDrawing, ArcStepsFollowThePieSize)
{
    struct Case {
        int height; // the window is 3/4 of it high and far wider
        int step;
    };
    // The pie windows are about 100, 400 and 15 high, and the 2000 width keeps the height the
    // smaller side. The smaller the pie, the coarser its arc step, and the step stays at 1 for the
    // large one.
    constexpr Case kCases[] = { { 134, 2 }, { 534, 1 }, { 20, 13 } };
    for (const Case& t : kCases) {
        auto engine = EngineOver(3, 1, [](int s, int) { return s; });
        testkit::PixelCanvas canvas(2000, t.height);
        engine->DrawGraph(canvas.dc(), 0, 0, 2000, t.height);
        EXPECT_EQ(engine->m_nArcStep, t.step) << t.height;
    }
}

TEST(PieDrawing, ScreensFrameEachWindowMetafilesDoNot)
{
    constexpr COLORREF kFrame = 0xFF0055;
    auto engine = EngineOver(4, 2, [](int s, int) { return s; });
    testkit::PixelCanvas screen(400, 300);
    engine->DrawGraph(screen.dc(), 0, 0, 400, 300);
    const std::set<uint32_t> onScreen = Colours(screen);
    // Finding the frame colour here gives the metafile check below its meaning: the same engine
    // does draw frames, so their absence there comes from the kind of device.
    EXPECT_TRUE(onScreen.count(PixelOf(kFrame)));
    for (const SECTORSTRUCT* sector : Sectors(*Pies(*engine)[0]))
        EXPECT_TRUE(onScreen.count(PixelOf(sector->crColor))) << std::hex << sector->crColor;

    // The recording sets only a window extent of 4000 by 3000 and leaves the viewport to whoever
    // plays it. The 400 by 300 viewport below then shrinks the picture tenfold to fill the canvas.
    HDC recorder = CreateMetaFileA(nullptr);
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetWindowExtEx(recorder, 4000, 3000, nullptr);
    engine->DrawGraph(recorder, 0, 0, 4000, 3000);
    HMETAFILE metafile = CloseMetaFile(recorder);
    testkit::PixelCanvas played(400, 300);
    // The mode has to be set before the viewport extent, because MM_TEXT ignores extents.
    SetMapMode(played.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(played.dc(), 400, 300, nullptr);
    PlayMetaFile(played.dc(), metafile);
    DeleteMetaFile(metafile);
    const std::set<uint32_t> inMetafile = Colours(played);
    EXPECT_FALSE(inMetafile.count(PixelOf(kFrame)));
    // The sector colours show that the recording really drew the pie; a blank picture would pass
    // the frame check too.
    for (const SECTORSTRUCT* sector : Sectors(*Pies(*engine)[0]))
        EXPECT_TRUE(inMetafile.count(PixelOf(sector->crColor))) << std::hex << sector->crColor;
    // Drawing into the metafile used an area 4000 wide, yet the stored chart rectangle must still
    // be the screen's.
    EXPECT_EQ(engine->m_Data.rcChart.right, 400) << "the last screen area is kept";
}

TEST(PieDrawing, EdgeOnPiesAreBarsAndUntiltedCutSectorsTheirTopOnly)
{
    auto engine = EngineOver(4, 1, [](int s, int) { return s; });
    PIESTRUCT& pie = *Pies(*engine)[0];
    pie.nTiltH = 0;
    pie.nTiltV = 90;
    // The hand-set angles have to outlast the Rebuild that follows, and bKept is set before it for
    // that. The pies and sectors are fetched again afterwards instead of reusing the reference.
    pie.bKept = 1;
    engine->Rebuild();
    testkit::PixelCanvas canvas(400, 300);
    engine->DrawGraph(canvas.dc(), 0, 0, 400, 300);
    const auto sectors = Sectors(*Pies(*engine)[0]);
    for (const SECTORSTRUCT* sector : sectors) {
        EXPECT_EQ(sector->ptEdge1.y, 0) << "corners lie along the bar";
        EXPECT_EQ(sector->ptEdge2.y, 0);
        EXPECT_LT(sector->ptEdge1.x, sector->ptEdge2.x);
    }

    // With both tilts at 0 the pie is seen straight from above, so nothing but sector tops can
    // show. Cut level 4 moves the second sector out by three tenths of the rim, which would bare
    // its cut faces on a tilted pie.
    Pies(*engine)[0]->nTiltV = 0;
    sectors[1]->bCut = 4;
    engine->Rebuild();
    // Colours looks at the whole canvas, so anything left from the bar would be counted in the
    // second picture.
    canvas.Clear();
    engine->DrawGraph(canvas.dc(), 0, 0, 400, 300);
    const std::set<uint32_t> colours = Colours(canvas);
    for (const SECTORSTRUCT* sector : Sectors(*Pies(*engine)[0])) {
        EXPECT_TRUE(colours.count(PixelOf(sector->crColor)));
        // Shade 2 of a sector's colour is its side wall and shade 1 its cut face, so either one in
        // the picture means that more than the top was drawn.
        EXPECT_FALSE(colours.count(PixelOf(jvchart::ShadeColor(2, sector->crColor)))) << "no side wall";
    }
    // Red's cut-face shade is no other colour of the chart (yellow's is the labels' olive).
    ASSERT_EQ(Sectors(*Pies(*engine)[0])[0]->crColor, 0x0000FFu);
    EXPECT_FALSE(colours.count(PixelOf(jvchart::ShadeColor(1, 0x0000FF)))) << "no cut face";
}

// Each drawing places every value and label box at its sector's anchor for the pie's present
// form and tilt, so a pie turned, tilted or set edge-on since its last drawing shows its texts
// where a pie drawn that way from the start shows them.
TEST(PieDrawing, TextsFollowTheirSectorsWhenThePieTurnsOrStandsEdgeOn)
{
    struct Case {
        int rotation;
        int tiltV;
    };
    constexpr Case kCases[] = { { 90, 30 }, { 200, 60 }, { 0, 90 } };
    // The angles are changed with no Rebuild afterwards, so the next DrawGraph alone has to move
    // the text boxes.
    const auto turned = [](PieChart& engine, const Case& t) {
        PIESTRUCT& pie = *Pies(engine)[0];
        pie.nRotation = t.rotation;
        pie.nTiltV = t.tiltV;
        pie.nTiltH = 0;
    };
    const auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& t : kCases) {
        auto moved = EngineOver(5, 1, [](int s, int) { return s; });
        testkit::PixelCanvas canvas(400, 300);
        moved->DrawGraph(canvas.dc(), 0, 0, 400, 300);
        // A copy, not a reference: the next drawing overwrites the box in the sector.
        const RECT firstValue = Sectors(*Pies(*moved)[0])[1]->tValue.rcText;
        turned(*moved, t);
        moved->DrawGraph(canvas.dc(), 0, 0, 400, 300);

        // This pie gets its angles before its first drawing, so it holds no boxes from an earlier
        // position and serves as the reference.
        auto fresh = EngineOver(5, 1, [](int s, int) { return s; });
        turned(*fresh, t);
        fresh->DrawGraph(canvas.dc(), 0, 0, 400, 300);
        const auto movedSectors = Sectors(*Pies(*moved)[0]);
        const auto freshSectors = Sectors(*Pies(*fresh)[0]);
        ASSERT_EQ(movedSectors.size(), freshSectors.size());
        // If the boxes ignored the angles altogether, the moved and the fresh pie would still
        // agree. This check makes sure that the turn had an effect.
        EXPECT_FALSE(same(movedSectors[1]->tValue.rcText, firstValue)) << t.rotation << ": the text stayed";
        for (size_t i = 0; i < movedSectors.size(); ++i) {
            EXPECT_TRUE(same(movedSectors[i]->tValue.rcText, freshSectors[i]->tValue.rcText))
                << t.rotation << " sector " << i;
            EXPECT_TRUE(same(movedSectors[i]->tLabel.rcText, freshSectors[i]->tLabel.rcText))
                << t.rotation << " sector " << i;
        }
    }
}

TEST(PieDrawing, ConnectorsJoinTheSectorWithoutCrossing)
{
    auto engine = EngineOver(
        3, 2, [](int s, int c) { return s + c; }, 1);
    testkit::PixelCanvas canvas(600, 400);
    engine->DrawGraph(canvas.dc(), 0, 0, 600, 400);
    const auto pies = Pies(*engine);
    // Built over the same 600 by 400 area as the drawing, so PieOut gives the pixels where the
    // engine put the corners.
    jvchart::PieCanvas mapping(canvas.dc(), false, { 0, 0, 600, 400 }, { 0, 0, 600, 400 });
    mapping.SetPieWindow(pies[0]->rcPie);
    const SECTORSTRUCT& sector = *Sectors(*pies[0])[0];
    const POINT E1 = mapping.PieOut(sector.ptEdge1);
    const POINT E2 = mapping.PieOut(sector.ptEdge2);
    // PieOut works within the window set last, so the sector's corners had to be mapped under the
    // first pie's window before switching to the second's.
    mapping.SetPieWindow(pies[1]->rcPie);
    const POINT B1 = mapping.PieOut(pies[1]->ptBarEnds[0]);
    const POINT B2 = mapping.PieOut(pies[1]->ptBarEnds[1]);
    ASSERT_EQ(B1.x, B2.x) << "a vertical base";
    // The upper base end goes to the upper corner: the lines' heights keep their order.
    const POINT upper = E1.y < E2.y ? E1 : E2;
    const POINT lower = E1.y < E2.y ? E2 : E1;
    // Device y grows downwards, so the smaller y is the upper end. With both pairs in the same
    // order, the two connectors cannot cross.
    EXPECT_LT(B1.y, B2.y);
    EXPECT_LE(upper.y, lower.y);
    // Line ink at the middle of each connector.
    const POINT middles[]
        = { { (B1.x + upper.x) / 2, (B1.y + upper.y) / 2 }, { (B2.x + lower.x) / 2, (B2.y + lower.y) / 2 } };
    for (const POINT& m : middles) {
        // Rounding may put the line a pixel away from the computed middle, so black anywhere in
        // the surrounding 3 by 3 block counts.
        bool inked = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                inked = inked || canvas.Pixel(m.x + dx, m.y + dy) == 0;
        EXPECT_TRUE(inked) << m.x << "," << m.y;
    }
}

TEST(PieDrawing, ExtremeAreasAndValuesDrawWithoutFault)
{
    // There is nothing to compare in these loops: the test is that every drawing returns. The
    // areas are a single pixel, two far longer than the 120-pixel canvas, and an empty one; the
    // values leave a pie with a sum of zero, a negative sum or NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RECT kAreas[] = { { 0, 0, 1, 1 }, { 0, 0, 1000, 100 }, { 0, 0, 100, 1000 }, { 5, 5, 5, 5 } };
    for (int grtp = 1; grtp <= 4; ++grtp)
        for (double value : { 0.0, -4.0, nan }) {
            auto engine = EngineOver(3, 3, [&](int, int) { return value; });
            engine->m_pSettings->grtp = grtp;
            for (const RECT& area : kAreas) {
                testkit::PixelCanvas canvas(120, 120);
                engine->DrawGraph(canvas.dc(), area);
                HDC wmf = CreateMetaFileA(nullptr);
                engine->DrawGraph(wmf, area);
                // Closing ends the recording and yields the metafile handle, which is deleted at
                // once; kept handles would pile up over the 48 rounds.
                DeleteMetaFile(CloseMetaFile(wmf));
                HDC emf = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
                engine->DrawGraph(emf, area);
                DeleteEnhMetaFile(CloseEnhMetaFile(emf));
            }
        }

    // One pie of 10,000 sectors.
    auto many = EngineOver(10000, 1, [](int s, int) { return s % 7 + 1; });
    testkit::PixelCanvas canvas(300, 300);
    many->DrawGraph(canvas.dc(), 0, 0, 300, 300);
    // At 10,000 sectors the average one spans 0.036 degrees, far below a whole degree, and none
    // may be dropped for being too thin.
    EXPECT_EQ(Sectors(*Pies(*many)[0]).size(), 10000u);
}

} // namespace

namespace {

// The pie mapping the engine computes is the layer's isotropic one: the smaller side governs.
TEST(PieGeometry, PieUnitsMapAsTheIsotropicModeDoes)
{
    testkit::PixelCanvas canvas(400, 100);
    HDC dc = canvas.dc();
    for (const SIZE window : { SIZE { 400, 100 }, SIZE { 100, 400 } }) {
        // The order matters: the mode first, then the window extent, then the viewport extent,
        // which the isotropic mode shrinks to the smaller side. For 400 by 100 that leaves 100
        // pixels for 10000 units, with the origin at (200, 50) and y pointing up, so (-2500, 5000)
        // lands on (175, 0).
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExtEx(dc, 10000, 10000, nullptr);
        SetViewportExtEx(dc, window.cx, -window.cy, nullptr);
        SetViewportOrgEx(dc, window.cx / 2, window.cy / 2, nullptr);
        jvchart::PieCanvas mapping(dc, false, { 0, 0, window.cx, window.cy }, { 0, 0, window.cx, window.cy });
        mapping.SetPieWindow({ 0, 0, window.cx, window.cy });
        for (const POINT pie : { POINT { 10000, 0 }, POINT { 0, 10000 }, POINT { -2500, 5000 } }) {
            POINT device = pie;
            // LPtoDP reads the mapping from the device context, so the isotropic mode must still
            // be in force after the PieCanvas is made. Nothing is drawn, so points outside the
            // canvas do no harm.
            LPtoDP(dc, &device, 1);
            const POINT ours = mapping.PieOut(pie);
            EXPECT_EQ(ours.x, device.x) << window.cx << "x" << window.cy;
            EXPECT_EQ(ours.y, device.y) << window.cx << "x" << window.cy;
        }
        SetMapMode(dc, MM_TEXT);
    }
}

} // namespace
