// The RTF reader's tables: row definitions (\trowd, \cellx, \clmgf, \clmrg, \clvmgf, \clvmrg,
// \trrh, \trgaph), given before a row's cells or after them, and cell content (\intbl, \cell,
// \row) build a table through DTableBuilder. A cell takes the table's columns from its left edge
// (the right edge of the cell before it) to its right edge, so a cell whose edges skip other
// rows' edges spans the columns between them.
// Content read inside a cell goes to the cell's flow without undo steps of its own; the finished
// table goes into the flow as one piece when content outside the table follows or the input ends,
// or at its first cell past the limit, the text of such cells following it.
//
// A table nested in a cell (\itapN paragraphs, \nestcell, \nestrow, its row definition in
// \nesttableprops after its cells) is built the same way into that cell's flow; tables nested
// deeper than the reader nests are read as text of the deepest cell it keeps, a paragraph a row
// and a tab between two cells, and counted. A text box's text is a story of its own: its
// \intbl, \cell and \row are a table's at the depth where the box stands, one level inside it.
#include "FileImport.h"
#include "RtfKeywords.h"
#include "RtfReader.h"
#include "RtfTables.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace richtext {

namespace {

// Tables in cells of tables in cells...: documents nest a few; each level is a table held open.
constexpr size_t kMaxTableDepth = 8;

} // namespace

bool RtfRowDefinition::Take(int id, int number, DWord& flow)
{
    switch (id) {
    case RTF_TROWD:
        cells.clear();
        nextMerge = nextVerticalMerge = Merge::None;
        height = 0;
        header = false;
        return true;
    case RTF_TRHDR:
        header = true;
        return true;
    case RTF_CLMGF:
    case RTF_CLMRG:
        nextMerge = id == RTF_CLMGF ? Merge::First : Merge::Continued;
        return true;
    case RTF_CLVMGF:
    case RTF_CLVMRG:
        nextVerticalMerge = id == RTF_CLVMGF ? Merge::First : Merge::Continued;
        return true;
    case RTF_CELLX:
        if (cells.size() < DTable::kMaxCells) {
            cells.push_back({ fileimport::TwipsToFlowUnits(flow, number), nextMerge, nextVerticalMerge });
            nextMerge = nextVerticalMerge = Merge::None;
        }
        return true;
    case RTF_TRGAPH:
        padding = std::max(fileimport::TwipsToFlowUnits(flow, number), 0);
        return true;
    case RTF_TRRH:
        height = fileimport::TwipsToFlowUnits(flow, number == INT_MIN ? INT_MAX : std::abs(number));
        return true;
    default:
        return false;
    }
}

RtfTable* RtfReader::OpenTableForDefinition(size_t depth)
{
    if (depth == 1) {
        m_tables.push_back(std::make_unique<RtfTable>(m_flow));
        return m_tables.back().get();
    }
    // A nested table goes into the cell that holds it, which the definition opens.
    if (depth > kMaxTableDepth || !OpenCellsTo(depth - 1) || m_tables.size() != depth - 1)
        return nullptr;
    m_tables.push_back(std::make_unique<RtfTable>(*m_tables.back()->cell));
    return m_tables.back().get();
}

size_t RtfReader::RowWordDepth(int id) const
{
    // \cell and \row end the outermost table's (a text box's own outermost one in its text); the
    // nested forms and a nested table's row definition act at the paragraph's depth.
    const auto base = static_cast<size_t>(m_groups.back().tableBase);
    const bool nested = id == RTF_NESTCELL || id == RTF_NESTROW;
    const size_t depth = id == RTF_CELL || id == RTF_ROW
        ? base + 1
        : std::max<size_t>(static_cast<size_t>(TableDepth()), base + (nested ? 2 : 1));
    return depth <= kMaxTableDepth ? depth : 0;
}

