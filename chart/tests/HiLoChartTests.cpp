// The high-low engine: its layout, the data check and its messages, the box, bars, ribbons and
// labels read back from a recorded metafile, every kind and view, and hostile input.
#include "hilo/HiLoShapes.h"

#include <jvchart/Chart.h>
#include <jvchart/HiLoChart.h>

#include <classlib/Dc.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <testkit/PixelCanvas.h>
#include <testkit/UiLog.h>
#include <win32/Gdi.h>
#include <win32/GdiEnhMetafiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#undef MessageBox // the ANSI alias hides the log's event kind of that name

namespace {

using jvchart::HiLoPoint;

constexpr COLORREF kHiLoRed = RGB(200, 0, 0);
constexpr COLORREF kHiLoBlue = RGB(0, 0, 200);
constexpr COLORREF kHiLoWhite = RGB(255, 255, 255);

struct Bar {
    double high, low, close, depth;
};

// A high-low engine over the bars (one series each), red then blue, on white, with the view and
// the label sizes given; grids off.
void FillBars(HiLoChart& chart, const std::vector<Bar>& bars, int shfx = 30, int shfy = 80, int labels = 0)
{
    chart.m_pSize->nCols = static_cast<int>(bars.size());
    chart.m_pSize->nRows = 4;
    ASSERT_EQ(chart.AllocBlocks(), 1);
    for (int s = 1; s <= chart.m_pSize->nCols; ++s) {
        const Bar& bar = bars[static_cast<size_t>(s) - 1];
        chart.SetColor(s, s == 1 ? kHiLoRed : kHiLoBlue);
        chart.SetSeriesLabel(s, ("Series" + std::to_string(1000 + s)).c_str());
        const double values[] = { bar.high, bar.low, bar.close, bar.depth };
        for (int c = 1; c <= 4; ++c)
            chart.SetValue(s, c, values[c - 1]);
    }
    CHARTSETTINGS& settings = *chart.m_pSettings;
    settings.grtp = 0;
    settings.shfx = shfx;
    settings.shfy = shfy;
    settings.bwdt = 50;
    settings.crBackground = kHiLoWhite;
    settings.tgrx = settings.tgrk = settings.tgy2 = 0;
    settings.serf = settings.vy1f = settings.vy2f = labels;
}

// Polygons with the colour of the brush they were filled with, and texts, of a recorded drawing.
struct Recorded {
    struct Shape {
        COLORREF brush; // CLR_INVALID for a stock brush
        std::vector<POINT> points;
        int MinX() const { return std::min_element(points.begin(), points.end(), ByX)->x; }
        int MaxX() const { return std::max_element(points.begin(), points.end(), ByX)->x; }
        int MinY() const { return std::min_element(points.begin(), points.end(), ByY)->y; }
        int MaxY() const { return std::max_element(points.begin(), points.end(), ByY)->y; }
        static bool ByX(POINT a, POINT b) { return a.x < b.x; }
        static bool ByY(POINT a, POINT b) { return a.y < b.y; }
    };
    std::vector<Shape> polygons;
    std::vector<std::string> texts;
    std::map<DWORD, COLORREF> brushes;
    COLORREF current = CLR_INVALID;

    std::vector<Shape> FilledWith(COLORREF colour) const
    {
        std::vector<Shape> out;
        for (const Shape& shape : polygons)
            if (shape.brush == colour)
                out.push_back(shape);
        return out;
    }
};

Recorded RecordDrawing(HiLoChart& chart, RECT rect)
{
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    chart.DrawGraph(recorder, rect.left, rect.top, rect.right, rect.bottom);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    Recorded recorded;
    HDC screen = CreateCompatibleDC(nullptr);
    EnumEnhMetaFile(
        screen, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            auto& out = *reinterpret_cast<Recorded*>(data);
            const DWORD* p = record->dParm;
            switch (record->iType) {
            case EMR_CREATEBRUSHINDIRECT:
                out.brushes[p[0]] = p[2];
                break;
            case EMR_CREATEPEN:
            case EMR_EXTCREATEFONTINDIRECTW:
            case EMR_DELETEOBJECT:
                out.brushes.erase(p[0]); // the slot holds no brush now
                break;
            case EMR_SELECTOBJECT:
                if (out.brushes.count(p[0]))
                    out.current = out.brushes[p[0]];
                else if (p[0] == (0x80000000u | NULL_BRUSH) || p[0] == (0x80000000u | WHITE_BRUSH))
                    out.current = CLR_INVALID;
                break;
            case EMR_POLYGON: {
                Recorded::Shape shape { out.current, {} };
                for (DWORD i = 0; i < p[4]; ++i)
                    shape.points.push_back(
                        { static_cast<LONG>(p[5 + 2 * i]), static_cast<LONG>(p[6 + 2 * i]) });
                out.polygons.push_back(shape);
                break;
            }
            case EMR_EXTTEXTOUTW: {
                const auto* units
                    = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(record) + p[10]);
                std::string text;
                for (DWORD i = 0; i < p[9]; ++i)
                    text += static_cast<char>(units[i]);
                out.texts.push_back(text);
                break;
            }
            default:
                break;
            }
            return 1;
        },
        &recorded, nullptr);
    DeleteDC(screen);
    DeleteEnhMetaFile(metafile);
    return recorded;
}

