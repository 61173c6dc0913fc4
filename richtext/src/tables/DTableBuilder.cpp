// Builds a table for the importers: columns by their right edges, rows one after another, each
// cell placed at the next free position of the current row with its spans. An occupancy matrix,
// reserved in steps, keeps which positions hold a cell and which a span covers; Finalize turns
// it into the table's cell matrix and the edges into set widths and heights.
#include <jvword32/DTable.h>

#include "TableLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace {

constexpr int kMaxRows = 5000;
constexpr int kMaxCursor = 5000;
constexpr int kMaxReserve = 5000;
constexpr int kRowStep = 500;
constexpr int kColumnStep = 50;
constexpr int kCentred = 6;

// An edge a distance beyond another, kept within int.
int Beyond(int edge, int distance)
{
    return static_cast<int>(std::min<std::int64_t>(std::int64_t { edge } + std::max(distance, 0), INT_MAX));
}

} // namespace

DTableBuilder::DTableBuilder(DWord* owner)
    : m_pWord(owner)
{
    DPiece* piece = m_pWord ? m_pWord->NewPiece(PIECE_TABLE, nullptr, 0) : nullptr;
    m_pNewTable = dynamic_cast<DTable*>(piece);
    if (!m_pNewTable) {
        delete piece;
        return;
    }
    if (!ReallocReserved(1, 1)) {
        delete m_pNewTable;
        m_pNewTable = nullptr;
    }
}

DTableBuilder::~DTableBuilder()
{
    DeleteUnplacedTable();
    delete[] m_pOccupied;
    DTable::FreeVector(m_pColumnEdges);
    DTable::FreeVector(m_pRowEdges);
}

// Nobody else can reach a table that was never finalised: it goes with its cells.
void DTableBuilder::DeleteUnplacedTable()
{
    if (!m_pNewTable)
        return;
    const size_t count = static_cast<size_t>(m_nReservedRows) * static_cast<size_t>(m_nReservedColumns);
    for (size_t i = 0; m_pOccupied && i < count; ++i) {
        if (m_pOccupied[i] != kFree && m_pOccupied[i] != kCovered)
            m_pNewTable->DeleteCell(reinterpret_cast<DWord*>(m_pOccupied[i]));
    }
    delete m_pNewTable;
    m_pNewTable = nullptr;
}

std::intptr_t* DTableBuilder::Slot(int row, int column) const
{
    if (!m_pOccupied || row < 0 || column < 0 || row >= m_nReservedRows || column >= m_nReservedColumns)
        return nullptr;
    return &m_pOccupied[static_cast<size_t>(row) * static_cast<size_t>(m_nReservedColumns) + column];
}

int DTableBuilder::ReallocReserved(int rows, int columns)
{
    const int newRows
        = rows != m_nReservedRows ? std::min(m_nReservedRows + kRowStep, kMaxReserve) : m_nReservedRows;
    const int newColumns = columns != m_nReservedColumns
        ? std::min(m_nReservedColumns + kColumnStep, kMaxReserve)
        : m_nReservedColumns;
    return ResizeReserve(newRows, newColumns);
}

// Both the matrix and the row edges are made before either is replaced: a failure changes nothing.
// Only the positions the old matrix did not hold are cleared.
int DTableBuilder::ResizeReserve(int rows, int columns)
{
    if (rows == m_nReservedRows && columns == m_nReservedColumns)
        return 1;
    auto* occupied
        = new (std::nothrow) std::intptr_t[static_cast<size_t>(rows) * static_cast<size_t>(columns)];
    if (!occupied)
        return 0;
    int* rowEdges = m_pRowEdges;
    if (rows != m_nReservedRows || !m_pRowEdges) {
        rowEdges = DTable::AllocVector(rows + 1);
        if (!rowEdges) {
            delete[] occupied;
            return 0;
        }
        if (m_pRowEdges)
            std::copy_n(m_pRowEdges, std::min(m_nReservedRows, rows) + 1, rowEdges);
        DTable::FreeVector(m_pRowEdges);
    }
    const int keptRows = m_pOccupied ? std::min(m_nReservedRows, rows) : 0;
    const int keptColumns = std::min(m_nReservedColumns, columns);
    for (int r = 0; r < keptRows; ++r) {
        std::intptr_t* to = occupied + static_cast<size_t>(r) * columns;
        std::copy_n(m_pOccupied + static_cast<size_t>(r) * m_nReservedColumns, keptColumns, to);
        std::fill(to + keptColumns, to + columns, kFree);
    }
    std::fill(occupied + static_cast<size_t>(keptRows) * columns,
        occupied + static_cast<size_t>(rows) * columns, kFree);
    delete[] m_pOccupied;
    m_pOccupied = occupied;
    m_pRowEdges = rowEdges;
    m_nReservedRows = rows;
    m_nReservedColumns = columns;
    return 1;
}