bool RtfReader::ActInTable(int id, int number)
{
    RtfTable* table = nullptr;
    if (const size_t depth = RowWordDepth(id); depth > 0 && depth <= m_tables.size())
        table = m_tables[depth - 1].get();
    State& state = m_groups.back();
    switch (id) {
    case RTF_INTBL:
        state.tableDepth = std::max(state.tableDepth, state.tableBase + 1);
        return true;
    case RTF_ITAP:
        state.tableDepth = state.tableBase + std::min(std::max(number, 0), INT_MAX - state.tableBase);
        return true;
    case RTF_PARD:
        // Inside a text box's or a field's text the table around it stays.
        state.tableDepth = state.tableDepthOutside;
        return false; // the paragraph's other properties are reset as well
    case RTF_NONESTTABLES:
        state.destination = Destination::Skipped; // for readers that take no nested tables
        return true;
    case RTF_TROWD:
        // The outermost table begins with its first row definition; a nested one with its cells,
        // or with a definition its writer puts before them.
        if (!table && RowWordDepth(id) == m_tables.size() + 1)
            table = OpenTableForDefinition(RowWordDepth(id));
        if (table)
            table->inRowDefinition = true;
        [[fallthrough]];
    case RTF_CLMGF:
    case RTF_CLMRG:
    case RTF_CLVMGF:
    case RTF_CLVMRG:
    case RTF_CELLX:
    case RTF_TRGAPH:
    case RTF_TRRH:
    case RTF_TRHDR:
        if (table)
            table->row.Take(id, number, m_flow);
        return true;
    case RTF_CELL:
    case RTF_NESTCELL:
        if (const auto base = static_cast<size_t>(state.tableBase); id == RTF_NESTCELL
            && TableDepth() <= state.tableBase && (m_tables.size() <= base || !m_tables[base]->cellOpen))
            return true; // outside any table (of the text box it is in)
        if (const size_t depth = RowWordDepth(id))
            EndCell(depth);
        else
            EndFlatCell(false);
        return true;
    case RTF_ROW:
    case RTF_NESTROW:
        if (const size_t depth = RowWordDepth(id))
            EndRow(depth);
        else
            EndFlatCell(true);
        return true;
    default:
        return false;
    }
}

size_t RtfReader::ContentDepth() const
{
    // An open cell takes everything up to its \cell, whatever the paragraph says, and so does a
    // row being defined.
    size_t depth = std::min(static_cast<size_t>(TableDepth()), kMaxTableDepth);
    for (size_t i = depth; i < m_tables.size(); ++i) {
        if (m_tables[i]->cellOpen || m_tables[i]->inRowDefinition)
            depth = i + 1;
    }
    return depth;
}

void RtfReader::EnterContent()
{
    if (m_openingCell || (m_tables.empty() && TableDepth() == 0))
        return; // outside tables
    if (!m_tables.empty() && m_tables.back()->cell && static_cast<size_t>(TableDepth()) <= m_tables.size()
        && !m_flatTableOpen)
        return; // in the cell being read, as most content is
    const size_t depth = ContentDepth();
    while (m_tables.size() > depth)
        FinishTable(true);
    const bool opened = depth > 0 && OpenCellsTo(depth);
    const bool tooDeep = static_cast<size_t>(TableDepth()) > kMaxTableDepth;
    if (!tooDeep && m_flatTableOpen) {
        // What follows a table read as text in its cell begins a paragraph of its own.
        m_flatTableOpen = m_flatRowEnded = false;
        m_flatCellsEnded = 0;
        EndParagraph();
    } else if (tooDeep && opened) {
        if (!std::exchange(m_flatTableOpen, true))
            m_losses.AddTextLeftOut(ImportTextKind::NestedTable);
        // A paragraph a row, and a tab after each cell ended before this content.
        if (std::exchange(m_flatRowEnded, false)) {
            m_flatCellsEnded = 0;
            EndParagraph();
        }
        while (m_flatCellsEnded > 0) {
            --m_flatCellsEnded;
            InsertTab();
        }
    }
}

bool RtfReader::OpenCellsTo(size_t depth)
{
    for (size_t level = 1; level <= depth; ++level) {
        if (m_tables.size() < level) {
            // A nested table goes into the cell that holds it.
            DWord* holder = level == 1 ? &m_flow : m_tables.back()->cell;
            if (!holder)
                return false; // a refused cell's content is text after its table
            m_tables.push_back(std::make_unique<RtfTable>(*holder));
        }
        RtfTable& table = *m_tables[level - 1];
        if (!table.cellOpen)
            OpenCell(table, true);
        if (!table.cell)
            return false;
    }
    return true;
}