COLORREF DarkerBy(COLORREF c, int times)
{
    const int less = 40 * times;
    return RGB(
        std::max(GetRValue(c) - less, 0), std::max(GetGValue(c) - less, 0), std::max(GetBValue(c) - less, 0));
}

bool HiLoInkInside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// Five bars whose Lows start at 0 and whose largest High is 99.5.
const std::vector<Bar> kFiveBars
    = { { 40, 0, 20, 3 }, { 99.5, 10, 50, 6 }, { 60, 20, 30, 9 }, { 70, 5, 70, 12 }, { 30, 30, 30, 15 } };

TEST(HiLoChart, LayoutOfFiveBarsInTheSampleRectangle)
{
    HiLoChart chart;
    FillBars(chart, kFiveBars, 30, 80, 2);
    const Recorded recorded = RecordDrawing(chart, { 0, 0, 400, 300 });
    const HILOSTRUCT& r = *chart.m_pRecord;
    EXPECT_EQ(r.nBars, 5);
    EXPECT_FLOAT_EQ(r.fBarStep, 50);
    EXPECT_FLOAT_EQ(chart.m_fMargin, 0);
    EXPECT_EQ(r.nHalfWidth, 4);
    EXPECT_EQ(r.nTickLength, 8);
    EXPECT_EQ(r.nTickHalf, 3);
    EXPECT_FLOAT_EQ(r.fDepthLength, 15);
    EXPECT_NEAR(r.fTurn, 0.312, 1e-6);
    EXPECT_NEAR(r.fTilt, 0.468, 1e-6);
    EXPECT_FLOAT_EQ(r.fMax, 100);
    EXPECT_FLOAT_EQ(r.fMin, 0);
    EXPECT_FLOAT_EQ(r.fDepthRange, 18); // depths not shown
    EXPECT_NEAR(chart.m_fScaleY, 2.058, 1e-3);
    EXPECT_NEAR(chart.m_fBaseY, 51.77, 1e-2);
    EXPECT_EQ(chart.GtoLY(0), 248);
    EXPECT_EQ(chart.GtoLY(50), 145);
    EXPECT_EQ(chart.GtoLY(100), 42);
    EXPECT_STREQ(r.szFace, "Times New Roman");
    EXPECT_EQ(r.crColor1, kHiLoRed);
    EXPECT_EQ(r.crColor2, kHiLoBlue);

    // The box from 75 to 325 at the back wall.
    const auto white = recorded.FilledWith(kHiLoWhite);
    ASSERT_FALSE(white.empty());
    EXPECT_EQ(white[0].MaxX(), 325);
    // Fronts (at depth 18, shifted left) of bars centred at 100, 150 ... 300, with both ticks.
    const auto fronts = recorded.FilledWith(kHiLoRed);
    ASSERT_EQ(fronts.size(), 5u);
    const int shift = static_cast<int>(std::trunc(100 - 18 * (15.0f / 18) * std::sin(0.312f)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fronts[i].points.size(), 12u);
        EXPECT_NEAR((fronts[i].MinX() + fronts[i].MaxX()) / 2.0, shift + 50 * i, 1) << i;
    }
    // Value labels one above the smallest value, then a fifth of the range at a time; bar labels
    // of six characters.
    for (const char* text : { "1", "21", "41", "61", "81" })
        EXPECT_NE(std::find(recorded.texts.begin(), recorded.texts.end(), text), recorded.texts.end())
            << text;
    EXPECT_EQ(std::count(recorded.texts.begin(), recorded.texts.end(), "Series"), 5);
    EXPECT_EQ(std::find(recorded.texts.begin(), recorded.texts.end(), "101"), recorded.texts.end());
    // Nothing of the drawing's objects or fonts is kept.
    EXPECT_FALSE(chart.m_brFace1 || chart.m_brBack || chart.m_penBar1);
    EXPECT_EQ(r.hFontX | r.hFontY | r.hFontZ, 0u);
    EXPECT_EQ(chart.m_pRows[0], nullptr);
}

