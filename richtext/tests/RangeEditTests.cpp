// Range editing through positions: pieces and subtrees put in, taken out and moved, runs split
// and merged, typing and deleting, ranges deleted, copied, moved, formatted and aligned, with
// the events, sections and undo actions they leave; and random edit scripts that keep the tree
// whole.
#include "FlowDoc.h"
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DLocalPoint.h>
#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using testhost::Doc;
using testhost::Flow;
using testhost::Mark;
using testhost::Text;

TEST(RangeEdit, AMarkInsertedInsideARunTakesTheRestOfTheParagraph)
{
    Doc doc("hello world|next");
    static_cast<DHardBreak*>(doc.Head().GetPiece())->SetSectionNumber(3);
    doc.flow.SetEventMask(0);
    DPoint p = doc.At(7);
    auto* mark = new Mark;
    ASSERT_EQ(p.InsertPiece(mark, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|hello |world|next$");
    EXPECT_EQ(mark->GetSectionNumber(), 3);
    EXPECT_TRUE(doc.flow.GetEventMask() & 0x100);
    EXPECT_EQ(doc.At(8), p); // at the start of the moved text
    doc.ExpectWhole();
}

TEST(RangeEdit, ARunInsertedAtAMarkJoinsTheParagraphBefore)
{
    for (const char* start : { "ab|cd", "|cd" }) {
        Doc doc(start);
        DPoint atMark = doc.Head();
        atMark.NextBreak();
        ASSERT_EQ(atMark.InsertPiece(new Text("xy"), UNDO_NONE, nullptr), 1);
        EXPECT_EQ(doc.Content(), std::string(start) == "ab|cd" ? "|abxy|cd$" : "|xy|cd$");
        doc.ExpectWhole();
    }
}

TEST(RangeEdit, ASectionBreakIsInsertedWithoutUndo)
{
    Doc doc("ab");
    class SectionMark : public Mark {
        int GetType() const override { return PIECE_SECTION; }
    };
    DPoint p = doc.At(1);
    const DPoint before = p;
    ASSERT_EQ(p.InsertPiece(new SectionMark, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(p, before);
    EXPECT_TRUE(doc.m_view.frames.empty());
}

TEST(RangeEdit, DeletingAMarkJoinsItsTextToTheParagraphBefore)
{
    Doc doc("ab|cd|ef");
    doc.flow.SetEventMask(0);
    DPoint second = doc.At(3);
    ASSERT_TRUE(IsPieceKind(second.GetPiece()->GetType(), PIECE_PARAGRAPH));
    ASSERT_EQ(second.DeletePiece(0, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|abcd|ef$");
    EXPECT_TRUE(doc.flow.GetEventMask() & 0x100);
    doc.ExpectWhole();

    DPoint closing = doc.Head();
    closing.GoToTail();
    EXPECT_EQ(closing.DeletePiece(1, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|abcd|ef$");
}

// Sections 0, 1, 2, 2: the second mark is a section's only paragraph and begins it.
TEST(RangeEdit, TheFirstMarkOfASectionLeavesOnlyWhenTheFlowAgrees)
{
    Doc doc("a|b|c|d");
    std::vector<Mark*> marks;
    for (DPoint p = doc.Head();;) {
        marks.push_back(static_cast<Mark*>(p.GetPiece()));
        if (!p.NextBreak() || IsPieceKind(p.GetPiece()->GetType(), PIECE_CLOSING))
            break;
    }
    const int numbers[] = { 0, 1, 2, 2 };
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i]->SetSectionNumber(numbers[i]);
    // The caret stays in the first section: the section that goes is the mark's.
    doc.flow.SetCaretPosition(doc.At(1));

    doc.m_view.eventAnswer = 0;
    doc.flow.SetEventMask(0);
    DPoint second = doc.At(2);
    EXPECT_EQ(second.DeletePiece(0, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(doc.Content(), "|a|b|c|d$");
    EXPECT_TRUE(doc.flow.GetEventMask() & 0x200);

    doc.m_view.eventAnswer = 1;
    ASSERT_EQ(second.DeletePiece(0, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|ab|c|d$");
    EXPECT_EQ(doc.Sections(), (std::vector<int> { 0, 1, 1 }));

    // The last paragraph of a section of two leaves the section as it is.
    DPoint last = doc.At(5);
    ASSERT_EQ(last.DeletePiece(0, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|ab|cd$");
    EXPECT_EQ(doc.Sections(), (std::vector<int> { 0, 1 }));
}

// A subtree whose second node refuses to leave: nothing of it leaves, every node keeps its place.
TEST(RangeEdit, ASubtreeLeavesWholeOrNotAtAll)
{
    Doc doc("a");
    DPoint tail = doc.Head();
    tail.GoToTail();
    auto* block = new DBlockBox;
    ASSERT_EQ(tail.InsertPiece(block), 1);
    DPoint inBox = doc.Head();
    while (inBox.GetPiece() != block)
        inBox.NextPieceHome(0);
    auto* inner = new Mark;
    inner->SetSectionNumber(1);
    DContext* tree = doc.flow.GetContext();
    POSITION node = tree->AddChild(inBox.GetNode(), inner, NODE_LEAF, 0);
    DLocalPoint at(inBox);
    at.SetNode(node);
    at.AttachPiece(UNDO_NONE, nullptr);
    inner->SetSectionNumber(1);
    ASSERT_EQ(doc.Content(), "|a#|$");

    doc.m_view.eventAnswer = 0;
    DPoint box = inBox;
    EXPECT_EQ(box.DeletePoint(0, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(doc.Content(), "|a#|$");
    doc.ExpectWhole();
    EXPECT_TRUE(doc.m_view.frames.empty());

    doc.m_view.eventAnswer = 1;
    ASSERT_EQ(box.DeletePoint(0, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|a$");
    doc.ExpectWhole();
}

TEST(RangeEdit, ATakenOutSubtreeGoesBackWhereItWas)
{
    Doc doc("ab|cd|ef");
    DPoint second = doc.At(3);
    DLocalPoint removed(second);
    removed.InitPosition();
    ASSERT_EQ(second.DeletePoint(0, UNDO_KEEP, reinterpret_cast<void**>(static_cast<DPoint*>(&removed))), 1);
    EXPECT_EQ(doc.Content(), "|ab|ef$");
    EXPECT_EQ(removed.GetContext()->GetParentPosition(removed.GetNode()), nullptr);
    DPoint where = doc.At(3);
    ASSERT_EQ(where.InsertPoint(&removed, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|ab|cd|ef$");
    doc.ExpectWhole();
}

TEST(RangeEdit, RangesRunForwardOnly)
{
    Doc doc("aa bb|cc|dd");
    DPoint start = doc.At(7);
    DPoint end = doc.At(2);
    start.ParaAlignTo(end, 128, UNDO_ACTION, nullptr);
    DPoint walk = doc.Head();
    do {
        EXPECT_NE(static_cast<DHardBreak*>(walk.GetPiece())->GetHAlign(1), 128);
    } while (walk.NextBreak());
    DPoint parent = doc.At(9);
    EXPECT_EQ(start.MoveTo(end, parent, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(start.DeleteTo(end, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(doc.Content(), "|aa bb|cc|dd$");
    EXPECT_TRUE(doc.m_view.frames.empty());
    // Distances between the two come out with a sign instead of running to the end of the flow.
    EXPECT_EQ(end.GetDistanceC(start), 5);
    EXPECT_EQ(start.GetDistanceC(end), -5);
    EXPECT_EQ(start.GetDistanceB(end), -end.GetDistanceB(start));
}

TEST(RangeEdit, DeletingACharacterBetweenRunsOfOneFormatJoinsThem)
{
    Doc doc("ab");
    doc.flow.AddText("x", testhost::UnitFormat());
    doc.flow.AddText("cd");
    DPoint p = doc.At(3);
    ASSERT_EQ(p.DeleteCurrent(UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|abcd$");
    EXPECT_EQ(doc.Head().GetDistanceC(p), 3);
    EXPECT_EQ(p.GetOffset(), 2);
    doc.ExpectWhole();
}

TEST(RangeEdit, SplittingARun)
{
    Doc doc("abcd");
    DPoint atStart = doc.At(1);
    EXPECT_EQ(atStart.SplitCurrent(UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.flow.GetContext()->GetCount(), 4);
    DPoint inside = doc.At(3);
    ASSERT_EQ(inside.SplitCurrent(UNDO_NONE, nullptr), 1);
    EXPECT_EQ(inside.GetOffset(), 0);
    EXPECT_EQ(static_cast<Text*>(inside.GetPiece())->GetString(), std::string("cd"));
    EXPECT_EQ(doc.Content(), "|abcd$");
    inside.GetPiece()->SetProtected(2, UNDO_NONE, nullptr);
    DPoint locked = doc.At(4);
    EXPECT_EQ(locked.SplitCurrent(UNDO_NONE, nullptr), 0);
    DPoint from = doc.At(3);
    EXPECT_EQ(from.DeleteTo(locked, UNDO_NONE, nullptr), 0);
    EXPECT_EQ(doc.Content(), "|abcd$");
}

TEST(RangeEdit, CopyingARangeMakesAFlatTrimmedTree)
{
    Doc doc("abcd|efgh");
    DPoint start = doc.At(3);
    DPoint end = doc.At(8);
    DContext copy;
    ASSERT_EQ(start.CopyTo(end, &copy), 1);
    std::string text;
    for (POSITION n = copy.GetHeadPosition(); n; n = copy.GetNextInOrder(n)) {
        EXPECT_EQ(copy.GetLevel(n), 1);
        auto* run = dynamic_cast<Text*>(copy.GetAt(n));
        text += run ? run->GetString() : "|";
    }
    EXPECT_EQ(text, "cd|ef");
    EXPECT_TRUE(IsPieceKind(copy.GetAt(copy.GetRootPosition())->GetType(), PIECE_PARAGRAPH));
    EXPECT_EQ(doc.Content(), "|abcd|efgh$");
}

TEST(RangeEdit, MovingOneCharacterMovesExactlyItsRun)
{
    Doc doc("abc|");
    DPoint start = doc.At(2);
    DPoint end = doc.At(3);
    DPoint parent = doc.At(4);
    ASSERT_EQ(start.MoveTo(end, parent, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|ac|b$");
    doc.ExpectWhole();
}

TEST(RangeEdit, TheGoverningMarkIsVisitedTwiceForParagraphMasks)
{
    Doc doc("ab|cd");
    std::vector<const DPiece*> seen;
    DPoint start = doc.At(1);
    DPoint end = doc.At(5);
    start.GetForEachTo(
        end, 0xB,
        [](const DPiece* piece, void* data) {
            static_cast<std::vector<const DPiece*>*>(data)->push_back(piece);
        },
        &seen);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], doc.Head().GetPiece());
    EXPECT_EQ(seen[1], doc.Head().GetPiece());
    EXPECT_EQ(seen[3], doc.At(3).GetPiece()); // the second mark
}

TEST(RangeEdit, FormattingARangeSplitsTheRunsAtItsEnds)
{
    Doc doc("abcdef");
    DPoint start = doc.At(2);
    DPoint end = doc.At(4);
    testhost::TextFormat bold = testhost::DefaultFormat();
    bold.font.lfWeight = 700;
    start.FormatTo(end, PIECE_TEXT, &bold, UNDO_NONE, nullptr);
    std::string weights;
    for (DPoint p = doc.At(1); IsPieceKind(p.GetPiece()->GetType(), PIECE_TEXT); p.NextPieceHome(0))
        weights += std::string(static_cast<Text*>(p.GetPiece())->GetString()) + ":"
            + std::to_string(static_cast<Text*>(p.GetPiece())->Format().font.lfWeight) + " ";
    EXPECT_EQ(weights, "a:400 bc:700 def:400 ");
}

TEST(RangeEdit, TypingGoesIntoTheRunAndAnActionReachesTheView)
{
    Doc doc("ab|cd");
    DPoint p = doc.At(2);
    ASSERT_EQ(p.InsertCurrent("XY", 2, 0, nullptr, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|aXYb|cd$");
    EXPECT_EQ(doc.Head().GetDistanceC(p), 4);
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    // At a paragraph's start the text goes into the first run.
    DPoint start = doc.At(1);
    int overwrite = 0;
    ASSERT_EQ(start.InsertCurrent("Z", 1, 0, &overwrite, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|ZXYb|cd$");
    // Into an empty paragraph a run of its own comes.
    Doc empty("|");
    DPoint second = empty.At(1);
    ASSERT_EQ(second.InsertCurrent("q", 1, 0, nullptr, UNDO_NONE, nullptr), 1);
    EXPECT_EQ(empty.Content(), "|q|$");
    empty.ExpectWhole();
}

// Typing over replaces characters, never marks: in an empty paragraph the text comes in beside
// the mark, and before the flow's first mark, where no text may stand, nothing changes.
TEST(RangeEdit, TypingOverLeavesMarksInPlace)
{
    Doc doc("|ab");
    int overwrite = 0;
    DPoint head = doc.At(0);
    EXPECT_EQ(head.InsertCurrent("z", 1, 0, &overwrite, UNDO_ACTION, nullptr), 0);
    EXPECT_EQ(doc.Content(), "||ab$");
    EXPECT_TRUE(doc.m_view.frames.empty());
    DPoint second = doc.At(1);
    ASSERT_EQ(second.InsertCurrent("q", 1, 0, &overwrite, UNDO_ACTION, nullptr), 1);
    EXPECT_EQ(doc.Content(), "|q|ab$");
    doc.ExpectWhole();
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    doc.m_view.frames.back()->Undo();
    EXPECT_EQ(doc.Content(), "||ab$");
}

TEST(RangeEdit, UndoAndRedoOfAnInsertion)
{
    Doc doc("ab|cd");
    DPoint p = doc.At(3);
    ASSERT_EQ(p.InsertPiece(new Mark, UNDO_ACTION, nullptr), 1);
    ASSERT_EQ(doc.Content(), "|ab||cd$");
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    DUndoFrame& frame = *doc.m_view.frames[0];
    frame.Undo();
    EXPECT_EQ(doc.Content(), "|ab|cd$");
    frame.Redo();
    EXPECT_EQ(doc.Content(), "|ab||cd$");
    frame.Undo(); // the frame now owns the mark out of the tree, and frees it
    doc.ExpectWhole();
}

TEST(RangeEdit, DeletingARangeAcrossParagraphs)
{
    Doc doc("abc|def|ghi");
    DPoint start = doc.At(2);
    DPoint end = doc.At(10);
    ASSERT_EQ(start.DeleteTo(end, UNDO_ACTION, nullptr), 1);
    // The marks go wherever in its paragraph the end lies: what is left of the last paragraph
    // joins the first.
    EXPECT_EQ(doc.Content(), "|ahi$");
    doc.ExpectWhole();
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    doc.m_view.frames[0]->Undo();
    doc.ExpectWhole();
}

// Random edits at random places: the tree stays whole after each, and after undoing and redoing
// them all, under the sanitizers too.
TEST(RangeEdit, RandomEditScriptsKeepTheTreeWhole)
{
    std::mt19937 random(14);
    for (int script = 0; script < 30; ++script) {
        Doc doc("one two|three|four five six|seven");
        const bool recorded = script % 2 == 0;
        for (int step = 0; step < 40; ++step) {
            DPoint tail = doc.Head();
            tail.GoToTail();
            const int length = doc.Head().GetDistanceC(tail);
            auto place
                = [&] { return doc.At(static_cast<int>(random() % static_cast<unsigned>(length + 1))); };
            DPoint a = place();
            DPoint b = place();
            if (b < a)
                std::swap(a, b);
            // Half the scripts record every edit, so that their history can be replayed.
            const UNDO_MODE mode = recorded || random() % 2 ? UNDO_ACTION : UNDO_NONE;
            switch (random() % 8) {
            case 0:
                a.InsertCurrent("xy", 2, 0, nullptr, mode, nullptr);
                break;
            case 1:
                a.DeleteCurrent(mode, nullptr);
                break;
            case 2:
                a.DeleteTo(b, mode, nullptr);
                break;
            case 3:
                a.SplitCurrent(mode, nullptr);
                break;
            case 4: {
                auto* mark = new Mark;
                if (!a.InsertPiece(mark, mode, nullptr))
                    delete mark;
                break;
            }
            case 5:
                a.ParaAlignTo(b, 128, mode, nullptr);
                break;
            case 6: {
                testhost::TextFormat format = testhost::DefaultFormat();
                format.colour = random();
                a.FormatTo(b, PIECE_TEXT, &format, mode, nullptr);
                break;
            }
            default:
                a.DeletePiece(1, mode, nullptr);
                break;
            }
            doc.ExpectWhole();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (!recorded)
            continue;
        // Undoing every action, last first, and redoing them again keeps the tree whole too.
        auto& frames = doc.m_view.frames;
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            (*it)->Undo();
            doc.ExpectWhole();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        for (auto& frame : frames) {
            frame->Redo();
            doc.ExpectWhole();
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}