// Grows the reserve until it holds rows x columns, at least doubling what it grows (never by
// less than its step), as far as the limits allow: a long table costs its rows a few copies in
// all, not one each. A wide table keeps no more rows in reserve than a table of that many
// columns may have.
int DTableBuilder::GrowToHold(int rows, int columns)
{
    auto growTo = [](int have, int need, int step) {
        if (need <= have)
            return have;
        const std::int64_t doubled = std::int64_t { have } + std::max(have, step);
        return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(need, doubled), kMaxReserve));
    };
    const int usedRows = m_pNewTable ? m_pNewTable->m_nRows + 1 : 1;
    const int usedColumns = std::max({ m_pNewTable ? m_pNewTable->m_nColumns : 0, columns, 1 });
    // The reserve keeps a row beyond the table's.
    const int needRows = std::max(rows, usedRows);
    const int newRows = std::max(
        std::min(growTo(m_nReservedRows, needRows, kRowStep), DTable::kMaxCells / usedColumns + 1), needRows);
    if (!ResizeReserve(std::min(newRows, kMaxReserve), growTo(m_nReservedColumns, columns, kColumnStep)))
        return 0;
    return rows <= m_nReservedRows && columns <= m_nReservedColumns;
}

DWord* DTableBuilder::AddCaption(BOX_ALIGN align)
{
    if (!m_pNewTable)
        return nullptr;
    DTable& table = *m_pNewTable;
    if (align == DTable::kNoCaption) {
        table.m_pCaption = table.DeleteCell(table.m_pCaption);
        table.m_nCaptionAlign = DTable::kNoCaption;
        return nullptr;
    }
    if (!table.m_pCaption) {
        table.m_pCaption = table.CreateCell(0);
        if (!table.m_pCaption)
            return nullptr;
        table.m_pCaption->SetParaAlign(kCentred, 0, UNDO_NONE, nullptr);
    }
    table.m_nCaptionAlign = align;
    const int flags = align == DTable::kCaptionAbove ? 0 : richtext::kCellBottom;
    table.m_pCaption->SetSpecialAttr(&flags, nullptr, nullptr, nullptr);
    return table.m_pCaption;
}

// The edges stay in increasing order: an edge between two others goes between them, one equal
// to an existing edge adds nothing, and none lies at or left of the table's left edge.
void DTableBuilder::AddColumn(int rightEdge)
{
    if (!m_pNewTable || rightEdge <= 0)
        return;
    const int columns = m_pNewTable->m_nColumns;
    const int index = static_cast<int>(
        std::lower_bound(m_pColumnEdges, m_pColumnEdges + columns, rightEdge) - m_pColumnEdges);
    if (index < columns && m_pColumnEdges[index] == rightEdge)
        return;
    InsertColumn(index, rightEdge);
}

// A column whose edge lies `width` right of the last one; 0 when the table may not grow.
int DTableBuilder::AppendColumn(int width)
{
    const int columns = m_pNewTable->m_nColumns;
    return InsertColumn(columns, Beyond(columns ? m_pColumnEdges[columns - 1] : 0, width));
}

int DTableBuilder::InsertColumn(int index, int rightEdge)
{
    DTable& table = *m_pNewTable;
    const int columns = table.m_nColumns;
    if (columns >= kMaxReserve || std::max(table.m_nRows, 1) * (columns + 1) > DTable::kMaxCells)
        return 0;
    if (!GrowToHold(0, columns + 1))
        return 0;
    int* edges = DTable::AllocVector(columns + 1);
    if (!edges)
        return 0;
    std::copy_n(m_pColumnEdges, index, edges);
    edges[index] = rightEdge;
    std::copy(m_pColumnEdges + index, m_pColumnEdges + columns, edges + index + 1);
    DTable::FreeVector(m_pColumnEdges);
    m_pColumnEdges = edges;
    if (index < columns)
        SplitColumn(index);
    table.m_nColumns = columns + 1;
    return 1;
}

// Column `index` becomes two: the new one right of it is covered wherever the old one is taken,
// and every cell over the old one spans one column more.
void DTableBuilder::SplitColumn(int index)
{
    // Reserved rows past the table's last one may hold positions that spans cover.
    for (int r = 0; r < m_nReservedRows; ++r) {
        std::intptr_t* row = Slot(r, 0);
        for (int c = 0; c <= index; ++c) {
            if (row[c] == kFree || row[c] == kCovered)
                continue;
            auto* cell = reinterpret_cast<DWord*>(row[c]);
            int spanColumns = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &spanColumns, nullptr);
            if (c + spanColumns < index)
                continue;
            ++spanColumns;
            cell->SetSpecialAttr(nullptr, nullptr, &spanColumns, nullptr);
        }
        std::copy_backward(row + index + 1, row + m_nReservedColumns - 1, row + m_nReservedColumns);
        row[index + 1] = row[index] == kFree ? kFree : kCovered;
    }
    if (m_nCursor > index && m_nCursor < kMaxCursor)
        ++m_nCursor;
}

