// Positions to points of the wrap rectangle and back, over flows laid out in the host's unit font
// (one unit per character, lines 10 high): the round trip over every position, clamping of points
// outside the text, the line-start flag, and a paragraph whose stored height outgrew its lines.
#include "TestHost.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using testhost::Flow;
using testhost::Mark;

namespace {

// A flow shown in one view whose wrap rectangle is `width` wide from (0, 0); it is laid out by
// the first hit test.
class CoordsDoc {
public:
    // `mirrored` runs the rectangle from right to left.
    explicit CoordsDoc(int width, bool mirrored = false)
    {
        m_view.AttachWord(&m_flow, 0, nullptr);
        RECT rect = mirrored ? RECT { width, 0, 0, 1000 } : RECT { 0, 0, width, 1000 };
        m_flow.Resize(&rect, 0);
    }

    Mark* Paragraph(const char* text)
    {
        Mark* mark = m_flow.AddParagraph();
        if (*text)
            m_flow.AddText(text, testhost::UnitFormat());
        return mark;
    }

    DPoint Head()
    {
        DPoint head = m_flow.GetCaretPosition();
        head.GoToHead();
        return head;
    }
    // The position `offset` characters from the head of the flow.
    DPoint At(int offset)
    {
        DPoint p = Head();
        p += offset;
        return p;
    }
    int OffsetOf(const DPoint& p) { return Head().GetDistanceC(p); }

    // The offset of the position under a point, and the line-start flag it leaves.
    int Hit(int x, int y, int* lineStart = nullptr, WP_POINT_CORRECTION correction = WP_POINT_BEFORE)
    {
        DPoint p = Head();
        POINT point { x, y };
        p.FromXY(&point, WP_METRICS_LAZY, lineStart, correction);
        return OffsetOf(p);
    }

    Flow m_flow;
    testhost::View m_view;
};

bool IsClosing(const DPoint& p)
{
    return IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING);
}

// Plain paragraphs, a numbered one and one holding an inline box.
void Fill(CoordsDoc& doc)
{
    doc.Paragraph("aa bb cc dd");
    Mark* item = doc.Paragraph("one two three");
    item->SetNumber(new testhost::Number);
    doc.Paragraph("x ");
    doc.m_flow.AddBox({ 3, 14 }, 18);
    doc.m_flow.AddText(" yy zz", testhost::UnitFormat());
    doc.Paragraph("");
    doc.Paragraph("last words");
}

} // namespace

TEST(PositionCoords, EveryPositionComesBackFromItsPoint)
{
    for (int width : { 3, 6, 9, 40, -9 }) {
        CoordsDoc doc(std::abs(width), width < 0);
        Fill(doc);
        doc.Hit(0, 0); // lays the flow out
        DPoint p = doc.Head();
        ++p;
        int checked = 0;
        for (; !IsClosing(p); ++p) {
            for (WP_POINT_CORRECTION correction : { WP_POINT_BEFORE, WP_POINT_NEAREST }) {
                POINT point {};
                p.ToXY(&point, WP_METRICS_LAZY, nullptr);
                EXPECT_EQ(doc.Hit(point.x, point.y, nullptr, correction), doc.OffsetOf(p))
                    << "width " << width << " point " << point.x << "," << point.y << " correction "
                    << correction;
            }
            ++checked;
        }
        EXPECT_GT(checked, 30);
    }
}

// One long word in a proportional font on one line: every point maps as in a flow made afresh
// with the same text, also after the run was hit tested and then edited one character at a time
// (the widths the run keeps for hit testing must follow the edits).
TEST(PositionCoords, ALongWordMapsEveryPointAsAFreshFlowDoesAfterEdits)
{
    std::string word;
    for (int i = 0; i < 300; ++i)
        word += "iWmlx"[(i * 7 + i / 5) % 5];
    struct Edit {
        int offset;
        const char* typed; // null deletes the character at the offset
    };
    const Edit edits[] = { { 150, "W" }, { 10, nullptr }, { 298, "i" }, { 0, "m" }, { 200, nullptr } };
    CoordsDoc doc(100000);
    doc.Paragraph("");
    wordhost::Text* run = doc.m_flow.AddText(word.c_str());
    auto hits = [](CoordsDoc& d) {
        std::string offsets;
        for (int x = -2; x < 300 * 20; x += 3)
            offsets += std::to_string(d.Hit(x, 5)) + " ";
        return offsets;
    };
    hits(doc); // lays out and keeps the widths
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.offset);
        if (e.typed) {
            run->Insert(nullptr, 1, 1, e.offset, e.typed, 1, UNDO_NONE, nullptr);
            word.insert(static_cast<size_t>(e.offset), e.typed);
        } else {
            run->Delete(nullptr, 1, e.offset, 1, UNDO_NONE, nullptr);
            word.erase(static_cast<size_t>(e.offset), 1);
        }
        doc.m_flow.Update(ACTION_FULL_LAYOUT, REDRAW_ALL, nullptr, nullptr, nullptr, 1);
        CoordsDoc fresh(100000);
        fresh.Paragraph("");
        fresh.m_flow.AddText(word.c_str());
        EXPECT_EQ(hits(doc), hits(fresh));
    }
}

