// Painting a flow: the text lands inside its lines, a rectangle asked for is the only part
// painted, a caller's DC is used for one pass only, frames are drawn by kind and an inverted one
// drawn twice is gone; and what a flow tells its host: events, their suppression, its place.
#include "RectText.h"
#include "TestHost.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <testkit/PixelCanvas.h>

#include <gtest/gtest.h>

#include <string>

using testhost::Flow;

namespace {

struct Shown {
    explicit Shown(Flow& shown, int width = 200, int height = 120)
        : flow(shown)
        , canvas(width, height)
    {
        view.SetWindowDC(canvas.dc());
        view.AttachWord(&flow, 0, nullptr);
        RECT rect { 0, 0, width, height };
        view.SetScrollRect(rect);
        flow.Resize(&rect, 0);
    }
    ~Shown() { view.DetachWord(&flow); }

    Flow& flow;
    testkit::PixelCanvas canvas;
    testhost::View view;
};

} // namespace

TEST(FlowDraw, TextLandsOnItsLinesAndTheRestIsBackground)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("First paragraph");
    flow.AddParagraph();
    flow.AddText("Second one");
    Shown shown(flow);
    flow.background = RGB(255, 255, 0);
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);

    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    if (!IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH))
        p.NextBreak();
    int top = 0;
    for (int paragraph = 0; paragraph < 2; ++paragraph, p.NextBreak()) {
        auto* mark = static_cast<DHardBreak*>(p.GetPiece());
        DMetrics line;
        ASSERT_TRUE(mark->GetLineMetrics(0, line));
        bool ink = false;
        for (int y = top; y < top + line.height; ++y) {
            for (int x = 0; x < line.width; ++x)
                ink = ink || shown.canvas.Pixel(x, y) != 0xFFFF00;
        }
        EXPECT_TRUE(ink) << "paragraph " << paragraph;
        top += mark->GetHeightOfLines(-1);
    }
    // Below the text only the background was painted.
    for (int y = top; y < shown.canvas.Height(); ++y)
        ASSERT_EQ(shown.canvas.Pixel(5, y), 0xFFFF00u) << y;
}

