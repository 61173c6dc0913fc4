// RTF tables: rows of cells with their right edges, merged cells, the content of each cell in its
// own flow, tables nested in cells, the table in the flow between the paragraphs around it, one
// undo action for it all, and table words out of place or past the limits read without harm.
#include "TableProbe.h"
#include "RtfBlock.h"
#include "TestHost.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUndo.h>

#include <testkit/FileBytes.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

// A flow's content: runs' text, '|' per mark and '>' per tab; a table as [cell,cell;cell,cell]
// with '_' for a position a span covers and the caption first, before '^'.
std::string Content(DWord& flow, const DPiece* skip = nullptr)
{
    std::string out;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        DPiece* piece = tree->GetAt(n);
        const int type = piece->GetType();
        if (IsPieceKind(type, PIECE_CLOSING) || piece == skip)
            continue;
        if (IsPieceKind(type, PIECE_PARAGRAPH)) {
            out += '|';
        } else if (IsPieceKind(type, PIECE_TAB)) {
            out += '>';
        } else if (auto* table = dynamic_cast<DTable*>(piece)) {
            out += '[';
            for (int r = 1; r <= table->GetRows(); ++r) {
                for (int c = 1; c <= table->GetColumns(); ++c) {
                    DWord* cell = table->GetCell(r, c);
                    // The mark that begins each cell's flow is left out.
                    const std::string text = cell ? Content(*cell) : "|_";
                    out += text.substr(text.empty() ? 0 : 1);
                    out += c < table->GetColumns() ? "," : r < table->GetRows() ? ";" : "";
                }
            }
            out += ']';
        } else if (auto* run = dynamic_cast<testhost::Text*>(piece)) {
            out += run->GetString() ? run->GetString() : "";
        }
    }
    return out;
}

// A flow with a view and one paragraph of its own, and RTF imported into it as one action.
class ImportedTables {
public:
    explicit ImportedTables(std::string_view rtf)
    {
        hostMark = OpenParagraphForImport(flow, m_view);
        result = ImportRtfBlock(flow, rtf, UNDO_ACTION, &report);
    }
    std::string Content() { return ::Content(flow, hostMark); }
    testhost::Probe* Table(int index = 0)
    {
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* table = dynamic_cast<testhost::Probe*>(tree->GetAt(n)); table && index-- == 0)
                return table;
        }
        return nullptr;
    }

    testhost::BuildFlow flow;
    testhost::Mark* hostMark = nullptr;
    int result = 0;
    ImportReport report;
    testhost::View m_view;
};

// A table of two columns, the second twice as wide as the first (edges at 1000 and 3000 twips).
void ExpectOneColumnThenTwice(testhost::Probe* table)
{
    ASSERT_NE(table, nullptr);
    const std::vector<int> widths = table->Widths();
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[0], 0);
    EXPECT_NEAR(widths[1], 2 * widths[0], 2);
}

} // namespace

