// Flows holding word objects: finding the object that holds a cell at any depth and pointing the
// carets down to it, where a cell stands on the screen, a cell's new size handed to its object,
// global positions walking through cells, and drops into cells of a dragged range.
#include "CellStrip.h"
#include "FlowDoc.h"

#include <jvword32/DDragDrop.h>
#include <jvword32/DGlobalPoint.h>
#include <jvword32/DSelect.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <string>
#include <vector>

using testhost::Strip;

namespace {

// "ab", then a strip of the cells "c" and "d", the second holding a strip of "e" and "f".
struct NestedDoc : testhost::Doc {
    explicit NestedDoc(bool placed = false)
        : Doc("ab")
    {
        outer = static_cast<Strip*>(flow.Append(new Strip));
        outer->SetHostValue(3, placed ? 1 : 0);
        outer->Build({ "c", "d" }, { 100, 10 }, { 80, 40 });
        inner = static_cast<Strip*>(outer->Cell(1)->Append(new Strip));
        inner->SetHostValue(3, placed ? 1 : 0);
        inner->Build({ "e", "f" }, { 0, 0 }, { 30, 20 });
    }
    // A position on `piece` in its flow.
    static DPoint On(DWord& holder, DPiece* piece)
    {
        DPoint p = holder.GetCaretPosition();
        p.GoToHead();
        while (p.GetPiece() != piece)
            EXPECT_TRUE(p.NextPieceHome(0));
        return p;
    }
    Strip* outer;
    Strip* inner;
};

} // namespace

TEST(WordObjectFlow, FlowsFindTheObjectHoldingACellAtAnyDepth)
{
    NestedDoc doc;
    EXPECT_EQ(doc.flow.FindWordObject(doc.outer->cells[0]), doc.outer);
    EXPECT_EQ(doc.flow.FindWordObject(doc.inner->cells[1]), doc.inner);
    EXPECT_EQ(doc.outer->FindWordObject(doc.inner->cells[0]), doc.inner);
    EXPECT_EQ(doc.flow.FindWordObject(&doc.flow), nullptr);
    EXPECT_EQ(doc.inner->cells[0]->GetParentWordObject(), doc.inner);
    EXPECT_EQ(doc.outer->cells[1]->GetParentWordObject(), doc.outer);
    EXPECT_EQ(doc.flow.GetParentWordObject(), nullptr);
}

TEST(WordObjectFlow, PointingAnObjectPutsTheCaretsOnTheWayDownToIt)
{
    NestedDoc doc;
    const DPoint mainCaret = doc.flow.GetCaretPosition();
    const DPoint firstCellCaret = doc.outer->cells[0]->GetCaretPosition();

    // An object no flow holds moves no caret.
    Strip stranger;
    EXPECT_EQ(doc.flow.PointWordObject(&stranger), 0);
    EXPECT_TRUE(doc.flow.GetCaretPosition() == mainCaret);
    EXPECT_EQ(doc.flow.GetWordObject(), nullptr);

    EXPECT_EQ(doc.flow.PointWordObject(doc.inner), 1);
    EXPECT_EQ(doc.flow.GetCaretPosition().GetPiece(), doc.outer);
    EXPECT_EQ(doc.outer->GetPointer(0), doc.outer->cells[1]);
    EXPECT_EQ(doc.outer->cells[1]->GetCaretPosition().GetPiece(), doc.inner);
    // The cell off the way keeps its caret.
    EXPECT_TRUE(doc.outer->cells[0]->GetCaretPosition() == firstCellCaret);
    // The innermost object and the flow the edits reach follow the way down.
    EXPECT_TRUE(doc.flow.IsWordObject());
    EXPECT_EQ(doc.flow.GetWordObject(), doc.inner);
    EXPECT_EQ(doc.flow.GetPointer(), doc.inner->cells[0]);
    // Stepping out of the cells leaves the outer object as the innermost.
    doc.outer->GetIterator()->GoOutside();
    EXPECT_EQ(doc.flow.GetWordObject(), doc.outer);
}

