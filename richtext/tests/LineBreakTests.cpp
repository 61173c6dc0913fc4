// The line breaker over flows in the host's unit font (one unit per character, ascent 8,
// descent 2, the paragraph marks' font too): where lines break with and without word cutting, how each box
// alignment shapes a line, floats beside and below lines and across paragraphs, clearing, justify space, and
// the numbering of list paragraphs.
#include "TestHost.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using testhost::Flow;
using testhost::Mark;

namespace {

// A flow shown in one view, built paragraph by paragraph in the unit font.
class LineDoc {
public:
    LineDoc() { m_view.AttachWord(&m_flow, 0, nullptr); }

    Mark* Paragraph(const char* text = nullptr)
    {
        Mark* mark = m_flow.AddParagraph();
        if (text)
            Text(text);
        return mark;
    }
    void Text(const char* text) { m_flow.AddText(text, testhost::UnitFormat()); }
    testhost::Box* Box(int width, int height, BOX_ALIGN align)
    {
        return m_flow.AddBox({ width, height }, align);
    }

    void Lay(int width, DPoint* from = nullptr, int count = 1)
    {
        DPaint paint;
        paint.dc = m_view.GetDC();
        paint.deviceTextOutput = m_flow.IsTextOutMode();
        paint.metricsMode = WP_METRICS_LAZY;
        paint.wrapRect = RECT { 0, 0, width, 0 };
        paint.flow = &m_flow;
        m_flow.GetUpdate()->Wrap(from ? 0 : ACTION_FULL_LAYOUT, &paint, from, count, 0);
    }

    // Every paragraph's lines: "first-last:width x height/ascent", offsets in characters from
    // the head of the flow (a line's first position past the mark or break it starts with),
    // lines joined by " ", paragraphs by " | ".
    std::string Lines()
    {
        std::string out;
        DPoint head = m_flow.GetCaretPosition();
        head.GoToHead();
        for (DPoint p = head; !IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING); p.NextBreak()) {
            auto* mark = static_cast<DHardBreak*>(p.GetPiece());
            out += out.empty() ? "" : " |";
            for (int i = 0; i < mark->GetLinesCount(); ++i) {
                DLine line;
                mark->GetLine(i, &line);
                DPoint first = *line.first;
                if (first.GetPiece()->GetType() & PIECE_BREAK)
                    first.NextPieceHome(0);
                char text[80];
                std::snprintf(text, sizeof text, " %d-%d:%dx%d/%d", head.GetDistanceC(first),
                    head.GetDistanceC(*line.last), line.metrics.width, line.metrics.height,
                    line.metrics.ascent);
                out += text;
            }
        }
        return out.empty() ? out : out.substr(1);
    }

    static int Offset(DBox* box) { return box->GetMetricsOf(0)->ascent; }

    Flow m_flow;
    testhost::View m_view;
};

class LineBreaking : public testing::Test, protected LineDoc { };

TEST_F(LineBreaking, WordsBreakAtTheWidthAndLongWordsOverflowOrAreCut)
{
    struct Case {
        const char* text;
        int width;
        int cut;
        const char* lines;
    };
    const Case cases[] = {
        { "aa bb cc", 4, 0, "1-4:3x10/8 4-7:3x10/8 7-9:2x10/8" },
        // The blank after a word that ends at the width hangs past it.
        { "aa bb cc", 5, 0, "1-7:6x10/8 7-9:2x10/8" },
        { "aa bb cc", 4, 1, "1-4:3x10/8 4-7:3x10/8 7-9:2x10/8" },
        { "abcdefgh", 5, 0, "1-9:8x10/8" },
        { "abcdefgh", 5, 1, "1-6:5x10/8 6-9:3x10/8" },
        { "abcdefgh", 1, 1,
            "1-2:1x10/8 2-3:1x10/8 3-4:1x10/8 4-5:1x10/8 5-6:1x10/8 6-7:1x10/8 7-8:1x10/8 8-9:1x10/8" },
        // After blanks alone on a line the cut may keep nothing of the word.
        { " abcdefgh", 5, 1, "1-6:5x10/8 6-10:4x10/8" },
        { "     abc", 5, 1, "1-6:5x10/8 6-9:3x10/8" },
        { "ab abcdefgh", 5, 1, "1-4:3x10/8 4-9:5x10/8 9-12:3x10/8" },
    };
    for (const Case& c : cases) {
        LineDoc doc;
        doc.m_flow.SetCutWords(c.cut);
        doc.Paragraph(c.text);
        doc.Lay(c.width);
        EXPECT_EQ(doc.Lines(), c.lines) << c.text << " at " << c.width << (c.cut ? " cut" : "");
    }
}