TEST(RtfTables, RowsOfCellsBecomeATableBetweenTheParagraphs)
{
    struct Case {
        const char* what;
        const char* rtf;
        const char* content;
    };
    const Case cases[] = {
        { "rows with \\intbl",
            R"({\rtf1 before\par\trowd\cellx1440\cellx4320\intbl a\cell b\cell\row)"
            R"(\trowd\cellx1440\cellx4320\intbl c\cell d\cell\row\pard after\par})",
            "before|[a,b;c,d]|after" },
        { "rows without \\intbl", R"({\rtf1 \trowd\cellx1000\cellx2000 A\cell B\cell\row\pard x})",
            "[A,B]|x" },
        { "paragraphs and empty cells",
            R"({\rtf1\trowd\cellx1000\cellx2000\cellx3000\intbl one\par two\cell\cell x\cell\row})",
            "[one|two,,x]" },
        { "a merged cell covers the next",
            R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl ab\cell\cell c\cell\row})",
            "[ab,_,c]" },
        { "a cell whose edges skip another row's spans the columns between",
            R"({\rtf1\trowd\cellx1000\cellx2000\cellx3000\intbl a\cell b\cell c\cell\row)"
            R"(\trowd\cellx2000\cellx3000\intbl d\cell e\cell\row})",
            "[a,b,c;d,_,e]" },
        { "an edge a later row adds splits the cells above it",
            R"({\rtf1\trowd\cellx1000\cellx3000\intbl a\cell b\cell\row)"
            R"(\trowd\cellx1000\cellx2000\cellx3000\intbl c\cell d\cell e\cell\row})",
            "[a,b,_;c,d,e]" },
        { "a cell merged with the one above",
            R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
            R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell c\cell\row})",
            "[a,b;_,c]" },
        // Each merged cell's text is a paragraph of the cell they make.
        { "texts of cells merged with the one above",
            R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl m7\cell x\cell\row)"
            R"(\trowd\clvmrg\cellx1000\cellx2000\intbl m10\cell y\cell\row})",
            "[m7|m10,x;_,y]" },
        { "text merged into an empty cell",
            R"({\rtf1\trowd\clvmgf\cellx1000\intbl\cell\row\trowd\clvmrg\cellx1000\intbl m10\cell\row})",
            "[m10;_]" },
        { "texts of cells merged across",
            R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell b\cell\row})", "[a|b,_]" },
        { "a merge with no cell above is a cell of its own",
            R"({\rtf1\trowd\clvmrg\cellx1000\intbl a\cell\row})", "[a]" },
        { "the table ends with the input", R"({\rtf1 x\par\intbl a\cell b\cell)", "x|[a,b]" },
        { "two tables", R"({\rtf1\intbl a\cell\row\pard\par\intbl b\cell\row})", "[a]||[b]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportedTables doc(c.rtf);
        EXPECT_EQ(doc.result, 1);
        EXPECT_EQ(doc.Content(), c.content);
    }
}

TEST(RtfTables, CellEdgesAndRowHeightsSetTheSizes)
{
    ImportedTables doc(
        R"({\rtf1\trowd\trrh400\clmgf\cellx1440\clmrg\cellx2880\cellx5760\intbl a\cell\cell b\cell\row)"
        R"(\trowd\cellx1440\cellx2880\cellx5760\intbl c\cell d\cell e\cell\row})");
    testhost::Probe* table = doc.Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumns(), 3);
    const std::vector<int> widths = table->Widths();
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(widths[2], 2 * widths[0]);
    const std::vector<int> heights = table->Heights();
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_GT(heights[1], 0); // \trrh
    EXPECT_EQ(heights[2], 0); // automatic
    int columnSpan = 0;
    table->GetCell(1, 1)->GetSpecialAttr(nullptr, nullptr, &columnSpan, nullptr);
    EXPECT_EQ(columnSpan, 1);
    EXPECT_EQ(doc.Content(), "[a,_,b;c,d,e]");
}

