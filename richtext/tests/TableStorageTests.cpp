// Stored tables: round trips of tables alone and inside a flow's document, byte for byte, and
// hostile table blocks (counts, spans, cell groups, block lengths, nesting) read safely.
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DTable.h>

#include <chunkio32/DRIFF.h>
#include <pravane/kernel/ByteOrder.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets and reads what the host's table keeps protected: sizes, units and the set lists.
class StoredTable : public testhost::Table {
public:
    using testhost::Table::Table;
    // The engine's read alone, with its tolerance of blocks that disagree: the host names those.
    int Open(DRIFF& riff) override { return DTable::Open(riff); }
    void SetSize(int width, int height, int widthUnit, int heightUnit)
    {
        m_nWidth = width;
        m_nHeight = height;
        m_nWidthUnit = widthUnit;
        m_nHeightUnit = heightUnit;
    }
    // Columns count from 1 as in the table's own calls, while the width array starts at 0: column
    // 3 is entry 2. Column 0 would write before the array, so callers need a table with at least
    // one column.
    void SetColumnWidth(int column, int width) { m_pColumnWidths[column - 1] = width; }
    // Takes the row as the index directly: the height array has an entry 0 ahead of row 1, so it
    // holds one entry more than there are rows.
    void SetRowHeight(int row, int height) { m_pRowHeights[row] = height; }
    // Prints an array only if it exists, so a bare "widths" or "heights" in an expected text means
    // nothing was stored for it. The heights loop runs to m_nRows inclusive because of entry 0;
    // even a table with no rows would print one height if the array were there.
    std::string Sizes() const
    {
        std::ostringstream out;
        out << "size " << m_nWidth << 'x' << m_nHeight << " units " << m_nWidthUnit << ',' << m_nHeightUnit;
        out << " widths";
        for (int c = 0; m_pColumnWidths && c < m_nColumns; ++c)
            out << ' ' << m_pColumnWidths[c];
        out << " heights";
        for (int r = 0; m_pRowHeights && r <= m_nRows; ++r)
            out << ' ' << m_pRowHeights[r];
        return out.str();
    }
};

// Joins the text runs of the cell's own tree in order, with nothing between them, so two runs "a"
// and "b" read the same as one run "ab".
std::string CellText(DWord* cell)
{
    std::string text;
    DContext& tree = *cell->GetContext();
    for (POSITION node = tree.GetHeadPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetAt(node);
        // The kind is tested first, so the piece of an end node is never dereferenced.
        if (tree.GetKind(node) != NODE_END && piece->GetType() == PIECE_TEXT)
            text += static_cast<DText*>(piece)->GetString();
    }
    return text;
}

// Counts, caption, every position (its cell's spans and text, or '-' where none is) and, for a
// StoredTable, the sizes.
std::string Describe(DTable& table)
{
    std::ostringstream out;
    out << table.GetRows() << 'x' << table.GetColumns() << " header " << table.GetHeaderRows() << " footer "
        << table.GetFooterRows() << " caption " << table.GetCaptionAlign();
    // The caption is kept as a cell at row 0, column 1, outside the rows and columns that the
    // loops below walk from 1.
    if (DWord* caption = table.GetCell(0, 1))
        out << " \"" << CellText(caption) << '"';
    for (int r = 1; r <= table.GetRows(); ++r) {
        out << "\n ";
        for (int c = 1; c <= table.GetColumns(); ++c) {
            DWord* cell = table.GetCell(r, c);
            // A position without a cell is either covered by a neighbour's span or simply absent;
            // both print '-', and only the spans printed with the other cells tell them apart.
            if (!cell) {
                out << " -";
                continue;
            }
            int columnSpan = 0, rowSpan = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
            out << " \"" << CellText(cell) << '"';
            // Spans count the extra columns and rows, not the total: "+1+0" is a cell that takes
            // its own position and the one to its right. A cell with neither prints no suffix.
            if (columnSpan || rowSpan)
                out << '+' << columnSpan << '+' << rowSpan;
        }
    }
    // Tables made by a flow are plain host tables, so their description ends with the last row;
    // tests that cut or compare the text must know which kind they hold.
    if (auto* stored = dynamic_cast<StoredTable*>(&table))
        out << '\n' << stored->Sizes();
    return out.str();
}