void RtfReader::OpenCell(RtfTable& table, bool forContent)
{
    FlushRun(); // what was read before goes where it was going
    if (!table.rowOpen) {
        // A row's definition may come after its cells, as word processors write nested rows.
        FindRowDefinitionAhead(table);
        table.builder.AddRow();
        for (const RtfTable::CellDefinition& definition : table.row.cells)
            table.builder.AddColumn(definition.rightEdge);
        table.rowOpen = true;
        if (table.row.header)
            m_losses.AddFormatLeftOut(ImportFormatKind::HeaderRow);
        table.nextCell = 0;
        table.mergeHead = nullptr;
        // Edges out of order say nothing of where cells stand: such a row is read cell after cell.
        const auto& cells = table.row.cells;
        table.edgesInOrder = std::adjacent_find(cells.begin(), cells.end(),
                                 [](const auto& a, const auto& b) { return a.rightEdge >= b.rightEdge; })
                == cells.end()
            && (cells.empty() || cells.front().rightEdge > 0);
    }
    const auto& definitions = table.row.cells;
    const size_t at = table.nextCell;
    const bool defined = at < definitions.size();
    const RtfTable::Merge merge = defined ? definitions[at].merge : RtfTable::Merge::None;
    const int leftEdge = defined && at > 0 ? definitions[at - 1].rightEdge : 0;
    bool joins = merge == RtfTable::Merge::Continued && table.mergeHead;
    if (joins) {
        table.cell = table.mergeHead; // a merged cell's content joins the cell it is part of
    } else if (defined && table.edgesInOrder && definitions[at].verticalMerge == RtfTable::Merge::Continued
        && (table.cell = table.builder.JoinCellAbove(leftEdge))) {
        joins = true; // so does a cell merged with the one above
        table.mergeHead = nullptr;
    } else {
        // A horizontal merge reaches to the right edge of its last merged cell.
        size_t last = at;
        while (merge == RtfTable::Merge::First && last + 1 < definitions.size()
            && definitions[last + 1].merge == RtfTable::Merge::Continued)
            ++last;
        table.cell = defined && table.edgesInOrder
            ? table.builder.AddCellAt(leftEdge, definitions[last].rightEdge, table.row.height)
            : table.builder.AddCell(0, table.row.height, static_cast<int>(last - at), 0);
        table.mergeHead = merge == RtfTable::Merge::First ? table.cell : nullptr;
    }
    table.cellOpen = true;
    if (!table.cell) {
        SetRefusedCellApart(table);
        return;
    }
    table.outerMark = m_openMark;
    m_openMark = nullptr;
    // A new cell's flow is empty: its first paragraph needs a mark to begin it. A merged cell's
    // content begins a paragraph after what the cell holds, if anything. The mark goes into this
    // cell, before any cell inside it opens.
    DContext* pieces = table.cell->GetContext();
    const auto begun = table.emptyCounts.find(table.cell);
    if (!joins || (forContent && (begun == table.emptyCounts.end() || pieces->GetCount() != begun->second))) {
        const bool opening = std::exchange(m_openingCell, true);
        const bool waits = std::exchange(m_formatWaits, true);
        EndParagraph();
        m_openingCell = opening;
        m_formatWaits = waits;
    }
    if (!joins)
        table.emptyCounts[table.cell] = pieces->GetCount();
}

void RtfReader::SetRefusedCellApart(RtfTable& table)
{
    // The table is full: the rows that fit go into the holder now, and the text of every refused
    // cell follows them, a paragraph a row and a tab between two cells.
    if (table.refusedCells++ == 0) {
        table.firstRefusedAt = m_tokenAt;
        if (InsertTable())
            EndParagraph();
    } else if (table.nextCell == 0) {
        EndParagraph();
    } else {
        InsertWaitingMark();
        if (table.holder.CreatePiece(PIECE_TAB, nullptr, ModeFor(table.holder), OutFor(table.holder)))
            ++m_inserted;
    }
}

void RtfReader::CloseCell(RtfTable& table)
{
    FlushRun();
    if (table.cell) {
        FormatOpenParagraph();
        m_openMark = table.outerMark;
    }
    table.cell = nullptr;
    table.cellOpen = false;
    ++table.nextCell;
    // A table read as text in the cell ends with it.
    m_flatTableOpen = m_flatRowEnded = false;
    m_flatCellsEnded = 0;
}