int DTableBuilder::ColumnRightOf(int edge) const
{
    const int columns = m_pNewTable->m_nColumns;
    return static_cast<int>(
        std::upper_bound(m_pColumnEdges, m_pColumnEdges + columns, edge) - m_pColumnEdges);
}

// A refused row parks the cursor at its limit, so that the row's cells are refused too rather
// than laid over the cells of the row before.
void DTableBuilder::AddRow()
{
    if (!m_pNewTable)
        return;
    DTable& table = *m_pNewTable;
    const int rows = table.m_nRows;
    if (rows >= kMaxRows || (rows + 1) * table.m_nColumns > DTable::kMaxCells || !GrowToHold(rows + 1, 0)) {
        m_nCursor = kMaxCursor;
        return;
    }
    if (m_nSection == 0)
        ++table.m_nHeaderRows;
    else if (m_nSection == 2)
        ++table.m_nFooterRows;
    table.m_nRows = rows + 1;
    // Until a cell of the row gives its height, the row ends where the one above does.
    m_pRowEdges[rows + 1] = m_pRowEdges[rows];
    m_nCursor = 0;
}

int DTableBuilder::IsFreeArea(int row, int column, int lastRow, int lastColumn) const
{
    for (int r = row; r <= lastRow; ++r) {
        for (int c = column; c <= lastColumn; ++c) {
            const std::intptr_t* slot = Slot(r, c);
            if (!slot || *slot != kFree)
                return 0;
        }
    }
    return 1;
}

DWord* DTableBuilder::AddCell(int width, int height, int extraColumns, int extraRows)
{
    if (!m_pNewTable || m_pNewTable->m_nRows == 0 || m_nCursor >= kMaxCursor)
        return nullptr;
    DTable& table = *m_pNewTable;
    if (m_nCursor >= table.m_nColumns && !AppendColumn(width))
        return nullptr;
    // Positions spans cover are skipped; past the last column a covered one starts a new row.
    for (;;) {
        const std::intptr_t* slot = Slot(table.m_nRows - 1, m_nCursor);
        if (!slot || *slot != kCovered)
            break;
        if (m_nCursor < table.m_nColumns) {
            ++m_nCursor;
        } else {
            AddRow();
            if (m_nCursor >= kMaxCursor)
                return nullptr;
        }
    }
    // The skip may end on the column count: the cell gets a column of its own.
    if (m_nCursor >= table.m_nColumns && !AppendColumn(width))
        return nullptr;
    const int row = table.m_nRows - 1;
    const int column = m_nCursor;
    std::intptr_t* slot = Slot(row, column);
    DWord* cell = slot && *slot == kFree ? table.CreateCell(0) : nullptr;
    if (!cell)
        return nullptr;
    *slot = reinterpret_cast<std::intptr_t>(cell);

    // A cell's own size sets its column's right edge and its row's bottom edge, never moving an
    // edge past its neighbours.
    if (width > 0 && extraColumns <= 0) {
        const int left = column ? m_pColumnEdges[column - 1] : 0;
        const int right = column + 1 < table.m_nColumns ? m_pColumnEdges[column + 1] : INT_MAX;
        m_pColumnEdges[column] = std::min(Beyond(left, width), right);
    }
    if (height > 0 && extraRows <= 0)
        m_pRowEdges[row + 1] = Beyond(m_pRowEdges[row], height);

    // Spans reach as far as the table may ever grow and stop short of positions already taken.
    const int lastColumn = std::min(kMaxReserve, DTable::kMaxCells / table.m_nRows) - 1;
    const int wantColumns
        = static_cast<int>(std::clamp<std::int64_t>(extraColumns, 0, std::max(lastColumn - column, 0)));
    const int spanWidth = std::max(table.m_nColumns, column + 1 + wantColumns);
    const int lastRow = std::min(kMaxRows, DTable::kMaxCells / spanWidth) - 1;
    const int wantRows = static_cast<int>(std::clamp<std::int64_t>(extraRows, 0, std::max(lastRow - row, 0)));
    GrowToHold(row + 1 + wantRows, column + 1 + wantColumns);
    int spanColumns = 0;
    while (
        spanColumns < wantColumns && IsFreeArea(row, column + spanColumns + 1, row, column + spanColumns + 1))
        ++spanColumns;
    int spanRows = 0;
    while (spanRows < wantRows
        && IsFreeArea(row + spanRows + 1, column, row + spanRows + 1, column + spanColumns))
        ++spanRows;
    for (int r = row; r <= row + spanRows; ++r) {
        for (int c = column; c <= column + spanColumns; ++c) {
            if (r != row || c != column)
                *Slot(r, c) = kCovered;
        }
    }
    cell->SetSpecialAttr(nullptr, nullptr, &spanColumns, &spanRows);
    ++m_nCursor;
    return cell;
}