TEST(PositionCoords, ABackwardRectangleRunsTheLineFromItsRightEdge)
{
    CoordsDoc doc(9, true);
    doc.Paragraph("aa bb");
    doc.Hit(0, 0);
    POINT point {};
    doc.At(3).ToXY(&point, WP_METRICS_LAZY, nullptr);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(doc.Hit(7, 0), 3);
    EXPECT_EQ(doc.Hit(9, 0), 1);
}

TEST(PositionCoords, PointsOutsideTheTextClampToTheNearestLine)
{
    CoordsDoc doc(4);
    doc.Paragraph("aa bb cc");
    doc.Paragraph("dd");
    // Lines: "aa " 1-4 and "bb " 4-7 and "cc" 7-9 at y 0, 10, 20; then "dd" 10-12 at 30.
    struct Case {
        int x, y;
        int offset;
        int lineStart;
    };
    const Case cases[] = {
        { -5, 12, 4, 1 }, // left of a line: its start
        { 50, 12, 6, 0 }, // right of a wrapped line: before its last blank
        { 50, 25, 9, 0 }, // right of a paragraph's last line: the paragraph's end
        { 1, -40, 2, 0 }, // above the flow: the first line
        { 1, 900, 11, 0 }, // below it: the last line
        { 50, 900, 12, 0 },
    };
    for (const Case& c : cases) {
        int lineStart = -1;
        EXPECT_EQ(doc.Hit(c.x, c.y, &lineStart), c.offset) << c.x << "," << c.y;
        EXPECT_EQ(lineStart, c.lineStart) << c.x << "," << c.y;
    }
}

TEST(PositionCoords, TheCorrectionPicksASideOfTheCharacterUnderThePoint)
{
    CoordsDoc doc(40);
    doc.Paragraph("a");
    doc.m_flow.AddBox({ 4, 8 }, 18);
    doc.m_flow.AddText("b", testhost::UnitFormat());
    // The box stands at x 1 to 5, between offsets 2 and 3.
    struct Case {
        int x;
        WP_POINT_CORRECTION correction;
        int offset;
    };
    const Case cases[] = {
        { 3, WP_POINT_NEAREST, 2 }, // its middle: before it
        { 4, WP_POINT_NEAREST, 3 }, // right of the middle: after it
        { 4, WP_POINT_BEFORE, 2 }, { 1, WP_POINT_AFTER, 3 }, // its left edge
        { 5, WP_POINT_BEFORE, 3 }, // its right edge is the next character's
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Hit(c.x, 2, nullptr, c.correction), c.offset) << c.x << " " << c.correction;
}

TEST(PositionCoords, ALineStartShowsAtThePreviousLineEndWhenTheFlagAsks)
{
    CoordsDoc doc(4);
    doc.Paragraph("aa bb cc");
    doc.Hit(0, 0);
    const DPoint p = doc.At(4);
    POINT point {};
    int lineStart = 0;
    p.ToXY(&point, WP_METRICS_LAZY, &lineStart);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(lineStart, 0);
    for (int* flag : { &lineStart, static_cast<int*>(nullptr) }) {
        lineStart = 1;
        p.ToXY(&point, WP_METRICS_LAZY, flag);
        EXPECT_EQ(point.x, 0);
        EXPECT_EQ(point.y, 10);
        EXPECT_EQ(lineStart, 1);
    }
}

