// The table's walk over its cells in reading order: a caption above, the rows left to right and
// top to bottom, a caption below. Moves skip the positions a spanning cell covers.
#include <jvword32/DTable.h>

#include <algorithm>

namespace {

enum class Caption { None, Above, Below };

// What a move needs of the table: its size and where its caption lies.
struct Shape {
    int rows = 0;
    int columns = 0;
    Caption caption = Caption::None;
};

Shape ShapeOf(const DTable* table)
{
    Shape shape;
    if (!table)
        return shape;
    shape.rows = table->GetRows();
    shape.columns = table->GetColumns();
    if (const DWord* caption = table->GetCell(0, 0)) {
        constexpr int kBelowFlag = 8;
        int flags = 0;
        caption->GetSpecialAttr(&flags, nullptr, nullptr, nullptr);
        shape.caption = (flags & kBelowFlag) ? Caption::Below : Caption::Above;
    }
    return shape;
}

} // namespace

DTableIterator::DTableIterator(DWordObject* table)
    : DWordObjectIterator(table)
    , m_pTable(static_cast<DTable*>(table))
{
}

void DTableIterator::Restart()
{
    m_nRow = ShapeOf(m_pTable).caption == Caption::Above ? 0 : 1;
    m_nColumn = 1;
}

void DTableIterator::SetCurrent(DWordObjectIterator& other)
{
    if (auto* walk = dynamic_cast<DTableIterator*>(&other)) {
        m_nRow = walk->m_nRow;
        m_nColumn = walk->m_nColumn;
    }
}

DWord* DTableIterator::Current(int* more)
{
    const int rows = m_pTable ? m_pTable->m_nRows : 0;
    const bool caption = m_pTable && m_pTable->m_pCaption;
    if (m_nRow < 0 || m_nRow > rows || (m_nRow > 0 && m_nColumn <= 0) || (m_nRow == 0 && !caption))
        return DWordObjectIterator::Current(more);
    if (m_nRow == 0) {
        if (more)
            *more = 1;
        return m_pTable->m_pCaption;
    }
    const int columns = m_pTable->m_nColumns;
    if (m_nColumn > columns) {
        if (more)
            *more = 0;
        return nullptr;
    }
    if (!m_pTable->m_pCells)
        return DWordObjectIterator::Current(more);
    if (more)
        *more = 1;
    return m_pTable->m_pCells[(m_nRow - 1) * columns + (m_nColumn - 1)];
}

bool DTableIterator::OnCoveredPosition(const DWord* answer) const
{
    return !answer && m_nRow >= 1 && m_nRow <= (m_pTable ? m_pTable->m_nRows : 0);
}

DWord* DTableIterator::Right(int* more)
{
    for (;;) {
        const Shape shape = ShapeOf(m_pTable);
        m_nColumn = std::min(std::max(m_nColumn, 1), shape.columns);
        if (m_nRow < 0) {
            if (shape.caption == Caption::Above || (shape.rows == 0 && shape.caption == Caption::Below)) {
                m_nRow = 0;
            } else {
                m_nRow = 1;
                m_nColumn = 1;
            }
        } else if (m_nRow == 0) {
            if (shape.caption == Caption::Below) {
                m_nRow = shape.rows + 1;
            } else {
                m_nRow = 1;
                m_nColumn = 1;
            }
        } else if (m_nRow <= shape.rows) {
            if (m_nColumn < shape.columns) {
                ++m_nColumn;
            } else if (m_nRow < shape.rows) {
                ++m_nRow;
                m_nColumn = 1;
            } else {
                m_nRow = shape.caption == Caption::Below ? 0 : shape.rows + 1;
            }
        }
        DWord* cell = Current(more);
        if (!OnCoveredPosition(cell))
            return cell;
    }
}

DWord* DTableIterator::Left(int* more)
{
    for (;;) {
        const Shape shape = ShapeOf(m_pTable);
        m_nColumn = std::min(std::max(m_nColumn, 1), shape.columns);
        if (m_nRow > shape.rows) {
            if (shape.caption != Caption::Below && shape.rows > 0) {
                m_nRow = shape.rows;
                m_nColumn = shape.columns;
            } else {
                m_nRow = 0;
            }
        } else if (m_nRow == 0) {
            // Without rows a caption below leads straight out, as one above does.
            m_nRow = shape.caption == Caption::Below && shape.rows > 0 ? shape.rows : -1;
        } else if (m_nRow > 0) {
            if (m_nColumn > 1) {
                --m_nColumn;
            } else if (m_nRow > 1) {
                --m_nRow;
                m_nColumn = shape.columns;
            } else {
                m_nRow = shape.caption == Caption::Above ? 0 : -1;
            }
        }
        DWord* cell = Current(more);
        if (!OnCoveredPosition(cell))
            return cell;
    }
}

DWord* DTableIterator::Down(int* more)
{
    const Shape shape = ShapeOf(m_pTable);
    m_nColumn = std::min(std::max(m_nColumn, 1), shape.columns);
    if (m_nRow < 0) {
        const bool caption
            = shape.caption == Caption::Above || (shape.rows == 0 && shape.caption == Caption::Below);
        m_nRow = caption ? 0 : 1;
    } else if (m_nRow == 0) {
        m_nRow = shape.caption == Caption::Below ? shape.rows + 1 : 1;
    } else if (m_nRow < shape.rows) {
        ++m_nRow;
    } else if (m_nRow == shape.rows) {
        m_nRow = shape.caption == Caption::Below ? 0 : shape.rows + 1;
    }
    // Past the table the walk stays there rather than climbing back to a caption below.
    DWord* cell = Current(more);
    // A position covered from above: the next cell in reading order.
    return OnCoveredPosition(cell) ? Right(more) : cell;
}

DWord* DTableIterator::Up(int* more)
{
    const Shape shape = ShapeOf(m_pTable);
    m_nColumn = std::min(std::max(m_nColumn, 1), shape.columns);
    if (m_nRow > shape.rows) {
        m_nRow = shape.caption != Caption::Below && shape.rows > 0 ? shape.rows : 0;
    } else if (m_nRow == 0) {
        m_nRow = shape.caption == Caption::Below && shape.rows > 0 ? shape.rows : -1;
    } else if (m_nRow > 1) {
        --m_nRow;
    } else if (m_nRow == 1) {
        m_nRow = shape.caption == Caption::Above ? 0 : -1;
    }
    DWord* cell = Current(more);
    // A position covered from the left or above: the cell before it in reading order.
    return OnCoveredPosition(cell) ? Left(more) : cell;
}