// LibreOffice writes a cell that spans columns as one cell between edges further apart than the
// other rows' and merges down with \clvmgf and \clvmrg: every text stays in its column.
TEST(RtfTables, MergedCellsOfAWordProcessorKeepTheirColumns)
{
    ImportedTables doc(testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-merged-table.rtf"));
    EXPECT_EQ(doc.Content(), "[Item,S,M,Stock;Shirt,Sizes,_,120;Coat,4,5,277;_,6,7,0;Total,_,_,397]|");
    testhost::Probe* table = doc.Table();
    ASSERT_NE(table, nullptr);
    const auto spans = [&](int row, int column) {
        std::pair<int, int> extra;
        table->GetCell(row, column)->GetSpecialAttr(nullptr, nullptr, &extra.first, &extra.second);
        return extra;
    };
    EXPECT_EQ(spans(2, 2), std::make_pair(1, 0)); // Sizes
    EXPECT_EQ(spans(3, 1), std::make_pair(0, 1)); // Coat
    EXPECT_EQ(spans(5, 1), std::make_pair(2, 0)); // Total
    EXPECT_EQ(spans(1, 4), std::make_pair(0, 0));
}

TEST(RtfTables, TheGapBetweenCellsPadsThem)
{
    // Writers give half the room between two cells' text in \trgaph: each cell has it around
    // its text, so that neighbouring cells' words do not run together.
    ImportedTables padded(R"({\rtf1\trowd\trgaph120\cellx1440\cellx2880\intbl Qty\cell Price\cell\row})");
    ASSERT_NE(padded.Table(), nullptr);
    EXPECT_GT(padded.Table()->GetCellPadding(), 0);
    ImportedTables tight(R"({\rtf1\trowd\cellx1440\cellx2880\intbl Qty\cell Price\cell\row})");
    ASSERT_NE(tight.Table(), nullptr);
    EXPECT_EQ(tight.Table()->GetCellPadding(), 0);
    ImportedTables wide(R"({\rtf1\trowd\trgaph2000000\cellx1440\cellx2880\intbl Qty\cell Price\cell\row})");
    ASSERT_NE(wide.Table(), nullptr);
    EXPECT_EQ(wide.Table()->GetCellPadding(), DWordObject::kMaxEdgePixels);
}

TEST(RtfTables, TheImportIsOneActionThatUndoRemoves)
{
    ImportedTables doc(R"({\rtf1 x\par\intbl a\cell b\cell\row\pard y})");
    EXPECT_EQ(doc.Content(), "x|[a,b]|y");
    ASSERT_EQ(doc.m_view.frames.size(), 1u);
    doc.m_view.frames[0]->Undo();
    EXPECT_EQ(doc.Content(), "");
    doc.m_view.frames[0]->Redo();
    EXPECT_EQ(doc.Content(), "x|[a,b]|y");
}

TEST(RtfTables, TableWordsOutOfPlaceOrPastTheLimits)
{
    std::string manyCells = R"({\rtf1\intbl )";
    for (int i = 0; i < 6000; ++i)
        manyCells += "x\\cell ";
    manyCells += "}";
    std::string manyEdges = R"({\rtf1\trowd)";
    for (int i = 0; i < 6000; ++i)
        manyEdges += "\\cellx" + std::to_string(i * 10 + 10);
    manyEdges += R"(\intbl a\cell\row})";
    struct Case {
        const char* what;
        std::string rtf;
        const char* content; // null: not checked
    };
    const Case cases[] = {
        { "a row definition without cells", R"({\rtf1 a\trowd\cellx100\row\pard b})", "ab" },
        { "\\row and merges without a table", R"({\rtf1 a\row\clmrg\clmgf\trrh-200 b})", "ab" },
        { "edges out of order and negative",
            R"({\rtf1\trowd\cellx500\cellx-20\cellx500\cellx100\intbl a\cell b\cell c\cell\row})",
            "[a,b,c]" },
        { "merges past the row's end",
            R"({\rtf1\trowd\clmrg\cellx100\clmgf\cellx200\intbl a\cell b\cell c\cell\row})", "[a,b,c]" },
        { "cells past the table's size", manyCells, nullptr },
        { "edges past the table's size", manyEdges, nullptr },
        { "a cell after the table's last row", R"({\rtf1\intbl a\cell\row\pard\cell b})", "[a;]|b" },
        { "empty cells past the row's edges",
            R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell\cell\cell\cell\row})", "[a,]" },
        { "a paragraph reset inside a cell", R"({\rtf1\intbl a\pard b\cell\row\pard c})", "[ab]|c" },
        { "table words in skipped groups", R"({\rtf1{\*\x\intbl\cell\row}a})", "a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportedTables doc(c.rtf);
        EXPECT_EQ(doc.result, 1);
        if (c.content) {
            EXPECT_EQ(doc.Content(), c.content);
        }
        if (testhost::Probe* table = doc.Table()) {
            EXPECT_LE(table->GetRows() * table->GetColumns(), DTable::kMaxCells);
        }
    }
}

// A table in a cell is a table in that cell's flow: the inner cells keep their texts apart, and the
// outer rows keep their own columns whatever the inner row's edges.
TEST(RtfTables, NestedTablesAreTablesInTheirCells)
{
    const std::string nested
        = R"(\itap2 b\nestcell c\nestcell{\*\nesttableprops\trowd\cellx500\cellx900\nestrow})"
          R"({\nonesttables\par})";
    struct Case {
        const char* what;
        std::string rtf;
        const char* content;
    };
    const Case cases[] = {
        { "a 1 x 2 table in a cell",
            R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell)" + nested + R"(\pard\intbl\cell\row\pard z})",
            "[a,[b,c]]|z" },
        { "text after the inner table",
            R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell)" + nested + R"(\pard\intbl d\cell\row})",
            "[a,[b,c]|d]" },
        { "two inner rows, an empty inner cell",
            R"({\rtf1\trowd\cellx1000\intbl\itap2 b\nestcell\nestcell\nestrow\itap2 c\nestcell d\nestcell\nestrow)"
            R"(\pard\intbl\cell\row})",
            "[[b,;c,d]]" },
        { "a table in a cell of a table in a cell",
            R"({\rtf1\intbl\itap3 x\nestcell\nestrow\itap2\nestcell\nestrow\pard\intbl\cell\row})",
            "[[[x]]]" },
        { "nested words outside tables",
            R"({\rtf1 a\nestcell\nestrow{\*\nesttableprops\trowd\cellx9\nestrow}\itap0 b})", "ab" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportedTables doc(c.rtf);
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_TRUE(doc.report.IsWhole());
    }
    // LibreOffice's HTML import puts the inner table after "Quay" in the first cell, and its RTF
    // ends the row with a \cell too many: the row keeps its two columns all the same.
    ImportedTables html(testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-html-nested-table.rtf"));
    EXPECT_EQ(html.Content(), "Harbour berths|[Quay|[Berth seven,Berth eight],]|After the table.");
    // As LibreOffice writes it: the outer rows keep their two columns.
    ImportedTables lo(testkit::ReadWhole(HOST_TEST_DATA_DIR "/libreoffice-nested-table.rtf"));
    EXPECT_EQ(lo.Content(),
        "Harbour berths|[Quay,[Berth seven,Berth eight]|Moored;Dock,Open water]|After the table.");
    ASSERT_NE(lo.Table(), nullptr);
    EXPECT_EQ(lo.Table()->GetColumns(), 2);
    EXPECT_TRUE(lo.report.IsWhole());
}