// A paragraph whose stored height is larger than its lines (a stale cache): a point between the
// two sums takes the paragraph's last line instead of walking its lines again.
TEST(PositionCoords, APointBelowTheLinesOfAnOverlongParagraphTakesItsLastLine)
{
    CoordsDoc doc(4);
    Mark* first = doc.Paragraph("aa bb");
    doc.Paragraph("cc");
    doc.Hit(0, 0);
    ASSERT_EQ(first->GetHeightOfLines(-1), 20);
    first->GetCurrentLineInfo()->heightOfLines = 60;
    // Set by hand, not by a layout, so the paragraph tops kept with the old height are forgotten.
    doc.m_flow.GetUpdate()->ForgetParagraphTops();
    EXPECT_EQ(doc.Hit(1, 45), 5);
    EXPECT_EQ(doc.Hit(1, 65), 8);
}

// Each view keeps the tops of the paragraphs as its own width lays them out. When a view goes,
// those after it take lower numbers, and their points stay their own.
TEST(PositionCoords, AViewsPointsStayItsOwnWhenAnEarlierViewGoes)
{
    Flow flow;
    for (int i = 0; i < 3; ++i) {
        flow.AddParagraph();
        flow.AddText("aaaa bbbb cccc", testhost::UnitFormat());
    }
    testhost::View narrow;
    testhost::View wide;
    for (auto [view, width] : { std::pair { &narrow, 5 }, std::pair { &wide, 100 } }) {
        view->AttachWord(&flow, 0, nullptr);
        RECT rect { 0, 0, width, 1000 };
        view->Resize(&rect, 0);
    }
    flow.Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
    // The third paragraph's first character, three lines of 10 down each paragraph or one, and
    // the offset of the position under a point halfway down its first line.
    auto y = [&](int view) {
        flow.SetCurrentProcessor(view);
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        p += 31;
        POINT point {};
        p.ToXY(&point, WP_METRICS_LAZY, nullptr);
        return point.y;
    };
    auto hit = [&](int view, int y) {
        flow.SetCurrentProcessor(view);
        DPoint head = flow.GetCaretPosition();
        head.GoToHead();
        DPoint p = head;
        POINT point { 0, y };
        p.FromXY(&point, WP_METRICS_LAZY, nullptr, WP_POINT_BEFORE);
        return head.GetDistanceC(p);
    };
    EXPECT_EQ(y(0), 60);
    EXPECT_EQ(hit(0, 65), 31);
    EXPECT_EQ(y(1), 20);
    EXPECT_EQ(hit(1, 25), 31);
    flow.DetachProcessor(&narrow);
    EXPECT_EQ(hit(0, 25), 31);
    EXPECT_EQ(y(0), 20);
}

TEST(PositionCoords, VerticalMovesKeepTheHorizontalPlace)
{
    CoordsDoc doc(5);
    doc.Paragraph("aaaa bb cccc");
    doc.Paragraph("dd");
    doc.Paragraph("");
    doc.Paragraph("eeeeee");
    // Lines: "aaaa " 1-6, "bb " 6-9, "cccc" 9-13; "dd" 14-16; an empty line at 17; "eeeeee" 18-24.
    struct Case {
        int from;
        bool down;
        int keepX;
        int result;
        int to;
    };
    const Case cases[] = {
        { 4, true, 1, 1, 8 }, // x 3 stops before the wrapped line's last blank
        { 4, true, 0, 1, 9 }, // the logical move keeps the character offset instead
        { 8, true, 1, 1, 11 }, { 11, false, 1, 1, 8 },
        { 12, true, 1, 1, 16 }, // into the next paragraph, at its end
        { 15, false, 1, 1, 10 }, { 3, false, 1, 0, 3 }, // the first line and the last stay
        { 20, true, 1, 0, 20 }, { 22, false, 1, 1, 17 }, // onto an empty paragraph
    };
    for (const Case& c : cases) {
        doc.Hit(0, 0);
        DPoint p = doc.At(c.from);
        EXPECT_EQ(c.down ? p.LineDown(c.keepX) : p.LineUp(c.keepX), c.result)
            << c.from << (c.down ? " down" : " up") << " keepX " << c.keepX;
        EXPECT_EQ(doc.OffsetOf(p), c.to) << c.from << (c.down ? " down" : " up") << " keepX " << c.keepX;
    }
}