TEST(WordObjectFlow, ACellStandsWhereItsPlacedObjectsWereDrawn)
{
    struct Case {
        bool placedCells; // the objects were placed when they made their cells
        bool outerPlaced, innerPlaced;
        POINT outerCell, innerCell; // offsets of a cell of each from its own rectangle
    };
    const Case cases[] = {
        { true, true, true, { 30, 40 }, { 35, 46 } },
        { true, true, false, { 30, 40 }, { 5, 6 } }, // the walk outwards stops at an unplaced object
        { false, true, true, { 0, 0 }, { 0, 0 } }, // cells standing where they are laid out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placedCells << c.outerPlaced << c.innerPlaced);
        NestedDoc doc(c.placedCells);
        doc.outer->SetHostValue(3, c.outerPlaced);
        doc.outer->SetHostValue(4, 30);
        doc.outer->SetHostValue(5, 40);
        doc.inner->SetHostValue(3, c.innerPlaced);
        doc.inner->SetHostValue(4, 5);
        doc.inner->SetHostValue(5, 6);
        for (auto [cell, want] : { std::pair { doc.outer->cells[0], c.outerCell },
                 std::pair { doc.inner->cells[1], c.innerCell } }) {
            RECT own;
            RECT shown;
            cell->GetRect(&own);
            cell->GetRect(&shown, 1);
            EXPECT_EQ(shown.left - own.left, want.x);
            EXPECT_EQ(shown.top - own.top, want.y);
        }
    }
}

TEST(WordObjectFlow, ACellsCaretMovesWithTheOriginOfItsObjectWhenTheViewScrolls)
{
    NestedDoc doc(true);
    doc.outer->SetHostValue(4, 30);
    doc.outer->SetHostValue(5, 40);
    DCaret& caret = doc.m_view.GetCaret();
    caret.Update(doc.outer->cells[0], nullptr, 0);
    caret.BeforeUpdate(1, -7);
    caret.BeforeUpdate(0, 3);
    EXPECT_EQ(doc.outer->GetHostValue(4), 33);
    EXPECT_EQ(doc.outer->GetHostValue(5), 33);
    RECT own;
    RECT shown;
    doc.outer->cells[0]->GetRect(&own);
    doc.outer->cells[0]->GetRect(&shown, 1);
    EXPECT_EQ(shown.top - own.top, 33);
}