TEST(HiLoChart, ProjectionsOfTheThreeViews)
{
    // After a drawing into (10, 20, 410, 320) the engine keeps its view: depth 15 over 18 units.
    struct Case {
        const char* what;
        int shfx, shfy, rotated;
        HiLoPoint in;
        POINT want;
    };
    const float sinTurn = std::sin(0.312f), sinTilt = std::sin(0.468f), cosTurn = std::cos(0.312f),
                cosTilt = std::cos(0.468f);
    const float scale = 15.0f / 18;
    // The rotated view turns about the box's middle depth and the rectangle's centre (210, 170).
    const float x1 = -50 * cosTurn - (-9 * 3 * scale) * sinTurn;
    const float z1 = x1 * sinTurn + (-9 * 3 * scale) * cosTurn;
    const float y2 = (z1 * 0.00005f + 1) * (-40 * cosTilt + z1 * sinTilt);
    const Case kCases[] = {
        { "both angles 0: as it is", 50, 50, 0, { 100, 50, 18 }, { 110, 70 } },
        { "oblique, back wall", 30, 80, 0, { 100, 50, 0 }, { 110, 70 } },
        { "oblique, front", 30, 80, 0, { 100, 50, 18 },
            { 10 + static_cast<int>(100 - 15 * sinTurn), 20 + static_cast<int>(50 + 15 * sinTilt) } },
        { "rotated, the centre at middle depth", 30, 80, 1, { 200, 150, 9 }, { 210, 170 } },
        { "rotated, the back wall", 30, 80, 1, { 150, 110, 0 },
            { 10 + static_cast<int>(x1 + 200), 20 + static_cast<int>(y2 + 150) } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HiLoChart chart;
        FillBars(chart, kFiveBars, c.shfx, c.shfy);
        chart.m_pRecord->bFullRotation = c.rotated;
        testkit::PixelCanvas canvas(420, 330);
        chart.DrawGraph(canvas.dc(), 10, 20, 410, 320);
        const POINT p = chart.TransformPoint(c.in.x, c.in.y, c.in.z);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
    }
}

TEST(HiLoChart, SlotsShrinkWithManyBars)
{
    struct Case {
        int bars;
        float step, margin;
    };
    constexpr Case kCases[]
        = { { 1, 100, 0 }, { 12, 26 * 0.95f, 20 }, { 21, 16 * 0.85f, 60 }, { 40, 9 * 0.85f, 60 } };
    for (const Case& c : kCases) {
        HiLoChart chart;
        FillBars(chart, std::vector<Bar>(static_cast<size_t>(c.bars), { 5, 1, 2, 3 }));
        testkit::PixelCanvas canvas(420, 300);
        chart.DrawGraph(canvas.dc(), 0, 0, 400, 300);
        EXPECT_FLOAT_EQ(chart.m_pRecord->fBarStep, c.step) << c.bars;
        EXPECT_FLOAT_EQ(chart.m_fMargin, c.margin) << c.bars;
        EXPECT_EQ(
            jvchart::BoxLeft(*chart.m_pRecord, chart.m_fMargin), static_cast<int>(1.5f * c.step + c.margin));
    }
}

TEST(HiLoChart, DataCheckFindsEachFault)
{
    struct Case {
        const char* what;
        std::vector<Bar> bars;
        int bits;
        float max, min;
    };
    const Case kCases[] = {
        { "clean, close at high and low", { { 10, 2, 10, 1 }, { 8, 3, 3, 4 } }, 0, 10.5f, 2 },
        { "a million passes", { { 1000000, 0, 5, 0 } }, 0, 1000000.5f, 0 },
        { "just above a million", { { 1000000.5, 0, 5, 0 } }, 0x10, 0, 0 },
        { "not a number", { { 5, 1, std::nan(""), 1 } }, 0x10, 0, 0 },
        { "infinite depth", { { 5, 1, 2, std::numeric_limits<double>::infinity() } }, 0x10, 0, 0 },
        { "high below low", { { 5, 1, 2, 1 }, { 3, 4, 3.5, 1 } }, 8 | 4, 0, 0 },
        { "close outside", { { 5, 1, 6, 1 } }, 4, 0, 0 },
        { "negative low first", { { 5, -1, 2, 1 } }, 0x10 | 2, 0, 0 },
        { "negative high later", { { 5, 1, 2, 1 }, { -2, -3, -2.5, 1 } }, 0x10 | 2, 0, 0 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HiLoChart chart;
        FillBars(chart, c.bars);
        testkit::ClearUiLog();
        testkit::PixelCanvas canvas(200, 150);
        chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
        EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(),
            static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(c.bits))));
        if (c.bits) {
            EXPECT_EQ(canvas.InkBox().right, 0); // nothing drawn
            continue;
        }
        EXPECT_FLOAT_EQ(chart.m_pRecord->fMax, c.max);
        EXPECT_FLOAT_EQ(chart.m_pRecord->fMin, c.min);
        EXPECT_GT(canvas.InkBox().right, 0);
    }
}