// A nested row takes the definition written for it: after its cells as word processors write it,
// or before them. Merges and widths come out as at the top level.
TEST(RtfTables, NestedRowsTakeTheirOwnDefinitions)
{
    // The row definitions of a 3 x 2 table, each written after its row's cells in the second form.
    const auto after = [](const char* cells, const char* definition) {
        return std::string(R"(\pard\intbl\itap2 )") + cells + R"({\*\nesttableprops\trowd)" + definition
            + R"(\nestrow}{\nonesttables\par})";
    };
    const auto before = [](const char* cells, const char* definition) {
        return std::string(R"(\pard\intbl\itap2\trowd)") + definition + " " + cells + R"(\nestrow)";
    };
    // As LibreOffice writes them: each paragraph reset in full, its text in a group of its own.
    const auto office = [](const char* cells, const char* definition) {
        std::string row;
        for (std::string_view rest = cells; !rest.empty();) {
            rest.remove_prefix(rest.starts_with(' ') ? 1 : 0);
            const size_t end = rest.find("\\nestcell");
            row += R"(\pard\plain \s0\ltrch\f3\fs24\intbl\itap2\ql\ltrpar{\loch )"
                + std::string(rest.substr(0, end)) + R"(}\nestcell)";
            rest.remove_prefix(end + 9);
        }
        return row + R"({\*\nesttableprops\trowd\trql\ltrrow\trpaddft3)" + definition
            + R"(\nestrow}{\nonesttables\par})";
    };
    struct Case {
        const char* what;
        std::string (*row)(const char*, const char*);
        const char* content;
    };
    const Case cases[] = {
        { "definitions after the cells", after, "[[A,B;_,C;D,E],[a1,a2;m|n,_;b1,b2]]" },
        { "definitions before the cells", before, "[[A,B;_,C;D,E],[a1,a2;m|n,_;b1,b2]]" },
        { "as LibreOffice writes them", office, "[[A,B;_,C;D,E],[a1,a2;m|n,_;b1,b2]]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string vertical = c.row("A\\nestcell B\\nestcell", "\\clvmgf\\cellx1000\\cellx3000")
            + c.row("\\nestcell C\\nestcell", "\\clvmrg\\cellx1000\\cellx3000")
            + c.row("D\\nestcell E\\nestcell", "\\cellx1000\\cellx3000");
        const std::string across = c.row("a1\\nestcell a2\\nestcell", "\\cellx1000\\cellx3000")
            + c.row("m\\nestcell n\\nestcell", "\\clmgf\\cellx1000\\clmrg\\cellx3000")
            + c.row("b1\\nestcell b2\\nestcell", "\\cellx1000\\cellx3000");
        ImportedTables doc(R"({\rtf1\trowd\cellx5000\cellx9000)" + vertical + R"(\pard\intbl\cell)" + across
            + R"(\pard\intbl\cell\row\pard})");
        EXPECT_EQ(doc.Content(), c.content);
        EXPECT_TRUE(doc.report.IsWhole());
        // The first row's edges set the widths too: 1000 and 2000 twips.
        DTable* outer = doc.Table();
        ASSERT_NE(outer, nullptr);
        for (int column = 1; column <= 2; ++column) {
            DContext* tree = outer->GetCell(1, column)->GetContext();
            testhost::Probe* inner = nullptr;
            for (POSITION n = tree->GetHeadPosition(); n && !inner; n = tree->GetNextInOrder(n))
                inner = dynamic_cast<testhost::Probe*>(tree->GetAt(n));
            ExpectOneColumnThenTwice(inner);
        }
    }
}

// A row's definition may follow its cells at the top level too: each row takes its own, given
// after its cells, before them, or both as Word writes it.
TEST(RtfTables, RowsTakeTheirOwnDefinitionsBeforeOrAfterTheirCells)
{
    const auto after = [](const char* cells, const char* definition) {
        return std::string(R"(\pard\intbl )") + cells + R"({\trowd)" + definition + R"(\row})";
    };
    const auto before = [](const char* cells, const char* definition) {
        return std::string(R"(\trowd)") + definition + R"(\pard\intbl )" + cells + R"(\row)";
    };
    const auto both = [](const char* cells, const char* definition) {
        return std::string(R"(\trowd)") + definition + R"(\pard\intbl )" + cells + R"(\pard\intbl{\trowd)"
            + definition + R"(\row})";
    };
    struct Case {
        const char* what;
        std::string (*row)(const char*, const char*);
    };
    const Case cases[] = { { "after the cells", after }, { "before the cells", before }, { "both", both } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string vertical = c.row("A\\cell B\\cell", "\\clvmgf\\cellx1000\\cellx3000")
            + c.row("\\cell C\\cell", "\\clvmrg\\cellx1000\\cellx3000")
            + c.row("D\\cell E\\cell", "\\cellx1000\\cellx3000");
        const std::string across = c.row("a1\\cell a2\\cell", "\\cellx1000\\cellx3000")
            + c.row("m\\cell n\\cell", "\\clmgf\\cellx1000\\clmrg\\cellx3000")
            + c.row("b1\\cell b2\\cell", "\\cellx1000\\cellx3000");
        ImportedTables doc(R"({\rtf1 )" + vertical + R"(\pard x\par )" + across + R"(\pard after\par})");
        EXPECT_EQ(doc.Content(), "[A,B;_,C;D,E]|x|[a1,a2;m|n,_;b1,b2]|after");
        EXPECT_TRUE(doc.report.IsWhole());
        // The first row's edges set the widths: 1000 and 2000 twips.
        for (int index = 0; index < 2; ++index) {
            testhost::Probe* table = doc.Table(index);
            ExpectOneColumnThenTwice(table);
        }
    }
}

// A text box's text is a story of its own: its \cell and \row end its own table's cells, one
// level inside the cell the box stands in, wherever that is.
TEST(RtfTables, ATextBoxHoldingATableKeepsItInsideTheCellItStandsIn)
{
    const std::string box
        = R"({\shp{\*\shpinst{\sp{\sn fLine}{\sv 0}}{\shptxt\pard boxpara\par)"
          R"(\trowd\cellx1000\cellx2000\pard\intbl bx1\cell bx2\cell\row\pard boxend\par}}})";
    const std::string nestedRow
        = R"({\*\nesttableprops\trowd\cellx2000\cellx4000\nestrow}{\nonesttables\par})";
    struct Case {
        const char* what;
        std::string rtf;
        const char* content;
    };
    const Case cases[] = {
        { "at the top level", "x " + box + " y\\par", "x |boxpara|[bx1,bx2]|boxend| y" },
        { "in a cell",
            R"(\trowd\cellx3000\cellx6000\pard\intbl c1 )" + box
                + R"( c1b\cell c2\cell\row\trowd\cellx3000\cellx6000\pard\intbl d1\cell d2\cell\row)",
            "[c1 |boxpara|[bx1,bx2]|boxend| c1b,c2;d1,d2]" },
        { "first in a cell's paragraph, which it is anchored to",
            R"(\trowd\cellx3000\cellx6000\pard\intbl )" + box
                + R"(c1\cell c2\cell\row\trowd\cellx3000\cellx6000\pard\intbl d1\cell d2\cell\row)",
            "[c1|boxpara|[bx1,bx2]|boxend|,c2;d1,d2]" },
        { "in a nested cell",
            R"(\trowd\cellx5000\cellx9000\pard\intbl\itap2 n1 )" + box + R"( n1b\nestcell n2\nestcell)"
                + nestedRow + R"(\pard\intbl\itap2 m1\nestcell m2\nestcell)" + nestedRow
                + R"(\pard\intbl o\cell p\cell\row)",
            "[[n1 |boxpara|[bx1,bx2]|boxend| n1b,n2;m1,m2]|o,p]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportedTables doc(R"({\rtf1)" + c.rtf + R"(\pard after\par})");
        EXPECT_EQ(doc.Content(), c.content + std::string("|after"));
        EXPECT_TRUE(doc.report.IsWhole());
    }
}

// A box whose text ends with its table, no paragraph after it: the table ends with the box, and
// what follows the box stands where the box is anchored, before a table at that depth or none.
TEST(RtfTables, TheParagraphsAfterATextBoxEndingWithItsTableStandWhereTheBoxIs)
{
    const std::string box
        = R"({\shp{\*\shpinst{\sp{\sn fLine}{\sv 0}}{\shptxt \pard\plain\trowd\cellx1000\cellx2000)"
          R"(\pard\intbl u1\cell u2\cell\row}}})";
    const auto nestedRow = [](const char* edges) {
        return std::string(R"({\*\nesttableprops\trowd)") + edges + R"(\nestrow}{\nonesttables\par})";
    };
    struct Case {
        const char* what;
        const char* depth; // the paragraphs' table words
        const char* table; // a table at their depth
        const char* before; // what they stand in, and after
        const char* after;
        const char* content[2]; // without and with the table after them
    };
    const Case cases[] = {
        { "at the top level", "", R"(\trowd\cellx1000\cellx2000\pard\intbl t1\cell t2\cell\row)", "", "",
            { "lead |[u1,u2]| trail|p2|p3|p4", "lead |[u1,u2]| trail|p2|p3|[t1,t2]|p4" } },
        { "in a cell", R"(\intbl)", R"(\pard\intbl\itap2 t1\nestcell t2\nestcell)",
            R"(\trowd\cellx3000\cellx6000)", R"(\cell c2\cell\row)",
            { "[lead |[u1,u2]| trail|p2|p3|,c2]|p4", "[lead |[u1,u2]| trail|p2|p3|[t1,t2],c2]|p4" } },
        { "in a nested cell", R"(\intbl\itap2)", R"(\pard\intbl\itap3 t1\nestcell t2\nestcell)",
            R"(\trowd\cellx5000\cellx9000)", R"(\nestcell n2\nestcell)",
            { "[[lead |[u1,u2]| trail|p2|p3|,n2]|o,p]|p4",
                "[[lead |[u1,u2]| trail|p2|p3|[t1,t2],n2]|o,p]|p4" } },
    };
    for (const Case& c : cases) {
        for (const bool tableAfter : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (tableAfter ? ", a table after them" : ""));
            const std::string depth = c.depth;
            std::string rtf = R"({\rtf1)" + std::string(c.before) + R"(\pard)" + depth + " lead " + box
                + R"( trail\par\pard)" + depth + R"( p2\par\pard)" + depth + R"( p3\par)";
            if (tableAfter) {
                rtf += c.table;
                if (!depth.empty())
                    rtf += nestedRow(R"(\cellx1000\cellx2000)") + R"(\pard)" + depth;
            }
            rtf += c.after;
            if (depth.ends_with("itap2"))
                rtf += nestedRow(R"(\cellx2000\cellx4000)") + R"(\pard\intbl o\cell p\cell\row)";
            ImportedTables doc(rtf + R"(\pard p4\par})");
            EXPECT_EQ(doc.Content(), c.content[tableAfter]);
            EXPECT_TRUE(doc.report.IsWhole());
        }
    }
}

// Word processors begin a text box's or a field's text with \pard: the table around it stays.
TEST(RtfTables, AParagraphResetInATextBoxOrFieldKeepsTheTableAround)
{
    const char* box = R"({\shp{\*\shpinst{\sp{\sn fLine}{\sv 0}}{\shptxt\pard Box\par}}})";
    const char* field = R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt\pard Field}})";
    const std::string row = R"({\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par})";
    struct Case {
        const char* what;
        std::string rtf;
        const char* content;
    };
    const Case cases[] = {
        { "in the middle of the cells",
            std::string(R"(\itap2 I1 )") + box + R"(I1b\nestcell I2 )" + field + R"(\nestcell)" + row,
            "[[I1 |Box|I1b,I2 Field]]" },
        { "first in the cells",
            std::string(R"(\itap2 )") + box + R"(\nestcell )" + field + R"(\nestcell)" + row,
            "[[Box|,Field]]" },
        // A box anchored to the cell's paragraph: its text follows the paragraph's, in the cell.
        { "before the paragraph it is anchored to",
            std::string(R"(\itap2 )") + box + R"(anchor\nestcell x\nestcell)" + row, "[[anchor|Box|,x]]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportedTables doc(R"({\rtf1\trowd\cellx5000\pard\intbl)" + c.rtf + R"(\pard\intbl\cell\row\pard})");
        EXPECT_EQ(doc.Content(), c.content);
    }
}

