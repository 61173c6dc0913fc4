// Paragraph marks and list markers: alignment, what a paragraph accepts, lines and margins,
// floating objects, and the text of numbers at their limits.
#include "TestHost.h"

#include <jvword32/DPoint.h>

#include <gtest/gtest.h>

#include <cstring>

using testhost::Flow;
using testhost::Mark;

namespace {

// A mark in a flow with one view, holding one laid-out line of the given real width.
class MarkLines : public testing::Test {
protected:
    // Builds the line by hand, without a layout: one line is created in the current line info,
    // then its ends are set to the head of the flow and one break further on.
    void SetUp() override
    {
        m_view.AttachWord(&m_flow, 0, nullptr);
        m_mark = m_flow.AddParagraph("text");
        DLineInfo* info = m_mark->GetCurrentLineInfo();
        ASSERT_NE(info, nullptr);
        info->CreateLines(1);
        DPoint first = m_flow.GetCaretPosition();
        first.GoToHead();
        DPoint last = first;
        last.NextBreak();
        info->ReplaceFirstPoint(first, 0);
        info->ReplaceLastPoint(last, 0);
    }
    void SetLineWidth(int width) { m_mark->GetCurrentLineInfo()->lines[0].metrics.width = width; }

    Flow m_flow;
    testhost::View m_view;
    Mark* m_mark = nullptr;
};

} // namespace

TEST(Paragraph, UnsetAlignmentReadsLeftUnlessRaw)
{
    Mark mark;
    EXPECT_EQ(mark.GetHAlign(0), 0);
    // With 1 the stored value comes back as it is, and -2 means that no alignment was set; with 0
    // the same state reads as 0, left.
    EXPECT_EQ(mark.GetHAlign(1), -2);
    mark.SetHAlign(6);
    EXPECT_EQ(mark.GetHAlign(0), 6);
}

TEST(Paragraph, AcceptsContentButNoMarksOrLevelOneBoxes)
{
    Mark mark;
    Mark other;
    testhost::Text text;
    testhost::Box inlineBox;
    DBlockBox block;
    EXPECT_EQ(mark.CanInsert(&text), 1);
    EXPECT_EQ(mark.CanInsert(&inlineBox), 1);
    EXPECT_EQ(mark.CanInsert(&other), 0);
    EXPECT_EQ(mark.CanInsert(&block), 0);
}

TEST(Paragraph, CopyClonesMarkersAndDropsLayout)
{
    Mark mark;
    mark.SetNumber(new testhost::Number);
    mark.GetNumber()->SetCounter(7);
    mark.SetSectionNumber(3);
    mark.GrowLineInfoHolder(2);
    Mark copy(mark);
    ASSERT_NE(copy.GetNumber(), nullptr);
    // The copy needs a second object with the same counter. If the marks shared one, renumbering
    // either would change the other.
    EXPECT_NE(copy.GetNumber(), mark.GetNumber());
    EXPECT_EQ(copy.GetNumber()->GetCounter(), 7);
    EXPECT_EQ(copy.GetSectionNumber(), 3);
    EXPECT_EQ(copy.GetLineInfoCount(), 0);
}

TEST_F(MarkLines, AlignmentOffsetNeverGoesLeftOfTheIndent)
{
    struct Case {
        int align, realWidth, want;
    };
    const Case cases[] = {
        { 6, 100, 100 }, { 6, 400, 0 }, // centred: half the slack, 0 when too wide
        { 2, 100, 200 }, { 2, 400, 0 }, // right: the slack, 0 (not -100) when too wide
        { 0, 100, 0 }, { 128, 100, 0 }, // left and justified
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " width " << c.realWidth);
        SetLineWidth(c.realWidth);
        // 300 is the width on offer, so a line of 100 leaves a slack of 200 and one of 400 a slack
        // of -100.
        EXPECT_EQ(m_mark->GetParagraphAlignMargin(0, 300, c.align), c.want);
    }
}

TEST_F(MarkLines, PointToLineAndBack)
{
    DPoint p = m_flow.GetCaretPosition();
    p.GoToTail();
    EXPECT_EQ(m_mark->PointToLine(p), 0); // past the last line's end: the last line
    // Offset 99 lies far past the four characters of the line, so the conversion has to stop at
    // the line's last point, and it still returns 1.
    DLinePos pos { 0, 99 };
    ASSERT_EQ(m_mark->LinePosToPoint(p, &pos), 1);
    DLine line;
    ASSERT_EQ(m_mark->GetLine(0, &line), 1);
    EXPECT_TRUE(p == *line.last);
    Mark unlaid;
    EXPECT_EQ(unlaid.PointToLine(p), -1);
}

TEST_F(MarkLines, HeightsAnswerFromTheirOwnCaches)
{
    DLineInfo* info = m_mark->GetCurrentLineInfo();
    info->lines[0].metrics.height = 12;
    info->lines[0].metrics.leading = 2;
    m_mark->Format().spaceAfter = 3;
    EXPECT_EQ(m_mark->GetHeightOfLines(-1), 17);
    // Lines and total are both 12 + 2 + 3 = 17. This call has to come before the cache is
    // overwritten below, because it stores the total that the last check expects to find
    // unchanged.
    EXPECT_EQ(m_mark->GetTotalHeight(), 17);
    info->heightOfLines = 40; // only that cache changes
    EXPECT_EQ(m_mark->GetHeightOfLines(-1), 40);
    EXPECT_EQ(m_mark->GetTotalHeight(), 17);
}