TEST(HiLoChart, FaultsAreShownOncePerChangeOfTheData)
{
    HiLoChart chart;
    // A negative Low, a Close above its High, then a High below its Low: every fault.
    FillBars(chart, { { 5, -1, 7, 1 }, { 1, 3, 2, 1 } });
    testkit::ClearUiLog();
    testkit::PixelCanvas canvas(200, 150);
    for (int repaint = 0; repaint < 3; ++repaint)
        chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "\"Please enter a float between 0.0  and 1000000.0\"");
    EXPECT_EQ(boxes[1].text,
        "\"Your data contains an erroneous negative value(s), the chart is not drawn until they are "
        "corrected!\"\n");
    EXPECT_EQ(boxes[2].text, "\"Your data contains a high value less than the low value \"\n");
    EXPECT_EQ(boxes[3].text,
        "\"Your data contains a middle value which does not fall between the high and the low value\"\n");
    EXPECT_EQ(canvas.InkBox().right, 0);
    // An edit that leaves a fault says so again, once.
    chart.SetValue(1, 2, 2);
    chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    EXPECT_EQ(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 6u); // Close outside, High below Low
}

TEST(HiLoChart, EveryKindAndViewDrawsInsideItsRectangle)
{
    struct View {
        const char* what;
        int shfx, shfy;
        int rotated, flat, showDepth;
    };
    constexpr View kViews[] = {
        { "from above right", 30, 80, 0, 0, 0 },
        { "from above left", 80, 70, 0, 0, 1 },
        { "from below", 20, 10, 0, 0, 1 },
        { "from below left", 90, 20, 0, 0, 0 },
        { "rotated", 30, 80, 1, 0, 1 },
        { "rotated from below left", 75, 15, 1, 0, 0 },
        { "frontal solids", 50, 50, 0, 0, 0 },
        { "flat", 50, 50, 0, 1, 0 },
    };
    for (const View& v : kViews) {
        for (int kind = 0; kind <= 3; ++kind) {
            SCOPED_TRACE(std::string(v.what) + ", kind " + std::to_string(kind));
            HiLoChart chart;
            FillBars(chart, kFiveBars, v.shfx, v.shfy, 2);
            chart.m_pSettings->grtp = kind;
            chart.m_pSettings->tgrx = chart.m_pSettings->tgrk = chart.m_pSettings->tgy2 = 1;
            chart.m_pRecord->bFullRotation = v.rotated;
            chart.m_pRecord->bFlat = v.flat;
            chart.m_pRecord->bShowDepth = v.showDepth;
            testkit::PixelCanvas canvas(440, 340);
            const RECT frame { 20, 20, 420, 320 };
            chart.DrawGraph(canvas.dc(), frame.left, frame.top, frame.right, frame.bottom);
            const RECT ink = canvas.InkBox();
            EXPECT_TRUE(HiLoInkInside(ink, frame))
                << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
            EXPECT_GT(gdi::Width(ink), 150);
            int red = 0;
            for (uint32_t pixel : canvas.Pixels())
                red += pixel == 0xC80000u;
            EXPECT_GT(red, 20);
        }
    }
}

