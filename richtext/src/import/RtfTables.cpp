// The RTF reader's tables: row definitions (\trowd, \cellx, \clmgf, \clmrg, \clvmgf, \clvmrg,
// \trrh, \trgaph) and cell content (\intbl, \cell, \row) build a table through DTableBuilder. A
// cell takes the table's columns from its left edge (the right edge of the cell before it) to its
// right edge, so a cell whose edges skip other rows' edges spans the columns between them.
// Content read inside a cell goes to the cell's flow without undo steps of its own; the finished
// table goes into the flow as one piece when content outside the table follows or the input ends,
// or at its first cell past the limit, the text of such cells following it.
#include "RtfKeywords.h"
#include "RtfReader.h"
#include "RtfTables.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace richtext {

bool RtfReader::ActInTable(int id, int number)
{
    switch (id) {
    case RTF_INTBL:
        m_inTable = true;
        return true;
    case RTF_PARD:
        m_inTable = false;
        return false; // the paragraph's other properties are reset as well
    case RTF_TROWD:
        if (!m_table)
            m_table = std::make_unique<RtfTable>(m_flow);
        m_table->definitions.clear();
        m_table->nextMerge = m_table->nextVerticalMerge = RtfTable::Merge::None;
        m_table->rowHeight = 0;
        m_table->inRowDefinition = true;
        return true;
    case RTF_CLMGF:
    case RTF_CLMRG:
        if (m_table)
            m_table->nextMerge = id == RTF_CLMGF ? RtfTable::Merge::First : RtfTable::Merge::Continued;
        return true;
    case RTF_CLVMGF:
    case RTF_CLVMRG:
        if (m_table)
            m_table->nextVerticalMerge
                = id == RTF_CLVMGF ? RtfTable::Merge::First : RtfTable::Merge::Continued;
        return true;
    case RTF_CELLX:
        if (m_table && m_table->definitions.size() < DTable::kMaxCells) {
            m_table->definitions.push_back(
                { ToFlowUnits(number), m_table->nextMerge, m_table->nextVerticalMerge });
            m_table->nextMerge = m_table->nextVerticalMerge = RtfTable::Merge::None;
        }
        return true;
    case RTF_TRGAPH:
        if (m_table)
            m_table->padding = std::max(ToFlowUnits(number), 0);
        return true;
    case RTF_TRRH:
        if (m_table)
            m_table->rowHeight = ToFlowUnits(number == INT_MIN ? INT_MAX : std::abs(number));
        return true;
    case RTF_CELL:
        if (!m_table || !m_table->cellOpen)
            OpenCell(); // an empty cell
        CloseCell();
        return true;
    case RTF_ROW:
        if (m_table) {
            if (m_table->cellOpen)
                CloseCell();
            m_table->rowOpen = false;
            m_table->inRowDefinition = false;
        }
        return true;
    default:
        return false;
    }
}

void RtfReader::EnterContent()
{
    // An open cell takes everything up to its \cell, whatever the paragraph says.
    const bool inTable = m_inTable || (m_table && (m_table->inRowDefinition || m_table->cellOpen));
    if (inTable && !(m_table && m_table->cellOpen))
        OpenCell();
    else if (!inTable && m_table)
        FinishTable(true);
}

void RtfReader::OpenCell()
{
    FlushRun(); // what was read before goes where it was going
    if (!m_table)
        m_table = std::make_unique<RtfTable>(m_flow);
    RtfTable& table = *m_table;
    if (!table.rowOpen) {
        table.builder.AddRow();
        for (const RtfTable::CellDefinition& definition : table.definitions)
            table.builder.AddColumn(definition.rightEdge);
        table.rowOpen = true;
        table.nextCell = 0;
        table.mergeHead = nullptr;
        // Edges out of order say nothing of where cells stand: such a row is read cell after cell.
        table.edgesInOrder = std::adjacent_find(table.definitions.begin(), table.definitions.end(),
                                 [](const auto& a, const auto& b) { return a.rightEdge >= b.rightEdge; })
                == table.definitions.end()
            && (table.definitions.empty() || table.definitions.front().rightEdge > 0);
    }
    const auto& definitions = table.definitions;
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
            ? table.builder.AddCellAt(leftEdge, definitions[last].rightEdge, table.rowHeight)
            : table.builder.AddCell(0, table.rowHeight, static_cast<int>(last - at), 0);
        table.mergeHead = merge == RtfTable::Merge::First ? table.cell : nullptr;
    }
    table.cellOpen = true;
    if (!table.cell) {
        SetRefusedCellApart();
        return;
    }
    table.outerMark = m_openMark;
    m_openMark = nullptr;
    // A new cell's flow is empty: its first paragraph needs a mark to begin it.
    if (!joins)
        EndParagraph();
}

void RtfReader::SetRefusedCellApart()
{
    // The table is full: the rows that fit go into the flow now, and the text of every refused
    // cell follows them, a paragraph a row and a tab between two cells.
    RtfTable& table = *m_table;
    if (table.refusedCells++ == 0) {
        table.firstRefusedAt = m_tokenAt;
        if (InsertTable())
            EndParagraph();
    } else if (table.nextCell == 0) {
        EndParagraph();
    } else {
        InsertWaitingMark();
        if (m_flow.CreatePiece(PIECE_TAB, nullptr, m_mode, m_out))
            ++m_inserted;
    }
}

void RtfReader::CloseCell()
{
    RtfTable& table = *m_table;
    FlushRun();
    if (table.cell) {
        FormatOpenParagraph();
        m_openMark = table.outerMark;
    }
    table.cell = nullptr;
    table.cellOpen = false;
    ++table.nextCell;
}

bool RtfReader::InsertTable()
{
    DTable* table = m_table->builder.Finalize();
    if (!table)
        return false;
    if (table->GetRows() == 0) {
        delete table; // a row definition without content
        return false;
    }
    if (m_table->padding > 0)
        table->SetCellPadding(m_table->padding);
    InsertWaitingMark(); // the table stands in the paragraph a \par before it began
    if (!m_flow.InsertPiece(table, m_mode, m_out)) {
        delete table;
        return false;
    }
    ++m_inserted;
    // The flow's caret stands on the new table: what follows goes after it.
    DPoint after = m_flow.GetCaretPosition();
    ++after;
    m_flow.SetCaretPosition(after);
    return true;
}

void RtfReader::FinishTable(bool contentFollows)
{
    if (!m_table)
        return;
    if (m_table->cellOpen)
        CloseCell();
    // A table that overflowed went in at its first refused cell; the refused text follows it.
    const bool overflowed = m_table->refusedCells > 0;
    if (overflowed)
        m_damage.push_back(
            { ImportDamage::Kind::TableCellsRefused, m_table->firstRefusedAt, m_table->refusedCells });
    const bool inserted = overflowed || InsertTable();
    m_table.reset();
    // What follows the table begins a paragraph of its own.
    if (inserted && contentFollows)
        EndParagraph();
}

DWord& RtfReader::Target()
{
    return m_table && m_table->cell ? *m_table->cell : m_flow;
}

UNDO_MODE RtfReader::TargetMode() const
{
    return m_table && m_table->cell ? UNDO_NONE : m_mode;
}

void** RtfReader::TargetOut() const
{
    return m_table && m_table->cell ? nullptr : m_out;
}

} // namespace richtext