// The cast is unchecked: it holds only for cells and captions made by the host's tables, which are
// host flows.
testhost::Flow& AsFlow(DWord* cell)
{
    return *static_cast<testhost::Flow*>(cell);
}

// Cells named by position ("r1c2"), so that a cell read into the wrong place shows.
void NameCells(DTable& table)
{
    for (int r = 1; r <= table.GetRows(); ++r) {
        for (int c = 1; c <= table.GetColumns(); ++c) {
            // Positions under a span have no cell and are passed over, so a test sets its spans
            // before naming. The caption at row 0 is not named either.
            if (DWord* cell = table.GetCell(r, c))
                AsFlow(cell).AddParagraph(("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
        }
    }
}

// Tables are saved to and opened from real block files in the test's folder. Save hands back the
// file's bytes for comparison, and Open checks the reader's nesting as well as its result.
class TableBlocks : public testkit::TempFolderTest {
protected:
    // A block file holding what `write` writes inside a RIFF group "TEST".
    void Write(const std::string& path, const std::function<void(DRIFF&)>& write)
    {
        // A failed ASSERT returns from Write alone: the failure is recorded, but the calling test
        // goes on with whatever the file then holds.
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_WRITE);
        ASSERT_NE(file, nullptr);
        DRIFF riff { 0, file };
        ASSERT_EQ(riff.OpenNewBlock("TEST", MMIO_CREATERIFF), 0u);
        write(riff);
        ASSERT_EQ(riff.CloseBlock(), 0u);
        ASSERT_EQ(BIO_CloseFile(file), 0u);
    }
    // Each save in a test takes its own file name, so a table read from one file can be saved
    // again without overwriting its source.
    std::string Save(DTable& table, const std::string& name)
    {
        const std::string path = Posix(name);
        Write(path, [&](DRIFF& riff) { EXPECT_EQ(table.Save(riff, 0), 1); });
        return ReadText(name);
    }
    // Opens the table in `path`; the walk must leave the level as it found it.
    int Open(const std::string& path, DTable& table)
    {
        BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
        EXPECT_NE(file, nullptr);
        DRIFF riff { 0, file };
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("TEST", &size), BIO_RIFF);
        const int result = table.Open(riff);
        // If the table's read left a group open, this exit would leave that group and the next
        // would leave "TEST" and succeed. If it left one group too many, this exit would already
        // fail.
        EXPECT_EQ(riff.ExitFromBlock(), 0u);
        EXPECT_EQ(riff.ExitFromBlock(), BIO_ERR_NOTOPEN); // exactly one level was open
        BIO_CloseFile(file);
        return result;
    }

    // Passed to the tables as their owner. As a fixture member it outlives the tables, which are
    // locals of the test bodies.
    testhost::Flow owner;
};

// Row and column count from 1; the spans are extra columns and rows, so { 1, 1, 1, 1 } covers a
// two by two square.
struct SpanCase {
    int row, column, columnSpan, rowSpan;
};

struct RoundTripCase {
    const char* name;
    int rows, columns, header, footer;
    int captionAlign;
    std::vector<SpanCase> spans;
    int width, height, widthUnit, heightUnit;
    int columnWidth, rowHeight; // of the last column and the first row
};