TEST(HiLoChart, FlatBarsStandAtTheirSlots)
{
    HiLoChart chart;
    FillBars(chart, kFiveBars, 50, 50);
    chart.m_pRecord->bFlat = 1;
    testkit::PixelCanvas canvas(401, 301);
    chart.DrawGraph(canvas.dc(), 0, 0, 400, 300);
    // Each bar is a red line from its Low to its High at 100, 150 ... 300.
    for (int i = 0; i < 5; ++i) {
        const Bar& bar = kFiveBars[static_cast<size_t>(i)];
        const int middle = chart.GtoLY(static_cast<float>((bar.high + bar.low) / 2));
        if (bar.high == bar.low)
            continue;
        EXPECT_EQ(canvas.Pixel(100 + 50 * i, middle), 0xC80000u) << i;
    }
    EXPECT_EQ(canvas.Pixel(125, chart.GtoLY(20)), 0xFFFFFFu);
}

TEST(HiLoChart, RibbonsShowTheEdgeFacingTheViewer)
{
    struct Case {
        const char* what;
        double secondClose;
        bool upper;
    };
    constexpr Case kCases[]
        = { { "rising close", 80, true }, { "falling close", 10, false }, { "level", 40, false } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HiLoChart chart;
        FillBars(chart, { { 90, 5, 40, 1 }, { 95, 5, c.secondClose, 1 } });
        chart.m_pSettings->grtp = 3;
        const Recorded recorded = RecordDrawing(chart, { 0, 0, 400, 300 });
        const auto edges = recorded.FilledWith(DarkerBy(kHiLoBlue, 2));
        const auto fronts = recorded.FilledWith(kHiLoBlue);
        ASSERT_EQ(edges.size(), 1u);
        ASSERT_EQ(fronts.size(), 1u);
        // The upper edge runs back from the front face's top, so it ends above the face's
        // bottom; the lower edge runs back from the face's bottom.
        if (c.upper)
            EXPECT_LT(edges[0].MaxY(), fronts[0].MaxY());
        else
            EXPECT_EQ(edges[0].MaxY(), fronts[0].MaxY());
        // Kind 3 has no ticks: the bar fronts are four-cornered.
        for (const auto& front : recorded.FilledWith(kHiLoRed))
            EXPECT_EQ(front.points.size(), 4u);
    }
}

TEST(HiLoChart, DepthsWithoutAnyDepthDrawAsHidden)
{
    auto draw = [](int showDepth) {
        HiLoChart chart;
        FillBars(chart, { { 9, 1, 5, 0 }, { 8, 2, 4, 0 } });
        chart.m_pRecord->bShowDepth = showDepth;
        auto canvas = std::make_unique<testkit::PixelCanvas>(200, 150);
        chart.DrawGraph(canvas->dc(), 0, 0, 199, 149);
        EXPECT_FLOAT_EQ(chart.m_pRecord->fDepthRange, 18);
        return canvas->Pixels();
    };
    EXPECT_EQ(draw(1), draw(0));
    // Bars of their own depths: depth labels 0, half and the whole range show.
    HiLoChart chart;
    FillBars(chart, { { 9, 1, 5, 4 }, { 8, 2, 4, 10 } }, 30, 80, 2);
    chart.m_pRecord->bShowDepth = 1;
    const Recorded recorded = RecordDrawing(chart, { 0, 0, 400, 300 });
    EXPECT_FLOAT_EQ(chart.m_pRecord->fDepthRange, 10);
    for (const char* text : { "0", "5", "10" })
        EXPECT_NE(std::find(recorded.texts.begin(), recorded.texts.end(), text), recorded.texts.end())
            << text;
}