TEST_F(MarkLines, RealHeightAndFirstTextComeFromThePieces)
{
    DText* first = m_mark->GetFirstText();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetString(), "text");
    DMetrics measured;
    first->GetMetrics(WP_METRICS_DIRECT, m_view.GetDC(), 1, 0, &measured);
    EXPECT_GT(measured.height, 0);
    EXPECT_EQ(m_mark->GetLineRealHeight(0), measured.height);
    testhost::Mark empty;
    EXPECT_EQ(empty.GetFirstText(), nullptr); // in no flow
}

TEST_F(MarkLines, ClearingPastFloatsStoresTheOffset)
{
    // Each entry is the width and height of a floating object, and the sums hold the widths on
    // each side. Clearing with 3 takes both sides, so the stored offset is the larger height, 50
    // and not 30.
    std::vector<SIZE> left { { 40, 30 } };
    std::vector<SIZE> right { { 60, 50 } };
    int leftSum = 40;
    int rightSum = 60;
    m_mark->CheckClear(left, right, &leftSum, &rightSum, 3, 0);
    EXPECT_EQ(m_mark->GetClearOffset(), 50);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(right.empty());
    EXPECT_EQ(rightSum, 0);
}

TEST_F(MarkLines, NextLineDropsFloatsWhoseHeightRanOut)
{
    std::vector<SIZE> left { { 40, 14 } };
    std::vector<SIZE> right;
    int leftSum = 40;
    int rightSum = 0;
    DMetrics line;
    // The line uses up 12 + 2 = 14, exactly the height the float has left. Reaching 0 is enough to
    // drop it, and its width of 40 then leaves the sum.
    line.height = 12;
    line.leading = 2;
    m_mark->NextLineAlignStruct(left, right, &leftSum, &rightSum, 0, 0, line, 1, m_mark);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(leftSum, 0);
}

TEST(ListMarkers, NumberTextsAtTheirLimits)
{
    struct Case {
        int format, suffix, counter;
        const char* want;
    };
    // Letters count without a zero: 28 is 26 + 2, hence AB, and 18278 = 26 + 676 + 17576 is the
    // last number three letters can write. Suffix 1 adds a point and 2 a bracket, while 0 leaves a
    // blank in that place.
    const Case cases[] = {
        { 1, 1, 7, "7.  " }, { 0x10, 2, 14, "xiv)  " }, { 2, 0, 28, "AB   " }, { 2, 1, 18278, "ZZZ.  " },
        { 2, 1, 18279, "AAAA.  " }, // every item keeps its own letters
        { 4, 1, 26, "z.  " }, { 8, 1, 1999, "MCMXCIX.  " }, // no longer "M"
        { 8, 1, 3999, "MMMCMXCIX.  " }, { 8, 1, 5000, "MMMCMXCIX.  " }, // the largest numeral that fits
        { 8, 1, 0, ".  " }, { 1, 1, 1000000, "1000000.  " }, // no longer "999999"
        { 1, 1, 2147483647, "2147483647.  " },
        { 0x40, 1, 3, "..  " }, // the host's form: the default appends "."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << '/' << c.counter);
        testhost::Number number;
        number.SetFormat(c.format);
        number.SetSuffix(c.suffix);
        number.SetCounter(c.counter);
        char text[DNumber::kTextSize] = {};
        number.GetString(text, sizeof text);
        EXPECT_STREQ(text, c.want);
    }
}

// A host's suffix or numeral can be long; the text stays inside the caller's buffer.
TEST(ListMarkers, HostFormsStayInsideTheBuffer)
{
    struct LongHost : testhost::Number {
        void TransferToSpecial(char* text, int size, int) override
        {
            // strncat counts the characters to append and adds the terminator itself, so size - 1
            // is the right limit only while text is still empty.
            std::strncat(
                text, "a numeral far longer than any buffer given for it", static_cast<size_t>(size) - 1);
        }
        void AddStringEnd(char* text, int size) override
        {
            const size_t used = std::strlen(text);
            // The room left is computed unsigned: without this test, a text already longer than
            // size would wrap it to a huge count.
            if (used + 1 < static_cast<size_t>(size))
                std::strncat(
                    text, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", static_cast<size_t>(size) - used - 1);
        }
    };
    LongHost number;
    number.SetFormat(0x40);
    number.SetSuffix(7);
    // Eight bytes more than GetString is told about; they keep their Z unless a write overruns the
    // given size.
    char text[DNumber::kTextSize + 8];
    std::memset(text, 'Z', sizeof text);
    text[0] = '\0';
    number.GetString(text, DNumber::kTextSize);
    EXPECT_EQ(std::strlen(text), DNumber::kTextSize - 1u);
    EXPECT_EQ(text[DNumber::kTextSize], 'Z'); // nothing written past the buffer
}

TEST(ListMarkers, BulletExtentAndShapes)
{
    testhost::Bullet bullet;
    bullet.width = 10;
    bullet.SetShape(0x10);
    EXPECT_EQ(bullet.GetExtent(nullptr), 2);
    bullet.SetShape(2);
    EXPECT_EQ(bullet.GetExtent(nullptr), 10);
    // A shape-0 bullet draws nothing and leaves the current point.
    bullet.SetShape(0);
    DPaint paint;
    // Starting away from 0 makes both an advance and a reset of x visible.
    paint.current = { 30, 40 };
    bullet.Draw(&paint);
    EXPECT_EQ(paint.current.x, 30);
}
