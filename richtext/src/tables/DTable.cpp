// Tables: construction, copying, the cell matrix and its lists, and the span corners.
#include <jvword32/DTable.h>

#include <algorithm>
#include <cstring>
#include <new>

DTable::DTable(DWord* owner)
    : DWordObject(owner)
{
}

DTable::DTable(const DTable& other)
    : DWordObject(other)
{
    CopyContent(other);
}

DTable& DTable::operator=(const DTable& other)
{
    if (this == &other)
        return *this;
    DWordObject::operator=(other);
    ReleaseContent();
    CopyContent(other);
    return *this;
}

DTable::~DTable()
{
    ReleaseContent();
}

void DTable::CopyContent(const DTable& other)
{
    m_nCaptionAlign = other.m_nCaptionAlign;
    m_nCaptionMark = other.m_nCaptionMark;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_nHeaderRows = other.m_nHeaderRows;
    m_nFooterRows = other.m_nFooterRows;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nWidthUnit = other.m_nWidthUnit;
    m_nHeightUnit = other.m_nHeightUnit;
    m_nSelRow = other.m_nSelRow;
    m_nSelColumn = other.m_nSelColumn;
    m_bSelAll = other.m_bSelAll;
    m_pCaption = other.m_pCaption ? other.m_pCaption->CloneWord() : nullptr;
    if (other.m_pCells) {
        m_pCells = AllocMatrix(m_nRows, m_nColumns);
        for (int i = 0; m_pCells && i < m_nRows * m_nColumns; ++i)
            m_pCells[i] = other.m_pCells[i] ? other.m_pCells[i]->CloneWord() : nullptr;
    }
    m_pColumnWidths = AllocVector(m_nColumns);
    if (m_pColumnWidths && other.m_pColumnWidths)
        std::copy_n(other.m_pColumnWidths, m_nColumns, m_pColumnWidths);
    m_pRowHeights = AllocVector(m_nRows + 1);
    if (m_pRowHeights && other.m_pRowHeights)
        std::copy_n(other.m_pRowHeights, m_nRows + 1, m_pRowHeights);
}

void DTable::ReleaseContent()
{
    m_pCaption = DeleteCell(m_pCaption);
    if (m_pCells) {
        for (int i = 0; i < m_nRows * m_nColumns; ++i)
            DeleteCell(m_pCells[i]);
    }
    m_pCells = FreeMatrix(m_pCells);
    m_pColumnWidths = FreeVector(m_pColumnWidths);
    m_pRowHeights = FreeVector(m_pRowHeights);
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    m_pCalcHeights = FreeVector(m_pCalcHeights);
}

DWordObjectIterator* DTable::CreateIterator()
{
    return new DTableIterator(this);
}

void DTable::SetHeadersAttr(DWord*, UNDO_MODE, void**) { }
void DTable::SetCellsAttr(DWord*, UNDO_MODE, void**) { }
void DTable::SetFootersAttr(DWord*, UNDO_MODE, void**) { }

DWord** DTable::AllocMatrix(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return nullptr;
    return new (std::nothrow) DWord* [static_cast<size_t>(rows) * static_cast<size_t>(columns)] {};
}

DWord** DTable::FreeMatrix(DWord** matrix)
{
    delete[] matrix;
    return nullptr;
}

int* DTable::AllocVector(int count)
{
    if (count <= 0)
        return nullptr;
    return new (std::nothrow) int[static_cast<size_t>(count)] {};
}

int* DTable::FreeVector(int* list)
{
    delete[] list;
    return nullptr;
}

DWord* DTable::GetCell(int row, int column) const
{
    if (row == 0)
        return m_pCaption;
    if (!m_pCells || row < 1 || row > m_nRows || column < 1 || column > m_nColumns)
        return nullptr;
    return m_pCells[(row - 1) * m_nColumns + (column - 1)];
}

void DTable::SetCell(DWord* cell, int row, int column)
{
    if (row == 0) {
        m_pCaption = cell;
        return;
    }
    if (!m_pCells || row < 1 || row > m_nRows || column < 1 || column > m_nColumns)
        return;
    m_pCells[(row - 1) * m_nColumns + (column - 1)] = cell;
}

int DTable::GetSpanCorner(int* row, int* column) const
{
    if (!m_pCells || *row < 0 || *column < 0 || *row >= m_nRows || *column >= m_nColumns)
        return 0;
    for (int i = *row; i >= 0; --i) {
        for (int j = *column; j >= 0; --j) {
            DWord* cell = m_pCells[i * m_nColumns + j];
            if (!cell)
                continue;
            int align = 0, header = 0, columnSpan = 0, rowSpan = 0;
            cell->GetSpecialAttr(&align, &header, &columnSpan, &rowSpan);
            if (i + rowSpan >= *row && j + columnSpan >= *column) {
                *row = i;
                *column = j;
                return columnSpan > 0 || rowSpan > 0;
            }
        }
    }
    return 0;
}

int DTable::GetSum(const int* list, int from, int to, int* nonZero)
{
    int sum = 0;
    int count = 0;
    for (int i = from; list && i < to; ++i) {
        sum += list[i];
        count += list[i] != 0;
    }
    if (nonZero)
        *nonZero = count;
    return sum;
}

int* DTable::ReAllocVector(int* list, int oldCount, int newCount, int at)
{
    int* fresh = AllocVector(newCount);
    if (fresh && list) {
        if (at < 0) {
            std::copy_n(list, std::min(oldCount, newCount), fresh);
        } else {
            const int lead = std::min({ at, oldCount, newCount });
            std::copy_n(list, lead, fresh);
            if (newCount < oldCount && at < newCount)
                std::copy(list + at + 1, list + oldCount, fresh + at);
            else if (newCount > oldCount && at < oldCount)
                std::copy(list + at, list + oldCount, fresh + at + 1);
        }
    }
    FreeVector(list);
    return fresh;
}
