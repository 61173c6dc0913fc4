// Positions: order agreeing with a walk of the tree, character and piece moves at the ends,
// paragraph marks and sections, words, distances and insertion rights.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using testhost::Flow;

namespace {

// Every position of the flow in order: each piece's offsets, walked with ++.
std::vector<DPoint> AllPositions(Flow& flow)
{
    std::vector<DPoint> all;
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    do
        all.push_back(p);
    while (++p);
    return all;
}

} // namespace

TEST(Position, OrderAgreesWithTheWalkOfTheTree)
{
    Flow flow;
    flow.AddParagraph("one two");
    flow.AddBox({ 20, 20 }, 18);
    flow.AddText("three");
    flow.AddParagraph("four");
    flow.Append(new testhost::LineBreak(&flow));
    flow.AddText("five");
    const std::vector<DPoint> all = AllPositions(flow);
    ASSERT_EQ(all.size(), 1u + 7 + 1 + 5 + 1 + 4 + 1 + 4 + 1); // closing mark last
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        const size_t a = random() % all.size();
        const size_t b = random() % all.size();
        SCOPED_TRACE(testing::Message() << a << " vs " << b);
        EXPECT_EQ(all[a] < all[b], a < b);
        EXPECT_EQ(all[a] > all[b], a > b);
        EXPECT_EQ(all[a] == all[b], a == b);
        EXPECT_EQ(all[a] <= all[b], a <= b);
        if (a <= b) {
            EXPECT_EQ(all[a].GetDistanceC(all[b]), static_cast<int>(b - a));
        }
    }
}

TEST(Position, LongMovesJumpRunsAndStopAtTheEnds)
{
    Flow flow;
    flow.AddParagraph("abc");
    testhost::Box* box = flow.AddBox({ 10, 10 }, 18);
    flow.AddText("de");
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    p.NextPieceHome(0); // the text run
    DPoint start = p;
    EXPECT_EQ(p += 3, 1);
    EXPECT_EQ(p.GetPiece(), box);
    p = start;
    EXPECT_EQ(p += 4, 1);
    EXPECT_EQ(p.GetOffset(), 0);
    EXPECT_EQ(p.GetPiece()->GetType(), PIECE_TEXT);
    EXPECT_EQ(p -= 4, 1);
    EXPECT_TRUE(p == start);
    EXPECT_EQ(p += -1, 1); // a negative count moves back
    p.GoToTail();
    DPoint tail = p;
    EXPECT_EQ(p += 1, 0);
    EXPECT_TRUE(p == tail);
    p.GoToHead();
    EXPECT_EQ(p -= 1, 0);
}

TEST(Position, ParagraphMarksAndTheMarkThatGovernsAPosition)
{
    Flow flow;
    testhost::Mark* first = flow.AddParagraph("one");
    testhost::Mark* second = flow.AddParagraph("two");
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    EXPECT_EQ(p.GetPiece(), first);
    EXPECT_EQ(p.GetHardBreak(), first); // the flow's first mark governs itself
    ++p;
    EXPECT_EQ(p.GetHardBreak(), first); // inside its text
    EXPECT_EQ(p.NextBreak(), 1);
    EXPECT_EQ(p.GetPiece(), second);
    EXPECT_EQ(p.GetHardBreak(), first); // on a mark: the paragraph before it
    EXPECT_EQ(p.NextBreak(), 1);
    EXPECT_EQ(p.GetPiece()->GetType(), PIECE_CLOSING); // from the last paragraph
    EXPECT_EQ(p.NextBreak(), 0);
}

// A flow that opens with a level-1 block box has no mark before it.
TEST(Position, NoMarkBeforeALeadingBlockBox)
{
    Flow flow;
    DPoint p = flow.GetCaretPosition();
    p.GoToTail();
    ASSERT_EQ(p.InsertPiece(new DBlockBox), 1);
    p.GoToHead();
    EXPECT_EQ(p.GetPiece()->GetType(), PIECE_BOX);
    EXPECT_EQ(p.GetHardBreak(), nullptr);
}

TEST(Position, SectionsMoveByTheirMarksNumbers)
{
    Flow flow;
    for (int section = 1; section <= 3; ++section) {
        for (int i = 0; i < 2; ++i)
            flow.AddParagraph("text")->SetSectionNumber(section);
    }
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    p.NextBreak();
    p.NextBreak(); // the first mark of section 2
    p.NextPieceHome(0);
    const DPoint inSecond = p;
    EXPECT_EQ(p.PrevSection(), 0);
    EXPECT_TRUE(p == inSecond);
    p.NextBreak();
    p.NextBreak();
    p.NextPieceHome(0); // inside section 3
    EXPECT_EQ(p.PrevSection(), 1);
    EXPECT_EQ(static_cast<testhost::Mark*>(p.GetPiece())->GetSectionNumber(), 2);
    p.NextPieceHome(0); // inside section 2
    EXPECT_EQ(p.NextSection(), 1);
    EXPECT_EQ(static_cast<testhost::Mark*>(p.GetPiece())->GetSectionNumber(), 3);
}

TEST(Position, WordsAcrossBlanks)
{
    Flow flow;
    flow.AddParagraph("one  two");
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    char word[16];
    ASSERT_EQ(p.NextWord(word, sizeof word), 1);
    EXPECT_STREQ(word, "one");
    EXPECT_EQ(p.GetOffset(), 3);
    ASSERT_EQ(p.NextWord(word, sizeof word), 1);
    EXPECT_STREQ(word, "two");
    EXPECT_EQ(p.NextWord(word, sizeof word), 0);
    EXPECT_STREQ(word, "");
    p.GoToHead();
    char small[3];
    ASSERT_EQ(p.NextWord(small, sizeof small), 1);
    EXPECT_STREQ(small, "on");
    EXPECT_EQ(p.GetOffset(), 2);
    p.GoToTail();
    ASSERT_EQ(p.PrevWord(word, sizeof word), 1);
    EXPECT_STREQ(word, "two");
    p.GoToHead();
    EXPECT_EQ(p.PrevWord(word, sizeof word), 0);
}

TEST(Position, InsertionRightsFollowProtection)
{
    Flow flow;
    flow.AddParagraph();
    testhost::Text* run = flow.AddText("locked");
    run->SetProtected(2, UNDO_NONE, nullptr);
    DPoint p = flow.GetCaretPosition();
    p.GoToHead();
    p.NextPieceHome(0);
    EXPECT_EQ(p.CanInsert(), 1); // at the run's start
    ++p;
    EXPECT_EQ(p.CanInsert(), 0);
}

TEST(Position, AttributesAtTheStartOfARunComeFromTheRunBefore)
{
    Flow flow;
    flow.AddParagraph();
    testhost::TextFormat bold = testhost::DefaultFormat();
    bold.font.lfWeight = FW_BOLD;
    flow.Append(new testhost::Text("bold", &flow, bold));
    flow.AddText("plain");
    DPoint p = flow.GetCaretPosition();
    p.GoToTail();
    p.PrevPieceEnd(0);
    p.SetOffset(0); // start of "plain"
    auto* format = static_cast<testhost::TextFormat*>(p.GetCurrentAttr());
    EXPECT_EQ(format->font.lfWeight, FW_BOLD);
    flow.FreeAttr(format, 1);
    // Over a selection the run's own format counts.
    DPoint end = p;
    ++end;
    flow.GetSelect().SetSelect(p, end, nullptr);
    format = static_cast<testhost::TextFormat*>(p.GetCurrentAttr());
    EXPECT_EQ(format->font.lfWeight, FW_NORMAL);
    flow.FreeAttr(format, 1);
}