TEST(FlowDraw, ARectangleAskedForIsTheOnlyPartPainted)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("Some text that wraps over several lines in a narrow flow");
    Shown shown(flow, 120);
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    const auto whole = shown.canvas.Pixels();

    shown.canvas.Clear(0x123456);
    RECT part { 10, 12, 70, 30 };
    flow.DrawWord(nullptr, BORDER_NONE, &part, 1);
    for (int y = 0; y < shown.canvas.Height(); ++y) {
        for (int x = 0; x < shown.canvas.Width(); ++x) {
            const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            const uint32_t expected
                = inside ? whole[static_cast<size_t>(y * shown.canvas.Width() + x)] : 0x123456;
            ASSERT_EQ(shown.canvas.Pixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(FlowDraw, ACallersDCServesOnePassAndTheTargetBeforeComesBack)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("Printed");
    Shown shown(flow);
    testkit::PixelCanvas other(200, 120);
    testkit::PixelCanvas caller(200, 120);

    for (HDC before : { static_cast<HDC>(nullptr), other.dc() }) {
        shown.view.SetTargetDC(before);
        flow.DrawWord(caller.dc(), BORDER_NONE, nullptr, 1);
        EXPECT_EQ(shown.view.GetTargetDC(), before);
        EXPECT_NE(RectText(caller.InkBox()), RectText(RECT {}));
        caller.Clear();
    }
    shown.view.SetTargetDC(nullptr);
    // Nothing reached the view's own DC.
    EXPECT_EQ(RectText(shown.canvas.InkBox()), RectText(RECT {}));
}

TEST(FlowDraw, FramesByKind)
{
    Flow flow;
    Shown shown(flow);
    RECT frame { 10, 10, 60, 40 };
    struct Case {
        BORDER_TYPE type;
        bool drawn;
    };
    for (const Case& c : { Case { BORDER_NONE, false }, Case { BORDER_DOTTED, true },
             Case { BORDER_3D, true }, Case { BORDER_INVERTED, true }, Case { 5, false } }) {
        shown.canvas.Clear();
        flow.DrawBorder(shown.canvas.dc(), DT_RASDISPLAY, c.type, &frame);
        const RECT ink = shown.canvas.InkBox();
        EXPECT_EQ(ink.right > ink.left, c.drawn) << c.type;
        if (c.drawn) { // inside the frame's rectangle, its right and bottom edges included
            EXPECT_TRUE(ink.left >= 10 && ink.top >= 10 && ink.right <= 61 && ink.bottom <= 41)
                << RectText(ink);
        }
    }
    // The inverted frame is gone when drawn again over any picture.
    for (int y = 0; y < shown.canvas.Height(); ++y) {
        for (int x = 0; x < shown.canvas.Width(); ++x)
            shown.canvas.Data()[y * shown.canvas.Width() + x]
                = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFF;
    }
    const auto before = shown.canvas.Pixels();
    flow.DrawBorder(shown.canvas.dc(), DT_RASDISPLAY, BORDER_INVERTED, &frame);
    EXPECT_FALSE(shown.canvas.Pixels() == before);
    flow.DrawBorder(shown.canvas.dc(), DT_RASDISPLAY, BORDER_INVERTED, &frame);
    EXPECT_TRUE(shown.canvas.Pixels() == before);
    // Off the screen only the three-dimensional frame is drawn.
    for (BORDER_TYPE type : { BORDER_DOTTED, BORDER_INVERTED }) {
        shown.canvas.Clear();
        flow.DrawBorder(shown.canvas.dc(), DT_RASPRINTER, type, &frame);
        EXPECT_EQ(RectText(shown.canvas.InkBox()), RectText(RECT {})) << type;
    }
    flow.DrawBorder(shown.canvas.dc(), DT_RASPRINTER, BORDER_3D, &frame);
    EXPECT_NE(RectText(shown.canvas.InkBox()), RectText(RECT {}));
}

TEST(FlowDraw, AnInvisibleFlowDrawsNothing)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("Hidden");
    Shown shown(flow);
    flow.SetVisible(0);
    EXPECT_EQ(flow.DrawWord(nullptr, BORDER_DOTTED, nullptr, 1), 0);
    EXPECT_EQ(RectText(shown.canvas.InkBox()), RectText(RECT {}));
}

TEST(FlowEvents, TheHostHearsEventsUnlessTheyAreSuppressed)
{
    Flow alone;
    alone.UpdateMenuState();
    EXPECT_EQ(alone.GetEventMask(), EVENT_MENU_STATE);
    EXPECT_EQ(alone.DoEventAction(nullptr, UNDO_NONE, nullptr), 0);

    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    view.eventAnswer = 7;
    flow.UpdateMenuState();
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].mask, EVENT_MENU_STATE);
    EXPECT_EQ(flow.DoEventAction(nullptr, UNDO_NONE, nullptr), 7);

    flow.SetEventMask(EVENT_SUPPRESSED);
    flow.SetEventMask(EVENT_WIDTH); // ignored while suppressed
    EXPECT_EQ(flow.GetEventMask(), EVENT_SUPPRESSED);
    EXPECT_EQ(flow.DoEventAction(nullptr, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(view.events.size(), 2u);
    flow.SetEventMask(0);
    EXPECT_EQ(flow.GetEventMask(), 0);
    view.DetachWord(&flow);
}

TEST(FlowGeometry, PositionsAndTruePlacesFollowTheView)
{
    Flow flow;
    flow.SetPosition(POINT { 5, 5 }, 1); // without a view only the type is kept
    EXPECT_EQ(flow.GetPositionType(), 1);

    testhost::View view;
    view.AttachWord(&flow, 1, nullptr);
    RECT rect { 0, 0, 100, 80 };
    flow.Resize(&rect, 0);
    flow.SetPosition(POINT { 30, 40 }, 0);
    RECT moved;
    flow.GetRect(&moved);
    EXPECT_EQ(RectText(moved), RectText(RECT { 30, 40, 130, 120 }));
    EXPECT_EQ(flow.GetPositionType(), 0);

    // The main flow draws less the view's scroll.
    flow.SetXScroll(7);
    flow.SetYScroll(20);
    RECT wrap;
    flow.GetWrapRect(&wrap, 1);
    EXPECT_EQ(RectText(wrap), RectText(RECT { 23, 20, 123, 65535 - 20 }));
    view.DetachWord(&flow);
}

TEST(FlowDraw, EveryCharacterIsDrawnWherePositionsPlaceIt)
{
    // Unit-font characters are bars one unit wide standing on the baseline; a justified
    // paragraph spreads its wrapped lines' words over the width.
    for (int align : { 0, 2, 6, 128 }) {
        Flow flow;
        flow.AddParagraph()->SetHAlign(align);
        flow.AddText("aa bb cc d eee ff", testhost::UnitFormat());
        flow.AddParagraph();
        flow.AddText("gg hh", testhost::UnitFormat());
        Shown shown(flow, 9, 60);
        flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        int inked = 0;
        do {
            if (p.GetPiece()->GetType() != PIECE_TEXT
                || static_cast<testhost::Text*>(p.GetPiece())->GetChar(p.GetOffset()) == ' ')
                continue;
            POINT at {};
            int lineStart = 1;
            p.ToXY(&at, WP_METRICS_LAZY, &lineStart);
            EXPECT_EQ(shown.canvas.Pixel(at.x, at.y + testhost::kUnitAscent - 1), 0u)
                << align << " at " << at.x;
            EXPECT_EQ(shown.canvas.Pixel(at.x, at.y + testhost::kUnitAscent), 0xFFFFFFu) << align;
            ++inked;
        } while (++p);
        EXPECT_EQ(inked, 16) << align;
        // Nothing else was drawn: one bar per character.
        int bars = 0;
        for (int y = 0; y < shown.canvas.Height(); ++y) {
            for (int x = 0; x < shown.canvas.Width(); ++x)
                bars += shown.canvas.Pixel(x, y) == 0 ? 1 : 0;
        }
        EXPECT_EQ(bars, 16 * testhost::kUnitAscent) << align;
    }
}

TEST(FlowGeometry, ANewSizeLaysOutAFlowThatDoesNotScrollAndMetricsCanBeForgotten)
{
    Flow flow;
    flow.AddParagraph();
    flow.AddText("aaaa bbbb cccc", testhost::UnitFormat());
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    RECT rect { 0, 0, 10, 100 };
    flow.Resize(&rect, 1);
    EXPECT_EQ(flow.GetUpdate()->NeedToUpdate(), 0);
    SIZE content {};
    flow.GetContentSize(&content, nullptr, 0);
    EXPECT_EQ(content.cy, 20); // two lines of the unit font
    // Without redraw the new width only marks the lines stale.
    rect.right = 5;
    flow.Resize(&rect, 0);
    EXPECT_EQ(flow.GetUpdate()->NeedToUpdate(), 1);
    rect.right = 14;
    flow.Resize(&rect, 1);
    EXPECT_EQ(flow.GetUpdate()->NeedToUpdate(), 0);

    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    while (p.GetPiece()->GetType() != PIECE_TEXT)
        ASSERT_TRUE(p.NextPieceHome(0));
    EXPECT_NE(p.GetPiece()->GetMetricsOf(0), nullptr);
    flow.UpdateMetrics();
    EXPECT_EQ(p.GetPiece()->GetMetricsOf(0), nullptr);
    EXPECT_EQ(flow.GetUpdate()->NeedToUpdate(), 1);
    view.DetachWord(&flow);
}

namespace {

// A run whose colours are "leave the DC's" (0xFFFFFFFF), as a host gives for text without one.
class DcColouredText : public testhost::Text {
public:
    using testhost::Text::Text;
    DPiece* Copy() const override { return new DcColouredText(*this); }
    int GetColors(COLORREF* text, COLORREF* background) override
    {
        *text = *background = 0xFFFFFFFF;
        return TRANSPARENT;
    }
};

} // namespace

TEST(FlowDraw, ARunWithoutColoursDrawsInTheDCsTextColour)
{
    Flow flow;
    flow.AddParagraph();
    flow.Append(new DcColouredText("WWWW", &flow));
    Shown shown(flow);
    SetTextColor(shown.canvas.dc(), RGB(0, 0, 255));
    flow.DrawWord(nullptr, BORDER_NONE, nullptr, 1);
    long blue = 0;
    for (int y = 0; y < shown.canvas.Height(); ++y) {
        for (int x = 0; x < shown.canvas.Width(); ++x) {
            const uint32_t pixel = shown.canvas.Pixel(x, y);
            const uint32_t red = pixel >> 16, green = (pixel >> 8) & 0xFF, blueLevel = pixel & 0xFF;
            blue += blueLevel > 200 && red < 60 && green < 60;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_EQ(GetTextColor(shown.canvas.dc()), RGB(0, 0, 255));
}