// Two comparisons complement each other. The descriptions catch a value that saving drops, which
// would leave both files equal; the bytes catch a difference in what Describe does not print.
TEST_F(TableBlocks, SavedTablesReadBackAndSaveToTheSameBytes)
{
    // In the 4x4 case the three spans cover 3, 2 and 2 further positions without touching each
    // other, so each is accepted and 9 of the 16 positions keep a cell.
    const RoundTripCase cases[] = {
        { "plain 1x1", 1, 1, 0, 0, DTable::kNoCaption, {}, 0, 0, DTable::kUnitAuto, DTable::kUnitAuto, 0, 0 },
        { "caption above, fixed", 2, 3, 0, 0, DTable::kCaptionAbove, {}, 300, 0, DTable::kUnitFixed,
            DTable::kUnitAuto, 120, 40 },
        { "caption below, spans, sections, percent", 4, 4, 1, 1, 18,
            { { 1, 1, 1, 1 }, { 4, 2, 2, 0 }, { 1, 4, 0, 2 } }, 80, 200, DTable::kUnitPercent,
            DTable::kUnitFixed, 50, 0 },
        { "no rows", 0, 0, 0, 0, DTable::kCaptionAbove, {}, 0, 0, DTable::kUnitAuto, DTable::kUnitAuto, 0,
            0 },
    };
    for (const RoundTripCase& t : cases) {
        SCOPED_TRACE(t.name);
        StoredTable saved(&owner);
        saved.SetBorder(1);
        saved.SetCellPadding(3);
        saved.Fill(t.rows, t.columns);
        saved.SetSections(t.header, t.footer);
        if (t.captionAlign != DTable::kNoCaption)
            AsFlow(saved.AddCaption(t.captionAlign)).AddParagraph("The caption");
        for (const SpanCase& s : t.spans)
            ASSERT_TRUE(saved.Span(s.row, s.column, s.columnSpan, s.rowSpan));
        NameCells(saved);
        saved.SetSize(t.width, t.height, t.widthUnit, t.heightUnit);
        // Without columns there is no width entry to set, and column 0 would index entry -1.
        if (t.columns)
            saved.SetColumnWidth(t.columns, t.columnWidth);
        // With no rows the height goes to entry 0, the one entry that a table without rows still
        // has.
        saved.SetRowHeight(t.rows ? 1 : 0, t.rowHeight);
        const std::string first = Save(saved, "first.riff");

        StoredTable read(&owner);
        EXPECT_EQ(Open(Posix("first.riff"), read), 1);
        EXPECT_EQ(Describe(read), Describe(saved));
        // Border and padding are not part of Describe, so they are checked on their own.
        EXPECT_EQ(read.GetBorder(), 1);
        EXPECT_EQ(read.GetCellPadding(), 3);
        EXPECT_EQ(Save(read, "second.riff"), first);
    }
}

TEST_F(TableBlocks, ATableInAFlowReadsBackThroughTheFlowsDocument)
{
    // The cells hold text runs, whose own group is also named "TLST": the flow's piece type
    // decides which reader takes it.
    testhost::Flow flow;
    flow.AddParagraph("before");
    // The table is made by the flow but stands outside its document until Append; it is filled,
    // captioned and spanned first.
    auto* table = static_cast<testhost::Table*>(flow.NewPiece(PIECE_TABLE, nullptr, 0));
    table->Fill(2, 2);
    table->SetSections(1, 0);
    AsFlow(table->AddCaption(18)).AddParagraph("below");
    ASSERT_TRUE(table->Span(1, 1, 1, 0));
    NameCells(*table);
    flow.AddParagraph();
    ASSERT_NE(flow.Append(table), nullptr);
    flow.AddParagraph("after");
    ASSERT_EQ(testhost::WriteDocument(Posix("one.wdc"), flow), 1);

    testhost::Flow read;
    ASSERT_EQ(testhost::ReadDocument(Posix("one.wdc"), read), 1);
    std::vector<DTable*> tables;
    std::string text;
    DContext& tree = *read.GetContext();
    // This walks the flow's own tree only. Text in the table's cells lives in the cells' trees, so
    // "r1c1" must not turn up in `text`, and the empty paragraph made for the table adds no run.
    for (POSITION node = tree.GetHeadPosition(); node; node = tree.GetNextInOrder(node)) {
        DPiece* piece = tree.GetAt(node);
        if (tree.GetKind(node) == NODE_END)
            continue;
        if (piece->GetType() == PIECE_TABLE)
            tables.push_back(static_cast<DTable*>(piece));
        else if (piece->GetType() == PIECE_TEXT)
            text += static_cast<DText*>(piece)->GetString() + std::string("|");
    }
    EXPECT_EQ(text, "before|after|");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Describe(*tables[0]), Describe(*table));
    // The literal pins the result itself: the comparison above would also pass if both tables were
    // wrong in the same way.
    EXPECT_EQ(Describe(*tables[0]),
        "2x2 header 1 footer 0 caption 18 \"below\"\n"
        "  \"r1c1\"+1+0 -\n"
        "  \"r2c1\" \"r2c2\"");
    ASSERT_EQ(testhost::WriteDocument(Posix("two.wdc"), read), 1);
    EXPECT_EQ(ReadText("two.wdc"), ReadText("one.wdc"));
}