TEST(RtfTables, TheFirstListItemInACellKeepsItsMarkerAndIndent)
{
    const char* item = R"({\listtext\'95\tab}\ls1\li720\fi-360 )";
    ImportedTables doc(std::string(R"({\rtf1\trowd\cellx4000\pard\intbl)") + item + R"(one\par)" + item
        + R"(two\cell\row\pard})");
    ASSERT_EQ(doc.Content(), "[one|two]");
    DContext* tree = doc.Table()->GetCell(1, 1)->GetContext();
    std::vector<testhost::Mark*> marks;
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
        if (auto* mark = dynamic_cast<testhost::Mark*>(tree->GetAt(n)))
            marks.push_back(mark);
    }
    ASSERT_EQ(marks.size(), 2u);
    for (testhost::Mark* mark : marks) {
        EXPECT_NE(mark->GetBullet(), nullptr);
        EXPECT_GT(mark->Format().leftIndent, 0);
        EXPECT_EQ(mark->Format().leftIndent, marks[1]->Format().leftIndent);
        EXPECT_EQ(mark->Format().firstIndent, marks[1]->Format().firstIndent);
    }
}

// The mirror of the cell's first item: a list's first item right after a table keeps its marker,
// in the flow and in a cell after a nested table; the paragraph holding the table takes none.
TEST(RtfTables, TheFirstListItemAfterATableKeepsItsMarker)
{
    const std::string item = R"({\listtext\'95\tab}\ls1\li720\fi-360 )";
    const auto bullets = [](DWord& flow) {
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* mark = dynamic_cast<testhost::Mark*>(tree->GetAt(n)))
                out += mark->GetBullet() ? 'b' : '-';
        }
        return out;
    };
    ImportedTables inFlow(
        R"({\rtf1\trowd\cellx4000\pard\intbl a\cell\row\pard )" + item + "one\\par" + item + "two\\par}");
    ASSERT_EQ(inFlow.Content(), "[a]|one|two");
    EXPECT_EQ(bullets(inFlow.flow), "-bb"); // the host's paragraph holds the table

    ImportedTables inCell(R"({\rtf1\trowd\cellx4000\pard\intbl\itap2 a\nestcell)"
                          R"({\*\nesttableprops\trowd\cellx2000\nestrow}{\nonesttables\par}\pard\intbl )"
        + item + "one\\par" + item + R"(two\cell\row\pard})");
    ASSERT_EQ(inCell.Content(), "[[a]|one|two]");
    EXPECT_EQ(bullets(*inCell.Table()->GetCell(1, 1)), "-bb");
}