void RtfReader::EndCell(size_t depth)
{
    while (m_tables.size() > depth)
        FinishTable(false);
    if (m_tables.size() >= depth) {
        // An empty cell past the row's defined ones stands for nothing: LibreOffice ends a row
        // whose cell holds a nested table with a \cell too many.
        const RtfTable& table = *m_tables[depth - 1];
        if (!table.cellOpen && table.rowOpen && !table.row.cells.empty()
            && table.nextCell >= table.row.cells.size())
            return;
    }
    if (m_tables.size() < depth || !m_tables[depth - 1]->cellOpen) {
        // An empty cell, in the cells around it.
        if (!OpenCellsTo(depth - 1))
            return;
        if (m_tables.size() < depth)
            m_tables.push_back(std::make_unique<RtfTable>(depth == 1 ? m_flow : *m_tables.back()->cell));
        OpenCell(*m_tables[depth - 1], false);
    }
    CloseCell(*m_tables[depth - 1]);
}

void RtfReader::EndRow(size_t depth)
{
    while (m_tables.size() > depth)
        FinishTable(false);
    if (m_tables.size() < depth)
        return;
    RtfTable& table = *m_tables[depth - 1];
    if (table.cellOpen)
        CloseCell(table);
    table.rowOpen = false;
    table.inRowDefinition = false;
}

void RtfReader::EndFlatCell(bool row)
{
    if (!m_flatTableOpen)
        return; // a row of such a table without content
    if (row)
        m_flatRowEnded = true;
    else
        ++m_flatCellsEnded;
}

bool RtfReader::InsertTable()
{
    RtfTable& built = *m_tables.back();
    DTable* table = built.builder.Finalize();
    if (!table)
        return false;
    if (table->GetRows() == 0) {
        delete table; // a row definition without content
        return false;
    }
    // Layout draws no edge wider than its bound, and a stored wider one reads as damage.
    if (built.row.padding > 0)
        table->SetCellPadding(std::min(built.row.padding, DWordObject::kMaxEdgePixels));
    DWord& holder = built.holder;
    if (&holder == &m_flow)
        m_tableOwnsParagraph = m_markWaiting;
    InsertWaitingMark(); // the table stands in the paragraph a \par before it began
    if (!holder.InsertPiece(table, ModeFor(holder), OutFor(holder))) {
        delete table;
        return false;
    }
    ++m_inserted;
    // The holder's caret stands on the new table: what follows goes after it.
    DPoint after = holder.GetCaretPosition();
    ++after;
    holder.SetCaretPosition(after);
    return true;
}

void RtfReader::FinishTable(bool contentFollows)
{
    if (m_tables.empty())
        return;
    RtfTable& table = *m_tables.back();
    if (table.cellOpen)
        CloseCell(table);
    // A table that overflowed went in at its first refused cell; the refused text follows it.
    const bool overflowed = table.refusedCells > 0;
    if (overflowed)
        m_damage.push_back(
            { ImportDamage::Kind::TableCellsRefused, table.firstRefusedAt, table.refusedCells });
    const bool inserted = overflowed || InsertTable();
    m_tables.pop_back();
    // What follows the table begins a paragraph of its own; the list marker read before it is
    // that paragraph's, not the table's.
    if (inserted && contentFollows) {
        const bool waits = std::exchange(m_formatWaits, true);
        EndParagraph();
        m_formatWaits = waits;
    }
}

void RtfReader::EndFrameTables()
{
    // A text box's tables end with its text, whatever its last cell says: what follows stands
    // where the box is anchored.
    State& state = m_groups.back();
    while (m_tables.size() > static_cast<size_t>(state.tableBase))
        FinishTable(false);
    state.tableDepth = state.tableBase;
}

DWord& RtfReader::Target()
{
    if (m_tables.empty())
        return m_flow;
    const RtfTable& table = *m_tables.back();
    return table.cell ? *table.cell : table.holder;
}

UNDO_MODE RtfReader::TargetMode()
{
    return ModeFor(Target());
}

void** RtfReader::TargetOut()
{
    return OutFor(Target());
}

} // namespace richtext