// A cell's group as the host writes it: a flow with one paragraph and its spans.
struct StoredCell {
    // The spans are written as given, without the checks of the table's Span, so they may be
    // negative or reach past the table.
    std::string text;
    int columnSpan = 0;
    int rowSpan = 0;
};

// Table blocks written field by field, so that tests can store what no table would save.
struct StoredBlocks {
    // The defaults are a sound 2x2 table: rows, columns, header and footer counts, then one mark
    // per position row by row, one group per marked cell, a width per column and no caption. A
    // test changes only the field it is about.
    std::vector<int> counts { 2, 2, 0, 0 };
    std::vector<int> marks { 1, 1, 1, 1 };
    std::vector<StoredCell> cells { { "a" }, { "b" }, { "c" }, { "d" } };
    std::vector<int> widths { 7, 8 };
    std::vector<int> caption { 0 };
};

// Stores each value as four little-endian bytes. Negative values keep their bit pattern, so -1
// becomes four bytes of 0xFF, and the block's length follows the vector, which is how tests make
// blocks too short or too long.
DWORD WriteInts(DRIFF& riff, const char* name, const std::vector<int>& values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
        kernel::StoreLE<uint32_t>(bytes.data() + 4 * i, static_cast<uint32_t>(values[i]));
    return riff.MakeBlock(name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

class HostileTableBlocks : public TableBlocks {
protected:
    // Writes the blocks, then opens them; the table answers what Open answered.
    int OpenStored(const StoredBlocks& b, StoredTable& table)
    {
        Write(Posix("stored.riff"), [&](DRIFF& riff) {
            ASSERT_EQ(riff.OpenNewBlock("TLST", MMIO_CREATELIST), 0u);
            StoredTable object(&owner);
            // The qualified call writes only the base object's part; the table's own blocks follow
            // by hand.
            ASSERT_EQ(object.DWordObject::Save(riff, 0), 1);
            WriteInts(riff, "Tabl", b.counts);
            WriteInts(riff, "Capt", b.caption);
            WriteInts(riff, "Word", b.marks);
            riff.OpenNewBlock("LisC", MMIO_CREATELIST);
            for (const StoredCell& cell : b.cells) {
                // Each cell's group must be closed before the next is opened, or the cells would
                // nest in one another instead of standing side by side in "LisC".
                riff.OpenNewBlock("Cell", MMIO_CREATELIST);
                testhost::Flow flow;
                flow.AddParagraph(cell.text.c_str());
                flow.SetSpecialAttr(nullptr, nullptr, &cell.columnSpan, &cell.rowSpan);
                flow.SaveContent(riff, 0);
                riff.CloseBlock();
            }
            riff.CloseBlock();
            WriteInts(riff, "Size", { 0, 0 });
            WriteInts(riff, "Dimt", { 0, 0 });
            // No block of row heights and no caption group are written, so descriptions of these
            // tables end in a bare "heights", and a caption flag has nothing to go with it.
            WriteInts(riff, "CWid", b.widths);
            ASSERT_EQ(riff.CloseBlock(), 0u);
        });
        return Open(Posix("stored.riff"), table);
    }
    // What was read is whole: it saves, and that reads back to the same table.
    void ExpectStable(StoredTable& table)
    {
        // The comparison starts from the table's own save, not from the stored file, whose bytes
        // may hold damage. Reading that save must answer 1 even where the first read answered 0:
        // what was corrected on reading stays corrected.
        const std::string first = Save(table, "again.riff");
        StoredTable read(&owner);
        EXPECT_EQ(Open(Posix("again.riff"), read), 1);
        EXPECT_EQ(Describe(read), Describe(table));
        EXPECT_EQ(Save(read, "again2.riff"), first);
    }
};

TEST_F(HostileTableBlocks, CountsOutsideTheLimitsLeaveATableWithoutCells)
{
    // Each count and the number of positions have limits of 5000. The signs need their own check,
    // as -1 times 2 is below any upper limit, and INT_MAX times INT_MAX wraps to 1 in 32 bits.
    const std::vector<int> refused[] = {
        { -1, 2, 0, 0 }, { 2, -1, 0, 0 }, { 5001, 1, 0, 0 }, { 1, 5001, 0, 0 },
        { 51, 100, 0, 0 }, // 5100 cells
        { 65536, 65536, 0, 0 }, // wraps to 0 in 32 bits
        { INT_MAX, INT_MAX, 0, 0 }, { 2, 2, 2, 1 }, // header and footer rows beyond the rows
        { 2, 2, -1, 0 }, { 2, 2, 0, INT_MIN }, { 2, 2, INT_MAX, INT_MAX }, // their sum wraps
    };
    for (const std::vector<int>& counts : refused) {
        SCOPED_TRACE(
            testing::Message() << counts[0] << ' ' << counts[1] << ' ' << counts[2] << ' ' << counts[3]);
        StoredBlocks b;
        b.counts = counts;
        StoredTable table(&owner);
        EXPECT_EQ(OpenStored(b, table), 0);
        // Nothing of the stored table may remain: the widths 7 and 8 are in the file, yet no width
        // is kept, and the bare "heights" shows that not even entry 0 exists.
        EXPECT_EQ(Describe(table), "0x0 header 0 footer 0 caption -2\nsize 0x0 units 0,0 widths heights");
        ExpectStable(table);
    }
    // The limits themselves are tables.
    for (const std::vector<int>& counts :
        { std::vector<int> { 50, 100, 25, 25 }, { 5000, 1, 0, 0 }, { 0, 5000, 0, 0 } }) {
        // 50 x 100 is exactly 5000 positions, and 25 header plus 25 footer rows use up all 50
        // rows. The blocks still hold only four marks, cells and so on; such a mismatch in length
        // is tolerated, so the answer is 1.
        SCOPED_TRACE(testing::Message() << counts[0] << 'x' << counts[1]);
        StoredBlocks b;
        b.counts = counts;
        StoredTable table(&owner);
        EXPECT_EQ(OpenStored(b, table), 1);
        EXPECT_EQ(table.GetRows(), counts[0]);
        EXPECT_EQ(table.GetColumns(), counts[1]);
        EXPECT_EQ(table.GetHeaderRows(), counts[2]);
    }
}

struct ClipCase {
    const char* name;
    int rows, columns;
    std::vector<int> marks;
    std::vector<StoredCell> cells;
    // Only the rows of the description, without the line of counts before them and the sizes after
    // them.
    const char* want;
};

TEST_F(HostileTableBlocks, SpansAreCutBackToTheTableAndToFreePositions)
{
    // Worked through: in a 2x2 table the cell at row 1, column 1 has one column and one row beyond
    // it, so spans of 5 and INT_MAX become 1 and 1. In the 3x2 case "f" blocks row 3, so a row
    // span of 2 becomes 1, although row 3, column 1 is free. Where two spans want row 2, column 2,
    // the earlier cell "b" keeps it and "c" is cut to none.
    const ClipCase cases[] = {
        { "past the right and bottom edges", 2, 2, { 1, 0, 0, 0 }, { { "a", 5, INT_MAX } },
            "  \"a\"+1+1 -\n  - -" },
        { "negative spans", 2, 2, { 1, 1, 1, 1 }, { { "a", -1, INT_MIN }, { "b" }, { "c" }, { "d" } },
            "  \"a\" \"b\"\n  \"c\" \"d\"" },
        { "over a present cell", 2, 2, { 1, 1, 1, 1 }, { { "a", 1, 1 }, { "b" }, { "c" }, { "d" } },
            "  \"a\" \"b\"\n  \"c\" \"d\"" },
        { "rows stop at a present cell", 3, 2, { 1, 0, 0, 0, 0, 1 }, { { "a", 1, 2 }, { "f" } },
            "  \"a\"+1+1 -\n  - -\n  - \"f\"" },
        { "two spans over one position", 2, 2, { 1, 1, 1, 0 }, { { "a" }, { "b", 0, 1 }, { "c", 1, 0 } },
            "  \"a\" \"b\"+0+1\n  \"c\" -" },
    };
    for (const ClipCase& t : cases) {
        SCOPED_TRACE(t.name);
        StoredBlocks b;
        b.counts = { t.rows, t.columns, 0, 0 };
        b.marks = t.marks;
        b.cells = t.cells;
        StoredTable table(&owner);
        EXPECT_EQ(OpenStored(b, table), 0); // damage found
        const std::string described = Describe(table);
        // Takes what lies between the first and the last line break. This relies on the table
        // being a StoredTable, whose sizes make up the last line.
        EXPECT_EQ(
            described.substr(described.find('\n') + 1, described.rfind('\n') - described.find('\n') - 1),
            t.want);
        ExpectStable(table);
    }
}

TEST_F(HostileTableBlocks, CellGroupsFillThePresentCellsInOrder)
{
    StoredTable fewer(&owner);
    StoredBlocks b;
    // Four marks but two groups: the last two cells exist and are empty, shown as "" and not as
    // '-'.
    b.cells = { { "a" }, { "b" } };
    EXPECT_EQ(OpenStored(b, fewer), 1);
    EXPECT_EQ(Describe(fewer),
        "2x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\n  \"\" \"\"\nsize 0x0 units 0,0 "
        "widths 7 8 heights");

    StoredTable more(&owner);
    // Groups go to marked positions, not to positions in general: "c" lands at row 2, column 1
    // because row 1, column 2 has no mark. The three marks use up three groups, and "e" and "f"
    // are dropped without counting as damage.
    b.marks = { 1, 0, 1, 1 };
    b.cells = { { "a", 1, 0 }, { "c" }, { "d" }, { "e" }, { "f" } };
    EXPECT_EQ(OpenStored(b, more), 1);
    EXPECT_EQ(Describe(more),
        "2x2 header 0 footer 0 caption -2\n  \"a\"+1+0 -\n  \"c\" \"d\"\nsize 0x0 units 0,0 "
        "widths 7 8 heights");
}

TEST_F(HostileTableBlocks, BlocksOfOtherLengths)
{
    struct Case {
        const char* name;
        std::function<void(StoredBlocks&)> change;
        int result;
        const char* want;
    };
    // A block of an unexpected length is mostly tolerated with an answer of 1: missing entries
    // count as absent or 0, and surplus ones are ignored.
    const Case cases[] = {
        { "counts without sections",
            [](StoredBlocks& b) {
                // With two counts the header and footer are 0. Only the first two of the four
                // default marks have a position in a 1x2 table.
                b.counts = { 1, 2 };
                b.cells = { { "a" }, { "b" } };
            },
            1, "1x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\nsize 0x0 units 0,0 widths 7 8 heights" },
        { "counts too long",
            [](StoredBlocks& b) {
                // Five counts are not cut to four: the table stays empty, yet the answer is 1,
                // unlike counts of the right length that are out of range.
                b.counts = { 2, 2, 0, 0, 9 };
            },
            1, "0x0 header 0 footer 0 caption -2\nsize 0x0 units 0,0 widths heights" },
        { "marks short",
            [](StoredBlocks& b) {
                b.marks = { 1, 1 };
            },
            1,
            "2x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\n  - -\nsize 0x0 units 0,0 widths 7 8 heights" },
        { "marks long",
            [](StoredBlocks& b) {
                // Only the first four marks count, so { 1, 0, 1, 1 } places "a", "b" and "c", and
                // "d" is left over.
                b.marks = { 1, 0, 1, 1, 1, 1 };
            },
            1,
            "2x2 header 0 footer 0 caption -2\n  \"a\" -\n  \"b\" \"c\"\nsize 0x0 units 0,0 widths 7 8 "
            "heights" },
        { "widths short", [](StoredBlocks& b) { b.widths = { 5 }; }, 1,
            "2x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\n  \"c\" \"d\"\nsize 0x0 units 0,0 widths 5 0 "
            "heights" },
        { "widths long",
            [](StoredBlocks& b) {
                b.widths = { 5, 6, 7 };
            },
            1,
            "2x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\n  \"c\" \"d\"\nsize 0x0 units 0,0 widths 5 6 "
            "heights" },
        { "caption flag long",
            [](StoredBlocks& b) {
                // A caption block of two values is not read as a flag, so the table has no caption
                // and the absent caption group is no damage.
                b.caption = { 1, 1 };
            },
            1,
            "2x2 header 0 footer 0 caption -2\n  \"a\" \"b\"\n  \"c\" \"d\"\nsize 0x0 units 0,0 widths 7 8 "
            "heights" },
        // The caption's group is written with every caption: without it the table is damaged.
        { "caption without its group", [](StoredBlocks& b) { b.caption = { 5 }; }, 0,
            "2x2 header 0 footer 0 caption 34 \"\"\n  \"a\" \"b\"\n  \"c\" \"d\"\nsize 0x0 units 0,0 widths "
            "7 8 heights" },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        StoredBlocks b;
        t.change(b);
        StoredTable table(&owner);
        EXPECT_EQ(OpenStored(b, table), t.result);
        EXPECT_EQ(Describe(table), t.want);
        ExpectStable(table);
    }
}

// Past the nesting the reader takes, the document is damaged: the table holding it is not read.
TEST_F(HostileTableBlocks, TablesNestedTooDeepAreDamage)
{
    // Each table holds one cell holding the next table.
    testhost::Flow flow;
    // The flow that takes the next table: first the document's own, then the single cell of the
    // table just added, which makes a chain of 40.
    testhost::Flow* holder = &flow;
    for (int depth = 0; depth < 40; ++depth) {
        auto* table = static_cast<testhost::Table*>(holder->NewPiece(PIECE_TABLE, nullptr, 0));
        table->Fill(1, 1);
        holder->AddParagraph();
        ASSERT_NE(holder->Append(table), nullptr);
        holder = &AsFlow(table->GetCell(1, 1));
    }
    // Writing accepts this depth; the limit shows only when the document is read.
    ASSERT_EQ(testhost::WriteDocument(Posix("deep.wdc"), flow), 1);

    testhost::Flow read;
    std::string damage;
    EXPECT_EQ(testhost::ReadDocument(Posix("deep.wdc"), read, &damage), 0);
    // The damage is reported for the outermost table, not the one at the limit: it is piece 2 of
    // the document's flow, after the paragraph added before it.
    EXPECT_EQ(damage,
        "the flow: piece 2 (a table) is damaged (tables nest too deep); it and the rest of the flow were "
        "not read");
    DContext& tree = *read.GetContext();
    // The outer table must be gone altogether, not left in the flow partly read.
    for (POSITION node = tree.GetHeadPosition(); node; node = tree.GetNextInOrder(node))
        EXPECT_TRUE(tree.GetKind(node) == NODE_END || tree.GetAt(node)->GetType() != PIECE_TABLE);
}

} // namespace