// RTF gives the paragraph holding a table no format of its own: it takes the plain one, neither the
// list item's before the table nor the centred item's read after it, in the flow and in a cell,
// nor at the end of the input the list item's its cells were read in.
TEST(RtfTables, TheParagraphHoldingATableTakesNoFormatOfTheListAroundIt)
{
    // Each mark: 'b' with a bullet, '-' without; 'i' indented; 'c' centred.
    const auto formats = [](DWord& flow) {
        constexpr int kCentre = 6;
        std::string out;
        DContext* tree = flow.GetContext();
        for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n)) {
            if (auto* mark = dynamic_cast<testhost::Mark*>(tree->GetAt(n))) {
                out += mark->GetBullet() ? " b" : " -";
                out += mark->Format().leftIndent != 0 || mark->Format().firstIndent != 0 ? "i" : "";
                out += mark->GetHAlign(1) == kCentre ? "c" : "";
            }
        }
        return out;
    };
    const std::string item = R"({\listtext\'95\tab}\ls1\li720\fi-360 )";
    ImportedTables inFlow(R"({\rtf1\pard)" + item + R"(one\par\trowd\cellx4000\pard\intbl a\cell\row\pard\qc)"
        + item + R"(two\par})");
    ASSERT_EQ(inFlow.Content(), "one|[a]|two");
    EXPECT_EQ(formats(inFlow.flow), " bi - bic");

    ImportedTables inCell(R"({\rtf1\trowd\cellx4000\pard\intbl)" + item
        + R"(one\par\pard\intbl\itap2 a\nestcell{\*\nesttableprops\trowd\cellx2000\nestrow}{\nonesttables\par})"
          R"(\pard\intbl\qc)"
        + item + R"(two\cell\row\pard})");
    ASSERT_EQ(inCell.Content(), "[one|[a]|two]");
    EXPECT_EQ(formats(*inCell.Table()->GetCell(1, 1)), " bi - bic");

    ImportedTables atEnd(R"({\rtf1\pard)" + item + R"(one\par\trowd\cellx4000\intbl a\cell\row})");
    ASSERT_EQ(atEnd.Content(), "one|[a]");
    EXPECT_EQ(formats(atEnd.flow), " bi -");
}