// Random paragraphs of words, blanks, line breaks and boxes of every alignment, at random widths
// with and without cutting: each paragraph's lines start at its mark, follow one another without
// gap or overlap (a line break ending one line), and end at the next mark.
TEST(LineBreakingRandom, LinesTileEveryParagraph)
{
    std::mt19937 random(140);
    const BOX_ALIGN aligns[] = { 17, 33, 18, 34, 66, 130, 258, 514, 1026, 20, 36, 68 };
    for (int round = 0; round < 60; ++round) {
        LineDoc doc;
        doc.m_flow.SetCutWords(static_cast<int>(random() % 2));
        for (int paragraph = 1 + static_cast<int>(random() % 4); paragraph > 0; --paragraph) {
            Mark* mark = doc.Paragraph();
            mark->Format().leftIndent = static_cast<int>(random() % 3);
            mark->SetClear(static_cast<int>(random() % 4));
            for (int item = static_cast<int>(random() % 8); item > 0; --item) {
                const unsigned kind = random() % 6;
                if (kind == 0) {
                    doc.m_flow.Append(new testhost::LineBreak(&doc.m_flow));
                } else if (kind == 1) {
                    doc.Box(1 + static_cast<int>(random() % 15), 1 + static_cast<int>(random() % 30),
                        aligns[random() % std::size(aligns)]);
                } else {
                    std::string text;
                    for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n)
                        text += random() % 4 ? static_cast<char>('a' + random() % 26) : ' ';
                    doc.Text(text.c_str());
                }
            }
        }
        doc.Lay(1 + static_cast<int>(random() % 20));
        DPoint p = doc.m_flow.GetCaretPosition();
        p.GoToHead();
        while (!IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING)) {
            auto* mark = static_cast<DHardBreak*>(p.GetPiece());
            DPoint next = p;
            ASSERT_TRUE(next.NextBreak());
            ASSERT_GE(mark->GetLinesCount(), 1);
            DPoint expected = p;
            for (int i = 0; i < mark->GetLinesCount(); ++i) {
                DLine line;
                ASSERT_TRUE(mark->GetLine(i, &line));
                EXPECT_TRUE(*line.first == expected) << "round " << round << " line " << i;
                EXPECT_TRUE(*line.first <= *line.last) << "round " << round << " line " << i;
                expected = *line.last;
                if (IsPieceKind(expected.GetPiece()->GetType(), PIECE_LINE_BREAK))
                    expected.NextPieceHome(0);
            }
            EXPECT_TRUE(expected == next) << "round " << round;
            p = next;
        }
    }
}

TEST_F(LineBreaking, LineBreaksEndLinesAndEmptyParagraphsGetOne)
{
    Paragraph("ab");
    m_flow.Append(new testhost::LineBreak(&m_flow));
    Text("cd");
    Paragraph();
    Paragraph("e");
    Lay(100);
    EXPECT_EQ(Lines(), "1-3:2x10/8 4-6:2x10/8 | 7-7:0x10/8 | 8-9:1x10/8");
}

TEST_F(LineBreaking, EachInlineAlignmentPlacesTheBoxAgainstTheText)
{
    // Text "ab" (ascent 8, descent 2) then a box 20 high: the line's ascent and height, and the
    // box's offset above the baseline.
    struct Case {
        BOX_ALIGN align;
        int ascent;
        int height;
        int offset;
    };
    const Case cases[] = {
        { 18, 20, 22, 20 }, // bottom on the baseline
        { 34, 8, 20, 8 }, // top at the line's top
        { 66, 8, 20, 8 }, // top at the text's top
        { 130, 10, 20, 10 }, // middle on the baseline
        { 258, 13, 20, 13 }, // centred in the line
        { 514, 18, 20, 18 }, // bottom at the text's bottom
        { 1026, 18, 20, 18 }, // bottom at the line's bottom
    };
    for (const Case& c : cases) {
        LineDoc doc;
        Mark* mark = doc.Paragraph("ab");
        testhost::Box* box = doc.Box(30, 20, c.align);
        doc.Lay(100);
        DMetrics line;
        ASSERT_TRUE(mark->GetLineMetrics(0, line));
        EXPECT_EQ(line.ascent, c.ascent) << c.align;
        EXPECT_EQ(line.height, c.height) << c.align;
        EXPECT_EQ(line.width, 32) << c.align;
        EXPECT_EQ(LineDoc::Offset(box), c.offset) << c.align;
    }
}

TEST_F(LineBreaking, ALineKeepsItsDeepestDescentUnderATallerWord)
{
    Mark* mark = Paragraph("ab");
    Box(10, 20, 34); // top at the line's top: 12 below the baseline
    testhost::TextFormat big = testhost::DefaultFormat();
    big.font.lfHeight = -40;
    m_flow.AddText("Cd", big);
    Lay(500);
    DMetrics line;
    ASSERT_TRUE(mark->GetLineMetrics(0, line));
    EXPECT_GT(line.ascent, 20);
    EXPECT_EQ(line.height - line.ascent, 12);
}

