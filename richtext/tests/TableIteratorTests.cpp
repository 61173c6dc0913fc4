// The table's walk: reading order both ways with a caption above or below, rows and columns,
// positions covered by spanning cells skipped, and the walk's ends outside the table.
#include "TestHost.h"

#include <jvword32/DTable.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A filled table whose cells can span and which can take a caption.
class IteratorGrid : public testhost::Table {
public:
    IteratorGrid(DWord* flow, int rows, int columns)
        : Table(flow)
    {
        Fill(rows, columns);
    }
    void AddCaption(bool below)
    {
        const int flags = below ? 8 : 0;
        m_pCaption = CreateCell(1);
        m_pCaption->SetSpecialAttr(&flags, nullptr, nullptr, nullptr);
        m_nCaptionAlign = below ? 0 : kCaptionAbove;
    }
    // "r,c" for a cell, "caption", "out" for the flow around the table, "null".
    std::string Name(const DWord* answer) const
    {
        if (!answer)
            return "null";
        if (answer == GetWord())
            return "out";
        if (answer == GetCell(0, 0))
            return "caption";
        for (int r = 1; r <= GetRows(); ++r) {
            for (int c = 1; c <= GetColumns(); ++c) {
                if (GetCell(r, c) == answer)
                    return std::to_string(r) + "," + std::to_string(c);
            }
        }
        return "?";
    }
};

using Move = DWord* (DTableIterator::*)(int*);

// Moves until the walk leaves the table; each answer by name, "+" marking those with `more` set.
std::string Walk(const IteratorGrid& table, DTableIterator& walk, Move move)
{
    std::string path;
    for (int step = 0; step < 50; ++step) {
        int more = -1;
        DWord* answer = (walk.*move)(&more);
        path += (path.empty() ? "" : " ") + table.Name(answer) + (more == 1 ? "+" : "");
        if (more != 1)
            return path;
    }
    return path + " ...";
}

// An iterator standing at (row, column), reached through SetCurrent from a copy.
DTableIterator At(IteratorGrid& table, int row, int column)
{
    DTableIterator walk(&table);
    walk.Restart();
    int more = 0;
    while ((walk.GetRow() != row || walk.GetColumn() != column) && walk.GetRow() <= table.GetRows())
        walk.Right(&more);
    DTableIterator placed(&table);
    placed.SetCurrent(walk);
    return placed;
}

enum class CaptionAt { None, Above, Below };

} // namespace

TEST(TableIterator, ReadingOrderBothWaysWithTheCaptionInItsPlace)
{
    struct Case {
        CaptionAt caption;
        const char* right; // from before the table
        const char* left; // from after it
        const char* restart;
    };
    const Case cases[] = {
        { CaptionAt::None, "1,1+ 1,2+ 2,1+ 2,2+ out", "2,2+ 2,1+ 1,2+ 1,1+ out", "1,1+" },
        { CaptionAt::Above, "caption+ 1,1+ 1,2+ 2,1+ 2,2+ out", "2,2+ 2,1+ 1,2+ 1,1+ caption+ out",
            "caption+" },
        { CaptionAt::Below, "1,1+ 1,2+ 2,1+ 2,2+ caption+ out", "caption+ 2,2+ 2,1+ 1,2+ 1,1+ out", "1,1+" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        testhost::Flow flow;
        IteratorGrid table(&flow, 2, 2);
        if (c.caption != CaptionAt::None)
            table.AddCaption(c.caption == CaptionAt::Below);
        DTableIterator walk(&table);
        EXPECT_EQ(table.Name(walk.Current(nullptr)), "out");
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Right), c.right);
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Right), "out"); // stays after the table
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Left), c.left);
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Left), "out"); // stays before it
        walk.Restart();
        int more = 0;
        const std::string name = table.Name(walk.Current(&more));
        EXPECT_EQ(name + (more ? "+" : ""), c.restart);
    }
}