TEST(WordObjectFlow, ACellsNewHeightGoesToItsObjectUnlessTheObjectDeclines)
{
    struct Case {
        int answer; // what the object's Resize answers
        ACTION_FLAG flags;
        size_t resizes;
        bool cellEvent;
    };
    const Case cases[] = {
        { 1, ACTION_FULL_LAYOUT, 1, false }, // the object took the change over
        { 0, ACTION_FULL_LAYOUT, 1, true }, // the cell got what it wanted: its own event follows
        { 1, ACTION_FULL_LAYOUT | ACTION_QUIET, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testhost::Doc doc("ab");
        auto* strip = static_cast<Strip*>(doc.flow.Append(new Strip));
        strip->Build({ "c" }, { 100, 10 }, { 80, 40 });
        strip->answer = c.answer;
        strip->resized.clear();
        testhost::Flow* cell = strip->Cell(0);
        cell->AddParagraph("grows");
        doc.m_view.events.clear();
        cell->Update(c.flags, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(strip->resized.size(), c.resizes);
        bool event = false;
        for (const testhost::Event& e : doc.m_view.events)
            event = event || (e.flow == cell && (e.mask & EVENT_HEIGHT));
        EXPECT_EQ(event, c.cellEvent);
    }
}

TEST(WordObjectFlow, AnObjectGivingTheCellExactlyItsWantedHeightLetsTheCellReportIt)
{
    // A cell as high as its content gets exactly what it asks for; one placed higher than its
    // content asks for its old height plus the growth, and the object answers with another.
    for (bool fittedBefore : { true, false }) {
        SCOPED_TRACE(fittedBefore);
        testhost::Doc doc("ab");
        auto* strip = static_cast<Strip*>(doc.flow.Append(new Strip));
        strip->fit = fittedBefore;
        strip->Build({ "c" }, { 100, 10 }, { 80, 40 });
        strip->fit = true;
        testhost::Flow* cell = strip->Cell(0);
        cell->AddParagraph("c"); // as wide as before: the height alone changes
        doc.m_view.events.clear();
        cell->Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        SIZE content;
        cell->GetContentSize(&content, nullptr, 0);
        RECT r;
        cell->GetRect(&r);
        EXPECT_EQ(gdi::Height(r), content.cy);
        EXPECT_EQ(strip->GetLogSize().cy, content.cy);
        bool event = false;
        for (const testhost::Event& e : doc.m_view.events)
            event = event || (e.flow == cell && (e.mask & EVENT_HEIGHT));
        EXPECT_EQ(event, fittedBefore);
    }
}

// The mask keeps the host from hearing of a cell's height change twice, not the cell's object:
// it grew with the cell once and kept its size after, saved so.
TEST(WordObjectFlow, EveryNewHeightOfACellReachesItsObjectAndTheHostHearsOnce)
{
    testhost::Doc doc("ab");
    auto* strip = static_cast<Strip*>(doc.flow.Append(new Strip));
    strip->fit = true;
    strip->Build({ "c" }, { 100, 10 }, { 80, 40 });
    testhost::Flow* cell = strip->Cell(0);
    strip->resized.clear();
    doc.m_view.events.clear();
    std::vector<LONG> heights;
    for (int i = 0; i < 3; ++i) {
        cell->AddParagraph("c");
        cell->Update(ACTION_FULL_LAYOUT, REDRAW_NONE, nullptr, nullptr, nullptr, 1);
        SIZE content;
        cell->GetContentSize(&content, nullptr, 0);
        EXPECT_EQ(strip->GetLogSize().cy, content.cy);
        heights.push_back(content.cy);
    }
    EXPECT_LT(heights[0], heights[2]);
    EXPECT_EQ(strip->resized.size(), 3u);
    int told = 0;
    for (const testhost::Event& e : doc.m_view.events)
        told += e.flow == cell && (e.mask & EVENT_HEIGHT);
    EXPECT_EQ(told, 1);
}

TEST(WordObjectFlow, AGlobalPositionWalksThroughTheCellsAtAnyDepth)
{
    NestedDoc doc;
    // Each step's piece: text as itself, a word object '#', other pieces by their flow's depth.
    const auto describe = [&](const DGlobalPoint& p) {
        DPiece* piece = p.GetPiece();
        if (auto* run = dynamic_cast<testhost::Text*>(piece))
            return std::string(run->GetString());
        if (IsPieceKind(piece->GetType(), PIECE_WORD_OBJECT))
            return std::string("#");
        return std::string(IsPieceKind(piece->GetType(), PIECE_CLOSING) ? "$" : "|");
    };
    DGlobalPoint forward(doc.flow.GetContext(), &doc.flow);
    forward.GoToHead();
    std::vector<std::string> ahead { describe(forward) };
    while (forward.NextPieceHome())
        ahead.push_back(describe(forward));
    std::string text;
    for (const std::string& s : ahead)
        text += s;
    EXPECT_EQ(text, "|ab#|c$|d#|e$|f$$$");
    EXPECT_EQ(forward.GetWord(), &doc.flow);

    // Backwards the same pieces come in the opposite order.
    DGlobalPoint back(doc.flow.GetContext(), &doc.flow);
    back.GoToTail();
    std::vector<std::string> behind { describe(back) };
    while (back.PrevPieceEnd())
        behind.push_back(describe(back));
    EXPECT_EQ(std::vector<std::string>(behind.rbegin(), behind.rend()), ahead);
    EXPECT_EQ(back.GetWord(), &doc.flow);
}

TEST(WordObjectFlow, ADropIntoACellIsRefusedOnlyWhenTheDraggedRangeHoldsItsObject)
{
    for (bool rangeHoldsObject : { true, false }) {
        SCOPED_TRACE(rangeHoldsObject);
        testhost::Doc doc("ab");
        auto* strip = static_cast<Strip*>(doc.flow.Append(new Strip));
        strip->Build({ "c" }, { 100, 10 }, { 80, 40 });
        doc.flow.AddParagraph("xy");
        // "ab", and the strip with it when asked.
        DPoint first = doc.At(1);
        DPoint last = NestedDoc::On(doc.flow, strip);
        if (rangeHoldsObject)
            ++last;
        doc.flow.SetCaretPosition(first);
        doc.flow.GetSelect().SetSelect(first, last, nullptr);
        DWord::dragDrop->Start(&doc.flow, 0);
        testhost::Flow* cell = strip->Cell(0);
        DPoint into = cell->GetCaretPosition();
        into.GoToTail();
        cell->SetCaretPosition(into);
        DWord::dragDrop->Drop(cell, 1);
        DWord::dragDrop->Reset(1);
        EXPECT_EQ(doc.Content(), rangeHoldsObject ? "|ab#|xy$" : "|#|xy$");
    }
}
