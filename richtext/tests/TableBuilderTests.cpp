// The importers' table builder: columns from cell widths and declared edges, row heights, spans
// and the positions they cover, captions, sections, the limits, and hostile call sequences that
// must leave a table whose spans, widths and heights are sound.
#include "TableProbe.h"
#include "TestHost.h"

#include <jvword32/DTable.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Spans {
    int columns = 0;
    int rows = 0;
};

Spans SpansOf(const DWord* cell)
{
    Spans spans;
    cell->GetSpecialAttr(nullptr, nullptr, &spans.columns, &spans.rows);
    return spans;
}

// Every present cell's span lies inside the table and covers only empty positions; no width or
// height is negative.
void ExpectSound(const testhost::Probe& table)
{
    std::vector<int> owner(static_cast<size_t>(table.GetRows() * table.GetColumns()), 0);
    for (int r = 1; r <= table.GetRows(); ++r) {
        for (int c = 1; c <= table.GetColumns(); ++c) {
            const DWord* cell = table.GetCell(r, c);
            if (!cell)
                continue;
            const Spans spans = SpansOf(cell);
            ASSERT_GE(spans.columns, 0);
            ASSERT_GE(spans.rows, 0);
            ASSERT_LE(r + spans.rows, table.GetRows()) << r << "," << c;
            ASSERT_LE(c + spans.columns, table.GetColumns()) << r << "," << c;
            for (int rr = r; rr <= r + spans.rows; ++rr) {
                for (int cc = c; cc <= c + spans.columns; ++cc) {
                    if (rr != r || cc != c) {
                        EXPECT_EQ(table.GetCell(rr, cc), nullptr)
                            << rr << "," << cc << " under " << r << "," << c;
                    }
                    EXPECT_EQ(owner[(rr - 1) * table.GetColumns() + cc - 1]++, 0) << rr << "," << cc;
                }
            }
        }
    }
    for (int width : table.Widths())
        EXPECT_GE(width, 0);
    for (int height : table.Heights())
        EXPECT_GE(height, 0);
    EXPECT_LE(table.GetRows() * table.GetColumns(), DTable::kMaxCells);
}

std::unique_ptr<testhost::Probe> Finish(DTableBuilder& builder)
{
    return std::unique_ptr<testhost::Probe>(static_cast<testhost::Probe*>(builder.Finalize()));
}

} // namespace

TEST(TableBuilder, CellSizesGiveColumnWidthsAndRowHeights)
{
    testhost::BuildFlow flow;
    DTableBuilder builder(&flow);
    builder.AddRow();
    DWord* a = builder.AddCell(50, 20, 0, 0);
    DWord* b = builder.AddCell(70, 20, 0, 0);
    builder.AddRow();
    DWord* c = builder.AddCell(0, 25, 0, 0);
    DWord* d = builder.AddCell(0, 0, 0, 0);
    ASSERT_TRUE(a && b && c && d);
    auto table = Finish(builder);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetRows(), 2);
    EXPECT_EQ(table->GetColumns(), 2);
    EXPECT_EQ(table->Widths(), (std::vector<int> { 50, 70 }));
    EXPECT_EQ(table->Heights(), (std::vector<int> { 0, 20, 25 }));
    EXPECT_EQ(table->GetCell(1, 1), a);
    EXPECT_EQ(table->GetCell(1, 2), b);
    EXPECT_EQ(table->GetCell(2, 1), c);
    EXPECT_EQ(table->GetCell(2, 2), d);
    EXPECT_EQ(table->GetWord(), &flow);
    // The builder handed the table over and answers nothing more.
    EXPECT_EQ(builder.Finalize(), nullptr);
    EXPECT_EQ(builder.AddCell(10, 10, 0, 0), nullptr);
}