// Tables nested deeper than the reader nests are read as text of the deepest cell it keeps, a
// paragraph a row and a tab between two cells, and counted once each.
TEST(RtfTables, TablesNestedTooDeepAreReadAsTextAndCounted)
{
    ImportedTables doc(
        R"({\rtf1\intbl\itap12 a\nestcell\nestcell b\nestcell\nestrow\itap12 c\nestcell\nestrow)"
        R"(\pard\intbl\itap8 e\par\pard\intbl\itap9 d\nestcell\nestrow\pard\intbl\cell\row})");
    EXPECT_EQ(doc.Content(), "[[[[[[[[a>>b|c|e|d]]]]]]]]");
    EXPECT_EQ(doc.report.textsLeftOut, (std::vector<TextsLeftOut> { { ImportTextKind::NestedTable, 2 } }));
}

// A table past the cell limit keeps the document's order: the rows that fit stay the table, the
// text of the rest follows it, a paragraph a row, before what followed the table.
TEST(RtfTables, RowsPastTheLimitFollowTheTableAsText)
{
    constexpr int kRows = 4800;
    constexpr int kFit = DTable::kMaxCells / 3;
    const auto row = [](int r, const char* between, const char* end) {
        std::string text;
        for (int c = 1; c <= 3; ++c)
            text += "r" + std::to_string(r) + "c" + std::to_string(c) + (c < 3 ? between : end);
        return text;
    };
    std::string rtf = R"({\rtf1 before\par )";
    std::string table = "[";
    std::string rest;
    for (int r = 1; r <= kRows; ++r) {
        rtf += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl " + row(r, "\\cell ", "\\cell\\row\n");
        if (r <= kFit)
            table += row(r, ",", r < kFit ? ";" : "]");
        else
            rest += "|" + row(r, ">", "");
    }
    rtf += R"(\pard after\par})";
    ImportedTables doc(rtf);
    ASSERT_EQ(doc.result, 1);
    EXPECT_EQ(doc.Content(), "before|" + table + rest + "|after");
}