TEST_F(LineBreaking, BlockBoxesTakeLinesOfTheirOwnButShareOneInARow)
{
    Mark* mark = Paragraph("ab");
    mark->Format().leftIndent = 4;
    DBox* first = Box(30, 20, 20);
    DBox* second = Box(30, 20, 36);
    Text("cd");
    DBox* third = Box(30, 20, 68);
    Lay(200);
    // The second block box finds the line without descent and takes the text's.
    EXPECT_EQ(Lines(), "1-3:2x10/8 3-5:60x22/20 5-7:2x10/8 7-8:30x20/20");
    for (DBox* box : { first, second, third }) {
        EXPECT_EQ(box->GetIndent(), 4);
        EXPECT_EQ(Offset(box), 20);
    }
}

TEST_F(LineBreaking, FloatsStandSideBySideAndWaitBelowText)
{
    Mark* mark = Paragraph();
    DBox* left1 = Box(30, 25, 17);
    DBox* left2 = Box(20, 25, 17);
    DBox* right1 = Box(10, 25, 33);
    DBox* right2 = Box(15, 25, 33);
    Text("aaaa bbbb");
    DBox* late = Box(12, 25, 17);
    Lay(110);
    EXPECT_EQ(left1->GetLocation().x, 0);
    EXPECT_EQ(left2->GetLocation().x, 30);
    EXPECT_EQ(right1->GetLocation().x, 0);
    EXPECT_EQ(right2->GetLocation().x, 10);
    for (DBox* box : { left1, left2, right1, right2 })
        EXPECT_EQ(box->GetLocation().y, 0);
    // The float after the text goes below its line, beside the floats already there.
    EXPECT_EQ(late->GetLocation().x, 50);
    EXPECT_EQ(late->GetLocation().y, 1);
    DLine line;
    ASSERT_TRUE(mark->GetLine(0, &line));
    EXPECT_EQ(line.leftFloatMargin, 50);
    EXPECT_EQ(line.rightFloatMargin, 25);
    // Four anchors of 5, the text and the waiting float's anchor: 110 - 75 leaves room for both
    // words.
    EXPECT_EQ(line.metrics.width, 20 + 9 + 5);
}

TEST_F(LineBreaking, FloatsReachIntoLaterParagraphsAndTheLayoutFollowsThem)
{
    Mark* first = Paragraph();
    DBox* box = Box(30, 25, 17);
    Text("x");
    Mark* second = Paragraph("aaaa bbbb cccc dddd eeee ffff");
    Mark* third = Paragraph("e");
    Lay(40);
    // 25 high: 15 left after the first paragraph's line, beside two lines of the second
    // paragraph, which have 10 units of room; the third line has the whole width.
    EXPECT_EQ(second->GetLeftAlign(), 1);
    EXPECT_EQ(second->GetLineInfo(0)->leftFloats[0].cy, 15);
    EXPECT_EQ(second->GetLeftAlignMargin(0), 30);
    EXPECT_EQ(second->GetLeftAlignMargin(1), 30);
    EXPECT_EQ(second->GetLeftAlignMargin(2), 0);
    EXPECT_EQ(Lines(), "1-3:6x10/8 | 4-14:10x10/8 14-24:10x10/8 24-33:9x10/8 | 34-35:1x10/8");
    EXPECT_EQ(third->GetLeftAlign(), 0);

    // An edit that leaves the floats alone lays out the one paragraph; a taller float carries
    // the layout on until the stored floats agree again.
    DPoint at = m_flow.GetCaretPosition();
    ASSERT_TRUE(first->GetContextLocation(at));
    Lay(40, &at, 1);
    EXPECT_EQ(m_flow.GetUpdate()->GetWrap().m_nParagraphs, 1);
    box->SetLogSize(30, 60, 0, 0);
    Lay(40, &at, 1);
    EXPECT_EQ(m_flow.GetUpdate()->GetWrap().m_nParagraphs, 3);
    EXPECT_EQ(third->GetLeftAlign(), 1);
}

TEST_F(LineBreaking, ClearingStartsBelowTheFloats)
{
    Paragraph();
    Box(30, 30, 17);
    Box(30, 50, 33);
    Text("x");
    Mark* cleared = Paragraph("y");
    cleared->SetClear(3);
    Lay(100);
    // One 10-high line went by: 20 more on the left, 40 on the right.
    EXPECT_EQ(cleared->GetClearOffset(), 40);
    EXPECT_EQ(cleared->GetLeftAlign(), 0);
    EXPECT_EQ(cleared->GetRightAlign(), 0);
    EXPECT_EQ(cleared->GetLeftAlignMargin(0), 0);
}