TEST(TableIterator, DownAndUpKeepTheColumn)
{
    testhost::Flow flow;
    IteratorGrid table(&flow, 2, 3);
    table.AddCaption(true);
    DTableIterator walk = At(table, 1, 2);
    EXPECT_EQ(Walk(table, walk, &DTableIterator::Down), "2,2+ caption+ out");
    // Past the table Down stays there instead of climbing back to the caption.
    EXPECT_EQ(Walk(table, walk, &DTableIterator::Down), "out");
    EXPECT_EQ(Walk(table, walk, &DTableIterator::Up), "caption+ 2,2+ 1,2+ out");
    EXPECT_EQ(Walk(table, walk, &DTableIterator::Up), "out");

    // A copy walks on from where the original stands.
    DTableIterator copy(walk);
    EXPECT_EQ(Walk(table, copy, &DTableIterator::Down), "1,2+ 2,2+ caption+ out");
}

TEST(TableIterator, MovesSkipThePositionsSpansCover)
{
    struct Case {
        const char* what;
        int rows, columns;
        int spanRow, spanColumn, extraColumns, extraRows;
        int fromRow, fromColumn;
        Move move;
        const char* path;
    };
    const Case cases[] = {
        { "two columns wide: Right goes on to the next row", 2, 2, 1, 1, 1, 0, 1, 1, &DTableIterator::Right,
            "2,1+ 2,2+ out" },
        { "Left from the row below lands on the spanning cell", 2, 2, 1, 1, 1, 0, 2, 1, &DTableIterator::Left,
            "1,1+ out" },
        { "a block of four skipped", 3, 3, 1, 1, 1, 1, 1, 1, &DTableIterator::Right,
            "1,3+ 2,3+ 3,1+ 3,2+ 3,3+ out" },
        { "a block of four backwards", 3, 3, 1, 1, 1, 1, 2, 3, &DTableIterator::Left, "1,3+ 1,1+ out" },
        { "Down onto a position covered from above moves right", 2, 2, 1, 1, 0, 1, 1, 1,
            &DTableIterator::Down, "2,2+ out" },
        { "Up onto a position covered from the left moves left", 2, 3, 1, 1, 1, 0, 2, 2, &DTableIterator::Up,
            "1,1+ out" },
        { "the last position covered: Right leaves the table", 2, 2, 1, 2, 0, 1, 2, 1, &DTableIterator::Right,
            "out" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testhost::Flow flow;
        IteratorGrid table(&flow, c.rows, c.columns);
        table.Span(c.spanRow, c.spanColumn, c.extraColumns, c.extraRows);
        DTableIterator walk = At(table, c.fromRow, c.fromColumn);
        EXPECT_EQ(Walk(table, walk, c.move), c.path);
    }

    // A covered position itself answers null as a cell of the table.
    testhost::Flow flow;
    IteratorGrid table(&flow, 1, 2);
    table.Span(1, 1, 1, 0);
    DTableIterator walk = At(table, 1, 1);
    DTableIterator covered(walk);
    int more = 0;
    covered.Right(&more); // leaves the table: the only other position is covered
    EXPECT_EQ(more, 0);
    EXPECT_EQ(table.Name(covered.Current(&more)), "out");
}

TEST(TableIterator, TablesWithoutCellsOrFlowEndTheWalk)
{
    // A caption without rows: the walk passes it once, whichever side it lies on.
    for (bool below : { false, true }) {
        SCOPED_TRACE(below ? "below" : "above");
        testhost::Flow flow;
        IteratorGrid table(&flow, 0, 0);
        table.AddCaption(below);
        DTableIterator walk(&table);
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Right), "caption+ out");
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Left), "caption+ out");
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Down), "caption+ out");
        EXPECT_EQ(Walk(table, walk, &DTableIterator::Up), "caption+ out");
    }

    // Nothing at all: every move answers the flow around the table.
    testhost::Flow flow;
    IteratorGrid empty(&flow, 0, 0);
    DTableIterator walk(&empty);
    EXPECT_EQ(Walk(empty, walk, &DTableIterator::Right), "out");
    EXPECT_EQ(Walk(empty, walk, &DTableIterator::Left), "out");

    // Outside any flow the table has no cells to make: every position reads as covered, and the
    // walk still ends, answering null outside.
    IteratorGrid orphan(nullptr, 2, 2);
    DTableIterator lost(&orphan);
    int more = -1;
    EXPECT_EQ(lost.Right(&more), nullptr);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(lost.GetRow(), 3);
    EXPECT_EQ(lost.Left(&more), nullptr);
    EXPECT_EQ(lost.GetRow(), -1);
}
