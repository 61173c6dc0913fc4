// Points on boxes, and the vertical and horizontal parts of a position's point that the line
// records add: clear offsets above a paragraph and the justification space of a line.
#include "TestHost.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

using testhost::Flow;
using testhost::Mark;

namespace {

class ObjectsDoc {
public:
    explicit ObjectsDoc(int width)
    {
        m_view.AttachWord(&flow, 0, nullptr);
        RECT rect { 0, 0, width, 1000 };
        flow.Resize(&rect, 0);
    }
    Mark* Paragraph(const char* text)
    {
        Mark* mark = flow.AddParagraph();
        if (*text)
            flow.AddText(text, testhost::UnitFormat());
        return mark;
    }
    DPoint At(int n)
    {
        DPoint p = flow.GetCaretPosition();
        p.GoToHead();
        p += n;
        return p;
    }
    // 1 when a box took the point; the offset of the position it leaves.
    int Hit(int x, int y, int* offset)
    {
        DPoint p = At(0);
        POINT point { x, y };
        const int onBox = p.FromXY(&point, WP_METRICS_LAZY, nullptr, 1, WP_POINT_BEFORE);
        *offset = At(0).GetDistanceC(p);
        return onBox;
    }
    POINT PointOf(int n)
    {
        POINT point {};
        At(n).ToXY(&point, WP_METRICS_LAZY, nullptr);
        return point;
    }

    Flow flow;
    testhost::View m_view;
};

} // namespace

// "ab", an inline box 4 x 20 at x 2 to 6, "cd"; then a centred block box 10 x 30 in the next
// paragraph, 40 wide: x 15 to 25.
TEST(PositionObjects, APointOnABoxPutsThePositionOnIt)
{
    ObjectsDoc doc(40);
    doc.Paragraph("ab");
    doc.flow.AddBox({ 4, 20 }, 18);
    doc.flow.AddText("cd", testhost::UnitFormat());
    doc.Paragraph("");
    doc.flow.AddBox({ 10, 30 }, 36);
    int offset = -1;
    doc.Hit(0, 0, &offset); // lays the flow out
    struct Case {
        int x, y;
        int onBox;
        int offset;
    };
    const Case cases[] = {
        { 3, 5, 1, 3 }, { 6, 5, 1, 3 }, // inside, and one unit past its right edge
        { 8, 5, 0, 5 }, // right of it: a character
        { 20, 35, 1, 7 }, { 12, 35, 0, 7 }, // the centred block box, and beside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.Hit(c.x, c.y, &offset), c.onBox) << c.x << "," << c.y;
        if (c.onBox) {
            EXPECT_EQ(offset, c.offset) << c.x << "," << c.y;
        }
    }
}

// A float reaches down beside the paragraphs after its own: a point beside them is on the float,
// and one below it on their text.
TEST(PositionObjects, AFloatIsHitBesideTheParagraphsItReachesInto)
{
    ObjectsDoc doc(40);
    doc.Paragraph("");
    doc.flow.AddBox({ 8, 45 }, 0x11);
    for (const char* text : { "aa", "bb", "cc", "dd", "ee", "ff" })
        doc.Paragraph(text);
    int offset = -1;
    doc.Hit(0, 0, &offset); // lays the flow out
    EXPECT_EQ(doc.Hit(3, 35, &offset), 1);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(doc.Hit(3, 65, &offset), 0);
}

// The space a float clears above a paragraph counts for every paragraph but the first.
TEST(PositionObjects, ClearOffsetsCountBelowTheFirstParagraph)
{
    ObjectsDoc doc(40);
    Mark* first = doc.Paragraph("aa");
    Mark* second = doc.Paragraph("bb");
    int offset = 0;
    doc.Hit(0, 0, &offset);
    const POINT plain = doc.PointOf(5);
    first->GetCurrentLineInfo()->clearOffset = 7;
    second->GetCurrentLineInfo()->clearOffset = 5;
    // Set by hand, not by a layout, so the tops the positions above found are forgotten here.
    doc.flow.GetUpdate()->ForgetParagraphTops();
    EXPECT_EQ(doc.PointOf(1).y, 0);
    EXPECT_EQ(doc.PointOf(5).y, plain.y + 7 + 5);
}

// "aa bb cc dd" justified in 9: "aa bb cc " shares 1 unit of room over its two gaps.
TEST(PositionObjects, AJustifiedLineAddsItsSpaceForEveryGapPassed)
{
    ObjectsDoc doc(12);
    Mark* mark = doc.Paragraph("aa bb cc ddddddd");
    mark->SetHAlign(128);
    int offset = 0;
    doc.Hit(0, 0, &offset);
    const int space = mark->GetLineJustifySpace(0);
    ASSERT_GT(space, 0);
    EXPECT_EQ(doc.PointOf(2).x, 1); // inside the first word
    EXPECT_EQ(doc.PointOf(4).x, 3 + space); // after one gap
    EXPECT_EQ(doc.PointOf(7).x, 6 + 2 * space); // after two
}