TEST_F(LineBreaking, JustifySpaceFillsTheRoomTheWidthTestLeft)
{
    struct Case {
        int width;
        int indent;
        int wrapMode;
        std::vector<int> spaces;
    };
    // "a b c " fills 6 units and its last blank is no gap; the last line gets nothing.
    const Case cases[] = {
        { 8, 0, -2, { 1, 0 } },
        { 10, 0, -2, { 2, 0 } },
        { 10, 2, -2, { 1, 0 } }, // the indent takes its share of the room
        // Unbroken, the line runs past the width: no space rather than less.
        { 4, 0, 2, { 0, 0 } },
    };
    for (const Case& c : cases) {
        LineDoc doc;
        Mark* mark = doc.Paragraph("a b c dddddd");
        doc.m_flow.Append(new testhost::LineBreak(&doc.m_flow));
        doc.Text("e");
        mark->SetHAlign(128);
        mark->SetWrapMode(c.wrapMode);
        mark->Format().leftIndent = c.indent;
        doc.Lay(c.width);
        std::vector<int> spaces;
        for (int i = 0; i < mark->GetLinesCount(); ++i)
            spaces.push_back(mark->GetLineJustifySpace(i));
        spaces.resize(std::min<size_t>(spaces.size(), 2));
        EXPECT_EQ(spaces, c.spaces) << "width " << c.width << " indent " << c.indent;
    }
}

TEST_F(LineBreaking, NumbersCountByLevelAndRestartAfterBulletsAndStartValues)
{
    // Each paragraph: list level, marker ('n' number, 'b' bullet, '-' none), start value.
    struct Item {
        int level;
        char marker;
        int start;
        int expected; // the number's counter; 0 for no number
    };
    const Item items[] = {
        { 1, '-', 0, 0 }, // a heading of no list with a level: passed over
        { 0, 'n', 0, 1 },
        { 0, 'n', 0, 2 },
        { 0, '-', 0, 0 }, // no marker: the count goes on
        { 0, 'n', 0, 3 },
        { 1, 'n', 0, 1 }, // a deeper level counts apart
        { 0, '-', 0, 0 }, // a paragraph of no list neither ends it
        { 2, '-', 0, 0 }, // nor starts a level, whatever its own
        { 1, 'n', 0, 2 },
        { 0, 'n', 0, 4 }, // and the outer count continues
        { 0, 'b', 0, 0 }, // a bullet restarts it
        { 0, 'n', 0, 1 },
        { 0, 'n', 7, 7 }, // a start value restarts it there
        { 0, 'n', 0, 8 },
    };
    std::vector<Mark*> marks;
    for (const Item& item : items) {
        Mark* mark = Paragraph("x");
        mark->Format().listLevel = item.level;
        if (item.marker == 'n') {
            mark->SetNumber(new testhost::Number);
            mark->GetNumber()->SetStart(item.start);
        } else if (item.marker == 'b') {
            mark->SetBullet(new testhost::Bullet);
        }
        marks.push_back(mark);
    }
    Lay(100);
    for (size_t i = 0; i < marks.size(); ++i) {
        const int counter = marks[i]->GetNumber() ? marks[i]->GetNumber()->GetCounter() : 0;
        EXPECT_EQ(counter, items[i].expected) << "paragraph " << i;
    }
    // The first line of a numbered paragraph is as tall as its number (10 with ascent 10).
    DMetrics line;
    ASSERT_TRUE(marks[1]->GetLineMetrics(0, line));
    EXPECT_EQ(line.ascent, 10);
    EXPECT_EQ(line.height, 12);

    // Renumbering counts the numbers it changed.
    marks[2]->GetNumber()->SetCounter(40);
    DPoint head = m_flow.GetCaretPosition();
    int changed = 0;
    EXPECT_EQ(m_flow.GetUpdate()->UpdateNumbering(head, 0, 0, &changed), static_cast<int>(marks.size()));
    EXPECT_EQ(changed, 1);
}

// A flow opened is laid out whole: its lists count anew even when its first paragraph is no
// item, whatever counters it was stored with.
TEST_F(LineBreaking, AWholeLayoutNumbersListsAfterAParagraphThatIsNoItem)
{
    Paragraph("intro");
    std::vector<Mark*> items;
    for (int stored : { 3, 9 }) {
        Mark* mark = Paragraph("x");
        mark->SetNumber(new testhost::Number);
        mark->GetNumber()->SetCounter(stored);
        items.push_back(mark);
    }
    Lay(100);
    EXPECT_EQ(items[0]->GetNumber()->GetCounter(), 1);
    EXPECT_EQ(items[1]->GetNumber()->GetCounter(), 2);
}

} // namespace