DWord* DTableBuilder::AddCellAt(int leftEdge, int rightEdge, int height)
{
    if (!m_pNewTable || m_pNewTable->m_nRows == 0 || m_nCursor >= kMaxCursor)
        return nullptr;
    const int columns = m_pNewTable->m_nColumns;
    const int first = leftEdge > 0 ? ColumnRightOf(leftEdge) : 0;
    const int last = static_cast<int>(
        std::lower_bound(m_pColumnEdges, m_pColumnEdges + columns, rightEdge) - m_pColumnEdges);
    m_nCursor = std::max(m_nCursor, first);
    return AddCell(0, height, std::max(last - m_nCursor, 0), 0);
}

DWord* DTableBuilder::JoinCellAbove(int leftEdge)
{
    if (!m_pNewTable || m_pNewTable->m_nRows < 2 || m_nCursor >= kMaxCursor)
        return nullptr;
    const int row = m_pNewTable->m_nRows - 1;
    const int column = leftEdge > 0 ? ColumnRightOf(leftEdge) : 0;
    int top = row - 1;
    while (top > 0 && Slot(top, column) && *Slot(top, column) == kCovered)
        --top;
    const std::intptr_t* corner = Slot(top, column);
    if (!corner || *corner == kFree || *corner == kCovered)
        return nullptr;
    auto* cell = reinterpret_cast<DWord*>(*corner);
    int spanColumns = 0, spanRows = 0;
    cell->GetSpecialAttr(nullptr, nullptr, &spanColumns, &spanRows);
    if (top + spanRows != row - 1 || !IsFreeArea(row, column, row, column + spanColumns))
        return nullptr;
    for (int c = column; c <= column + spanColumns; ++c)
        *Slot(row, c) = kCovered;
    ++spanRows;
    cell->SetSpecialAttr(nullptr, nullptr, nullptr, &spanRows);
    m_nCursor = std::max(m_nCursor, column + spanColumns + 1);
    return cell;
}

DTable* DTableBuilder::Finalize()
{
    if (!m_pNewTable)
        return nullptr;
    DTable& table = *m_pNewTable;
    const int rows = table.m_nRows;
    const int columns = table.m_nColumns;
    DWord** cells = rows > 0 && columns > 0 ? DTable::AllocMatrix(rows, columns) : nullptr;
    int* widths = DTable::AllocVector(columns);
    int* heights = DTable::AllocVector(rows + 1);
    if ((rows > 0 && columns > 0 && !cells) || (columns > 0 && !widths) || !heights) {
        DTable::FreeMatrix(cells);
        DTable::FreeVector(widths);
        DTable::FreeVector(heights);
        DeleteUnplacedTable();
        return nullptr;
    }

    heights[0] = m_pRowEdges[0];
    for (int r = 1; r <= rows; ++r)
        heights[r] = std::max(m_pRowEdges[r] - m_pRowEdges[r - 1], 0);
    if (std::any_of(m_pColumnEdges, m_pColumnEdges + columns, [](int edge) { return edge != 0; })) {
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(m_pColumnEdges[c] - (c ? m_pColumnEdges[c - 1] : 0), 0);
    }

    // Spans that reach past the last row or column end at it.
    for (int r = 0; cells && r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::intptr_t* slot = Slot(r, c);
            if (!slot || *slot == kFree || *slot == kCovered)
                continue;
            DWord* cell = reinterpret_cast<DWord*>(*slot);
            int spanColumns = 0, spanRows = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &spanColumns, &spanRows);
            spanColumns = std::min(spanColumns, columns - 1 - c);
            spanRows = std::min(spanRows, rows - 1 - r);
            cell->SetSpecialAttr(nullptr, nullptr, &spanColumns, &spanRows);
            cells[r * columns + c] = cell;
        }
    }
    DTable::FreeVector(table.m_pColumnWidths);
    DTable::FreeVector(table.m_pRowHeights);
    table.m_pColumnWidths = widths;
    table.m_pRowHeights = heights;
    table.m_pCells = cells;
    // The caller owns the table from here on; the builder keeps none.
    m_pNewTable = nullptr;
    return &table;
}
