// Random table-edit scripts: rows and columns inserted and deleted, spans, attribute records that
// change the structure or not, the caption and the cells' flags, from random current cells. After
// each edit every position of the table is covered exactly once; undoing everything gives back
// the original model, the original flows at their places, and redoing everything the edited one.
#include "TableEditDoc.h"

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using testhost::Grid;
using testhost::TableDoc;

namespace {

// Every position holds a cell or lies in exactly one cell's span, and no span leaves the table.
::testing::AssertionResult CoveredOnce(const Grid& table)
{
    const int rows = table.GetRows(), columns = table.GetColumns();
    std::vector<int> cover(static_cast<size_t>(rows * columns), 0);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const DWord* cell = table.GetCell(r, c);
            if (!cell)
                continue;
            int columnSpan = 0, rowSpan = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            if (columnSpan < 0 || rowSpan < 0 || r + rowSpan > rows || c + columnSpan > columns)
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " spans out";
            for (int i = r; i <= r + rowSpan; ++i) {
                for (int j = c; j <= c + columnSpan; ++j)
                    ++cover[static_cast<size_t>((i - 1) * columns + j - 1)];
            }
        }
    }
    for (size_t i = 0; i < cover.size(); ++i) {
        if (cover[i] != 1)
            return ::testing::AssertionFailure() << "position " << i << " covered " << cover[i] << " times";
    }
    return ::testing::AssertionSuccess();
}

// One random edit of the table at the caret, recorded as an action of the view.
void RandomEdit(TableDoc& doc, std::mt19937& random)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    Grid& table = doc.Table();
    table.MoveTo(pick(0, table.GetRows()), pick(1, std::max(table.GetColumns(), 1)));
    switch (pick(0, 8)) {
    case 0:
    case 1:
        doc.flow.InsertTableRow(UNDO_ACTION, nullptr);
        break;
    case 2:
        doc.flow.DeleteTableRow(UNDO_ACTION, nullptr);
        break;
    case 3:
        doc.flow.InsertTableColumn(UNDO_ACTION, nullptr);
        break;
    case 4:
        doc.flow.DeleteTableColumn(UNDO_ACTION, nullptr);
        break;
    case 5:
        table.SetCellSpans(pick(0, 2), pick(0, 2), nullptr, UNDO_ACTION, nullptr);
        break;
    case 6: {
        auto* f = static_cast<DTableFormat*>(table.GetAttr());
        f->nBorder = pick(0, 2);
        f->nSpacing = pick(0, 3);
        f->nHeaderRows = pick(0, f->nRows / 2);
        f->nFooterRows = pick(0, f->nRows - f->nHeaderRows);
        f->nWidthUnit = pick(0, 2);
        f->nWidth = pick(0, 400);
        if (pick(0, 2) == 0) { // the structure too
            f->nRows = std::max(f->nRows + pick(-1, 1), f->nHeaderRows + f->nFooterRows);
            f->nColumns = std::max(f->nColumns + pick(-1, 1), 1);
            f->nCaptionAlign = pick(0, 2) == 0 ? DTable::kNoCaption : DTable::kCaptionAbove + pick(0, 1);
        }
        table.SetAttr(f, UNDO_ACTION, nullptr);
        table.FreeAttr(f);
        break;
    }
    case 7:
        doc.flow.SetTableCellAlign(pick(0, 1) ? 0x40 : 8, nullptr, UNDO_ACTION, nullptr);
        break;
    case 8:
        doc.flow.SetTableCellHeader(pick(0, 1), nullptr, UNDO_ACTION, nullptr);
        break;
    }
    doc.CaretOnTable();
}

class TableEditScript : public chunkio32::testing::BlockDocumentTest {
protected:
    // The stored document with the table's width and height values blanked: an automatic size
    // is what the last layout left there, which the model's dump compares where it is set.
    std::string Stored(DWord& flow)
    {
        std::string bytes = WriteDocument([&](DRIFF& riff) { EXPECT_EQ(flow.SaveContent(riff, 0), 1); });
        const std::string tag("Size\x08\0\0\0", 8);
        for (size_t at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at + 1))
            bytes.replace(at + tag.size(), 8, 8, '\0');
        return bytes;
    }
};

} // namespace

TEST_F(TableEditScript, UndoingEveryEditGivesTheOriginalTableBack)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TableDoc doc(3, 3);
        Grid& original = doc.Table();
        original.Span(2, 2, 1, 1);
        original.ColumnWidths()[0] = 50;
        original.RowHeights()[3] = 20;
        const std::string before = doc.Dump();
        // As a host makes it, with an alignment of its own.
        original.SetAlign(DBox::kInlineBaseline);
        const std::string storedBefore = Stored(doc.flow);
        for (int step = 0; step < 40; ++step) {
            RandomEdit(doc, random);
            ASSERT_TRUE(CoveredOnce(doc.Table())) << "after edit " << step;
        }
        const std::string edited = doc.Dump();
        const std::string storedEdited = Stored(doc.flow);
        EXPECT_NE(edited, before);
        doc.UndoAll();
        EXPECT_EQ(&doc.Table(), &original);
        EXPECT_EQ(doc.Dump(), before);
        EXPECT_EQ(Stored(doc.flow), storedBefore);
        doc.RedoAll();
        EXPECT_EQ(doc.Dump(), edited);
        EXPECT_EQ(Stored(doc.flow), storedEdited);
        EXPECT_TRUE(CoveredOnce(doc.Table()));
    }
}
