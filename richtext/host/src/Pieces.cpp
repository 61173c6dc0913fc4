// The host's boxes and tables. A box stores the engine's blocks, then "Size".
#include <wordhost/Pieces.h>

#include "Blocks.h"

#include <jvword32/DWord.h>

#include <pravane/gdi/Guards.h>
#include <windows.h>

namespace wordhost {

Box::Box(SIZE size)
    : DBox(0, nullptr)
    , m_size(size)
{
}

int Box::Save(DRIFF& riff, int flag)
{
    return DBox::Save(riff, flag) && WriteInts(riff, "Size", { m_size.cx, m_size.cy }) == 0;
}

void Box::Draw(DPaint* paint, int, int)
{
    gdi::GdiObject<HBRUSH> fill(CreateSolidBrush(RGB(192, 192, 192)));
    gdi::ScopedSelect useBrush(paint->dc, fill.Get());
    gdi::ScopedSelect usePen(paint->dc, GetStockObject(BLACK_PEN));
    const int sx = paint->xReversed ? -1 : 1;
    const int sy = paint->yReversed ? -1 : 1;
    const POINT at = paint->current;
    Rectangle(paint->dc, at.x, at.y, at.x + sx * m_size.cx, at.y + sy * m_size.cy);
}

int Box::Open(DRIFF& riff)
{
    int result = DBox::Open(riff);
    int size[2] = {};
    if (ReadInts(riff, "Size", size, 2) && size[0] >= 0 && size[1] >= 0)
        m_size = SIZE { size[0], size[1] };
    return result;
}

void Table::Fill(int rows, int columns)
{
    m_nRows = rows;
    m_nColumns = columns;
    m_pCells = AllocMatrix(rows, columns);
    for (int i = 0; m_pCells && i < rows * columns; ++i)
        m_pCells[i] = CreateCell(1);
    FreeVector(m_pColumnWidths);
    FreeVector(m_pRowHeights);
    m_pColumnWidths = AllocVector(columns);
    m_pRowHeights = AllocVector(rows + 1);
    // A table laid out before it was filled solved for other counts.
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    m_pCalcHeights = FreeVector(m_pCalcHeights);
}

void Table::SetSections(int headerRows, int footerRows)
{
    m_nHeaderRows = headerRows;
    m_nFooterRows = footerRows;
}

DWord* Table::AddCaption(int align)
{
    if (!m_pCaption)
        m_pCaption = CreateCell(1);
    m_nCaptionAlign = m_pCaption ? align : kNoCaption;
    const int flags = align == kCaptionAbove ? 0 : 8;
    if (m_pCaption)
        m_pCaption->SetSpecialAttr(&flags, nullptr, nullptr, nullptr);
    return m_pCaption;
}

bool Table::Span(int row, int column, int columnSpan, int rowSpan)
{
    DWord* corner = GetCell(row, column);
    if (!corner || columnSpan < 0 || rowSpan < 0 || row + rowSpan > m_nRows
        || column + columnSpan > m_nColumns)
        return false;
    for (int r = row; r <= row + rowSpan; ++r) {
        for (int c = column; c <= column + columnSpan; ++c) {
            int at[2] = { r - 1, c - 1 };
            if (GetSpanCorner(&at[0], &at[1]) && (at[0] != row - 1 || at[1] != column - 1))
                return false; // another cell's span holds the position
        }
    }
    for (int r = row; r <= row + rowSpan; ++r) {
        for (int c = column; c <= column + columnSpan; ++c) {
            if (r == row && c == column)
                continue;
            DeleteCell(GetCell(r, c));
            SetCell(nullptr, r, c);
        }
    }
    corner->SetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
    return true;
}

} // namespace wordhost