TEST(TableBuilder, SpansCoverPositionsTheCursorThenSkips)
{
    testhost::BuildFlow flow;
    DTableBuilder builder(&flow);
    for (int edge : { 50, 100, 150 })
        builder.AddColumn(edge);
    builder.AddRow();
    DWord* block = builder.AddCell(0, 0, 1, 1); // two by two
    DWord* right = builder.AddCell(0, 0, 0, 0);
    builder.AddRow();
    DWord* below = builder.AddCell(0, 0, 0, 0); // lands past the block's lower half
    auto table = Finish(builder);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetColumns(), 3);
    EXPECT_EQ(table->GetCell(1, 1), block);
    EXPECT_EQ(table->GetCell(1, 3), right);
    EXPECT_EQ(table->GetCell(2, 3), below);
    EXPECT_EQ(SpansOf(block).columns, 1);
    EXPECT_EQ(SpansOf(block).rows, 1);
    EXPECT_EQ(table->Widths(), (std::vector<int> { 50, 50, 50 }));
    ExpectSound(*table);

    // The table's walk passes over the covered positions.
    DTableIterator walk(table.get());
    int more = 0;
    EXPECT_EQ(walk.Right(&more), block);
    EXPECT_EQ(walk.Right(&more), right);
    EXPECT_EQ(walk.Right(&more), below);
}

TEST(TableBuilder, CaptionSectionsAndTheRowLimit)
{
    testhost::BuildFlow flow;
    DTableBuilder builder(&flow);
    DWord* caption = builder.AddCaption(DTable::kCaptionAbove);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(builder.AddCaption(DTable::kCaptionAbove + 1), caption); // moved below, same flow
    int flags = -1;
    caption->GetSpecialAttr(&flags, nullptr, nullptr, nullptr);
    EXPECT_EQ(flags, 8);
    builder.StartHeader();
    builder.AddRow();
    builder.StartBody();
    builder.AddRow();
    builder.StartFooter();
    builder.AddRow();
    builder.AddRow();
    auto table = Finish(builder);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCell(0, 1), caption);
    EXPECT_EQ(table->GetCaptionAlign(), DTable::kCaptionAbove + 1);
    EXPECT_EQ(table->GetHeaderRows(), 1);
    EXPECT_EQ(table->GetFooterRows(), 2);
    EXPECT_FALSE(table->HasCells()); // rows without columns

    DTableBuilder rows(&flow);
    EXPECT_EQ(rows.AddCaption(DTable::kNoCaption), nullptr);
    for (int i = 0; i < 5001; ++i)
        rows.AddRow();
    auto tall = Finish(rows);
    EXPECT_EQ(tall->GetRows(), 5000);
    EXPECT_EQ(tall->GetCell(0, 1), nullptr);
}