TEST(HiLoChart, HostileInputDrawsOrNothing)
{
    // Stored label sizes and grid styles out of range, fewer than four categories, no series.
    {
        HiLoChart chart;
        FillBars(chart, kFiveBars);
        CHARTSETTINGS& settings = *chart.m_pSettings;
        settings.serf = settings.vy1f = settings.vy2f = 7;
        settings.tgrx = settings.tgrk = settings.tgy2 = 9;
        chart.m_pRecord->bShowDepth = 1;
        testkit::PixelCanvas canvas(200, 150);
        chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
        EXPECT_GT(canvas.InkBox().right, 0);
    }
    {
        HiLoChart chart;
        chart.m_pSize->nRows = 2;
        ASSERT_EQ(chart.AllocBlocks(), 1);
        testkit::PixelCanvas canvas(200, 150);
        chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
        EXPECT_FLOAT_EQ(chart.m_pRecord->fMax, 0.5f); // every bar at 0
        EXPECT_GT(canvas.InkBox().right, 0);
    }
    {
        HiLoChart chart;
        chart.m_pSize->nCols = 0;
        ASSERT_EQ(chart.AllocBlocks(), 1);
        testkit::PixelCanvas canvas(200, 150);
        chart.DrawGraph(canvas.dc(), 0, 0, 199, 149);
        EXPECT_EQ(canvas.InkBox().right, 0);
    }
    // Hostile values set by a host: reported once, nothing drawn.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (double value : { kInf, -kInf, std::nan(""), 1e308, -1e308, DBL_MAX, 1e30 }) {
        HiLoChart chart;
        FillBars(chart, kFiveBars);
        chart.SetValue(2, 1, value);
        testkit::ClearUiLog();
        testkit::PixelCanvas canvas(100, 80);
        chart.DrawGraph(canvas.dc(), 0, 0, 99, 79);
        chart.DrawGraph(canvas.dc(), 0, 0, 99, 79);
        EXPECT_EQ(canvas.InkBox().right, 0) << value;
        EXPECT_GE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 1u) << value;
        EXPECT_LE(testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(), 4u) << value;
    }
    // Rectangles empty, inverted, tiny and huge, on screen and in both metafile kinds; views and
    // the rotated box; two hundred bars, too many for a slot of one unit.
    const RECT rects[] = { { 10, 10, 10, 10 }, { 50, 50, 5, 5 }, { 0, 0, 1, 1 },
        { -500000, -500000, 500000, 500000 }, { INT_MIN, INT_MIN, INT_MAX, INT_MAX } };
    for (int rotated : { 0, 1 }) {
        HiLoChart chart;
        FillBars(chart, kFiveBars, 10, 10, 3);
        chart.m_pRecord->bFullRotation = rotated;
        chart.m_pSettings->grtp = 3;
        testkit::PixelCanvas canvas(64, 64);
        for (const RECT& r : rects) {
            chart.DrawGraph(canvas.dc(), r.left, r.top, r.right, r.bottom);
            for (HDC recorder :
                { CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr), CreateMetaFileA(nullptr) }) {
                chart.DrawGraph(recorder, r.left, r.top, r.right, r.bottom);
                if (GetObjectType(recorder) == OBJ_ENHMETADC)
                    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
                else
                    DeleteMetaFile(CloseMetaFile(recorder));
            }
        }
    }
    HiLoChart many;
    FillBars(many, std::vector<Bar>(200, { 5, 1, 2, 3 }), 30, 80, 1);
    many.m_pSettings->grtp = 3;
    testkit::PixelCanvas canvas(200, 150);
    many.DrawGraph(canvas.dc(), 0, 0, 199, 149);
    EXPECT_TRUE(HiLoInkInside(canvas.InkBox(), RECT { 0, 0, 200, 150 }));
    // Parts called outside a drawing find no bar and draw nothing.
    many.DrawBar(canvas.dc(), 10, 0);
    many.DrawBarLine(canvas.dc(), 10, 5);
    many.ReDrawLables(canvas.dc());
}

TEST(HiLoChart, TheChartObjectDrawsItAndNoLegend)
{
    DChart chart(CT_HILO);
    chart.UpdateChartData();
    testkit::PixelCanvas canvas(300, 220);
    CDC dc;
    dc.Attach(canvas.dc());
    chart.DrawL(&dc, CRect(0, 0, 299, 219), 1);
    EXPECT_EQ(canvas.InkBox().right, 0);
    chart.DrawG(&dc, CRect(0, 0, 299, 219));
    dc.Detach();
    EXPECT_GT(gdi::Width(canvas.InkBox()), 150);
    std::unique_ptr<CBitmap> bitmap(chart.GetChartBitmap(nullptr, 120, 90));
    ASSERT_TRUE(bitmap);
}

} // namespace