// Each sequence once would have written outside the builder's lists, left spans past the table,
// laid a cell over another or given negative sizes. Run under the sanitizers.
TEST(TableBuilder, HostileCallSequencesLeaveASoundTable)
{
    struct Case {
        const char* what;
        std::function<void(DTableBuilder&)> calls;
        int rows, columns;
        std::vector<int> widths;
        std::vector<int> heights;
    };
    const Case cases[] = {
        { "spans far past the reserve",
            [](DTableBuilder& b) {
                b.AddRow();
                b.AddCell(10, 10, 100000, 100000);
                b.AddCell(10, 10, INT_MAX, INT_MAX); // the row is taken: a new one
            },
            2, 2, { 10, 10 }, { 0, 0, 0 } },
        { "covered positions push the cursor onto the column count",
            [](DTableBuilder& b) {
                b.AddRow();
                b.AddCell(50, 20, 0, 0);
                b.AddCell(70, 20, 0, 0);
                b.AddCell(30, 20, 1, 0); // third column, edge 150, covers a fourth
                b.AddCell(40, 20, 0, 0); // after the covered position
            },
            1, 5, { 50, 70, 30, 40, 40 }, { 0, 20 } },
        { "a row span from above takes the row's last position",
            [](DTableBuilder& b) {
                b.AddColumn(10);
                b.AddColumn(20);
                b.AddRow();
                b.AddCell(0, 0, 0, 0);
                b.AddCell(0, 0, 0, 3);
                b.AddRow();
                b.AddCell(0, 0, 0, 0);
                b.AddCell(0, 0, 0, 0); // gets a column of its own
            },
            2, 3, { 10, 10, 0 }, { 0, 0, 0 } },
        { "duplicate, smaller and non-positive edges",
            [](DTableBuilder& b) {
                for (int edge : { 100, 100, 50, 0, -5, 75 })
                    b.AddColumn(edge);
            },
            0, 3, { 50, 25, 25 }, { 0 } },
        { "a wide cell in a later row keeps the edges in order",
            [](DTableBuilder& b) {
                b.AddColumn(50);
                b.AddColumn(100);
                b.AddRow();
                b.AddCell(500, 0, 0, 0);
            },
            1, 2, { 100, 0 }, { 0, 0 } },
        { "a row without heights between rows with heights",
            [](DTableBuilder& b) {
                b.AddRow();
                b.AddCell(10, 30, 0, 0);
                b.AddRow();
                b.AddCell(10, 0, 0, 0);
                b.AddRow();
                b.AddCell(10, 5, 0, 0);
            },
            3, 1, { 10 }, { 0, 30, 0, 5 } },
        { "negative sizes and spans",
            [](DTableBuilder& b) {
                b.AddRow();
                b.AddCell(-10, -10, -3, -3);
                b.AddCell(INT_MAX, INT_MAX, 0, 0);
                b.AddCell(INT_MAX, INT_MAX, 0, 0);
            },
            1, 3, { 0, INT_MAX, 0 }, { 0, INT_MAX } },
        { "cells before any row and after a refused one",
            [](DTableBuilder& b) {
                EXPECT_EQ(b.AddCell(10, 10, 0, 0), nullptr);
                for (int i = 0; i < 100; ++i)
                    b.AddColumn(10 * (i + 1));
                for (int i = 0; i < 51; ++i) // 50 rows of 100 columns fill the table
                    b.AddRow();
                EXPECT_EQ(b.AddCell(10, 10, 0, 0), nullptr);
                b.AddColumn(5000); // a further column would pass the table's size
            },
            50, 100, std::vector<int>(100, 10), std::vector<int>(51, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testhost::BuildFlow flow;
        DTableBuilder builder(&flow);
        c.calls(builder);
        auto table = Finish(builder);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->GetRows(), c.rows);
        EXPECT_EQ(table->GetColumns(), c.columns);
        EXPECT_EQ(table->Widths(), c.widths);
        EXPECT_EQ(table->Heights(), c.heights);
        ExpectSound(*table);
    }
}

TEST(TableBuilder, AnUnfinishedTableGoesWithItsBuilder)
{
    // Nothing but the builder reaches the table before Finalize: the sanitizers see no leak.
    testhost::BuildFlow flow;
    {
        DTableBuilder builder(&flow);
        builder.AddCaption(DTable::kCaptionAbove);
        builder.AddRow();
        builder.AddCell(10, 10, 1, 1);
        builder.AddCell(10, 10, 0, 0);
    }
    // A flow that makes no table leaves a builder that answers nothing.
    testhost::Flow plain;
    struct NoTables : testhost::Flow {
        DPiece* NewPiece(int, void*, int) override { return nullptr; }
    } none;
    DTableBuilder empty(&none);
    empty.AddRow();
    EXPECT_EQ(empty.AddCell(10, 10, 0, 0), nullptr);
    EXPECT_EQ(empty.AddCaption(DTable::kCaptionAbove), nullptr);
    EXPECT_EQ(empty.Finalize(), nullptr);
    DTableBuilder orphan(nullptr);
    EXPECT_EQ(orphan.Finalize(), nullptr);
}
