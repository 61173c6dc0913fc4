// Tables: the group "TLST" with the word object's own group, the counts, the caption, the cell
// matrix, one group per present cell, the sizes, units and the set widths and heights.
#include <jvword32/DTable.h>

#include "WholeList.h"

#include <chunkio32/DRIFF.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A table in a cell of a table in a cell ... nests by recursion through the cells' own readers;
// documents nest a few levels, a hostile file could nest until the stack runs out.
constexpr int kMaxNesting = 32;
thread_local int tNesting = 0;

class NestingLevel {
public:
    NestingLevel() { ++tNesting; }
    ~NestingLevel() { --tNesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    bool TooDeep() const { return tNesting > kMaxNesting; }
};

DWORD WriteInts(DRIFF& riff, const char* name, const int* values, size_t count)
{
    return kernel::ExportBoundary(DWORD(MMIOERR_OUTOFMEMORY), [&] {
        std::vector<uint8_t> bytes(count * 4);
        for (size_t i = 0; i < count; ++i)
            kernel::StoreLE<uint32_t>(bytes.data() + 4 * i, static_cast<uint32_t>(values[i]));
        return riff.MakeBlock(name, bytes.data(), static_cast<DWORD>(bytes.size()));
    });
}

// Reads the plain block `name` into `count` ints as far as it reaches: the ints past a short
// block keep their values. The read's code, or the find's when the block is not plain data. A
// block longer than the ints gives BIO_ERR_SHORTREAD, and the ints hold its first bytes.
DWORD ReadInts(DRIFF& riff, const char* name, int* values, size_t count)
{
    DWORD size = 0;
    DWORD result = riff.FindBlock(name, &size);
    if (result == BIO_DATA) {
        result = kernel::ExportBoundary(DWORD(MMIOERR_OUTOFMEMORY), [&] {
            std::vector<uint8_t> bytes(count * 4);
            for (size_t i = 0; i < count; ++i)
                kernel::StoreLE<uint32_t>(bytes.data() + 4 * i, static_cast<uint32_t>(values[i]));
            const DWORD read = riff.ReadBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
            for (size_t i = 0; i < count; ++i)
                values[i] = static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes.data() + 4 * i));
            return read;
        });
    }
    riff.ExitFromBlock();
    return result;
}

// A value is taken only when the block fits it whole.
bool ReadValue(DRIFF& riff, const char* name, int* values, size_t count)
{
    std::vector<int> read(values, values + count);
    if (ReadInts(riff, name, read.data(), count) != 0)
        return false;
    std::copy(read.begin(), read.end(), values);
    return true;
}

} // namespace

int DTable::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("TLST", MMIO_CREATELIST) != 0)
        return 0;
    int ok = DWordObject::Save(riff, flag);
    if (ok) {
        const int counts[] = { m_nRows, m_nColumns, m_nHeaderRows, m_nFooterRows };
        ok = WriteInts(riff, "Tabl", counts, 4) == 0;
    }
    if (ok) {
        const int hasCaption = m_pCaption ? m_nCaptionMark : 0;
        ok = WriteInts(riff, "Capt", &hasCaption, 1) == 0;
    }
    if (ok && m_pCaption) {
        ok = riff.OpenNewBlock("CelC", MMIO_CREATELIST) == 0;
        if (ok) {
            ok = WriteInts(riff, "CAlg", &m_nCaptionAlign, 1) == 0 && m_pCaption->SaveContent(riff, flag);
            if (riff.CloseBlock() != 0)
                ok = 0;
        }
    }
    const int positions = m_nRows * m_nColumns;
    if (ok) {
        ok = kernel::ExportBoundary(0, [&] {
            std::vector<int> present(static_cast<size_t>(std::max(positions, 0)));
            for (int i = 0; m_pCells && i < positions; ++i)
                present[i] = m_pCells[i] != nullptr;
            return WriteInts(riff, "Word", present.data(), present.size()) == 0 ? 1 : 0;
        });
    }
    if (ok) {
        ok = riff.OpenNewBlock("LisC", MMIO_CREATELIST) == 0;
        if (ok) {
            for (int i = 0; m_pCells && ok && i < positions; ++i) {
                if (!m_pCells[i])
                    continue;
                ok = riff.OpenNewBlock("Cell", MMIO_CREATELIST) == 0;
                if (ok) {
                    ok = m_pCells[i]->SaveContent(riff, flag);
                    if (riff.CloseBlock() != 0)
                        ok = 0;
                }
            }
            if (riff.CloseBlock() != 0)
                ok = 0;
        }
    }
    if (ok) {
        const int size[] = { m_nWidth, m_nHeight };
        ok = WriteInts(riff, "Size", size, 2) == 0;
    }
    if (ok) {
        const int units[] = { m_nWidthUnit, m_nHeightUnit };
        ok = WriteInts(riff, "Dimt", units, 2) == 0;
    }
    if (ok && m_pColumnWidths)
        ok = WriteInts(riff, "CWid", m_pColumnWidths, static_cast<size_t>(m_nColumns)) == 0;
    if (ok && m_pRowHeights)
        ok = WriteInts(riff, "RHei", m_pRowHeights, static_cast<size_t>(m_nRows) + 1) == 0;
    if (riff.CloseBlock() != 0)
        ok = 0;
    return ok;
}

int DTable::Open(DRIFF& riff)
{
    NestingLevel level;
    if (level.TooDeep())
        return static_cast<bool>(kernel::Corrupt("tables nest too deep"));
    // The table takes only what the blocks hold.
    ReleaseContent();
    m_nCaptionAlign = kNoCaption;
    m_nCaptionMark = 1;
    m_nRows = m_nColumns = m_nHeaderRows = m_nFooterRows = 0;
    m_nWidth = m_nHeight = 0;
    m_nWidthUnit = m_nHeightUnit = kUnitAuto;

    int result = 0;
    if (richtext::FindWholeList(riff, "TLST"))
        result = DWordObject::Open(riff);
    if (result)
        result = OpenTableBlocks(riff);
    riff.ExitFromBlock();
    return result;
}

int DTable::OpenTableBlocks(DRIFF& riff)
{
    // The blocks every table stores: one swallowed by its neighbour's size is damage.
    int result = chunkio::HasChildren(riff, { "Tabl", "Capt", "Word", "LisC", "Size", "Dimt" });
    int counts[] = { 0, 0, 0, 0 };
    if (ReadValue(riff, "Tabl", counts, 4)) {
        const auto [rows, columns, header, footer] = counts;
        // Counts outside what the editor makes would size the matrix and the lists below.
        if (rows < 0 || rows > kMaxCells || columns < 0 || columns > kMaxCells
            || int64_t { rows } * columns > kMaxCells || header < 0 || footer < 0 || header > rows
            || footer > rows - header) {
            result = static_cast<bool>(kernel::Corrupt("table counts out of range"));
        } else {
            m_nRows = rows;
            m_nColumns = columns;
            m_nHeaderRows = header;
            m_nFooterRows = footer;
        }
    }
    if (!OpenCaption(riff))
        result = 0;
    if (!OpenCells(riff))
        result = 0;
    int sizes[] = { m_nWidth, m_nHeight };
    if (ReadValue(riff, "Size", sizes, 2)) {
        m_nWidth = sizes[0];
        m_nHeight = sizes[1];
    }
    int units[] = { m_nWidthUnit, m_nHeightUnit };
    if (ReadValue(riff, "Dimt", units, 2)) {
        m_nWidthUnit = units[0];
        m_nHeightUnit = units[1];
    }
    m_pColumnWidths = OpenList(riff, "CWid", m_nColumns);
    m_pRowHeights = OpenList(riff, "RHei", m_nRows + 1);
    return result;
}

int* DTable::OpenList(DRIFF& riff, const char* name, int count)
{
    // A list exists when its block does, as Save writes it only then. It keeps what a longer
    // block gives to its size, and zeros past a shorter one.
    DWORD size = 0;
    const bool found = riff.FindBlock(name, &size) == BIO_DATA;
    riff.ExitFromBlock();
    int* list = found ? AllocVector(count) : nullptr;
    if (list)
        ReadInts(riff, name, list, static_cast<size_t>(count));
    return list;
}

bool DTable::OpenCaption(DRIFF& riff)
{
    int hasCaption = 0;
    if (!ReadValue(riff, "Capt", &hasCaption, 1) || !hasCaption)
        return true;
    m_nCaptionMark = hasCaption;
    m_pCaption = CreateCell(1);
    // A caption the counts announce whose group is missing or damaged, or whose flow reads
    // short, is damage.
    bool whole = richtext::FindWholeList(riff, "CelC") && chunkio::HasChildren(riff, { "CAlg" });
    if (whole) {
        int align = m_nCaptionAlign;
        if (ReadValue(riff, "CAlg", &align, 1))
            m_nCaptionAlign = align;
        whole = !m_pCaption || m_pCaption->OpenContent(riff);
    }
    riff.ExitFromBlock();
    // The caption and its alignment go together: a stored caption without one stands above.
    if (!m_pCaption)
        m_nCaptionAlign = kNoCaption;
    else if (m_nCaptionAlign == kNoCaption)
        m_nCaptionAlign = kCaptionAbove;
    return whole;
}

bool DTable::OpenCells(DRIFF& riff)
{
    const int positions = m_nRows * m_nColumns;
    m_pCells = AllocMatrix(m_nRows, m_nColumns);
    if (!m_pCells)
        return positions == 0; // else the matrix could not be made
    std::vector<DWord*> present;
    const bool cellsMade = kernel::ExportBoundary(false, [&] {
        std::vector<int> marks(static_cast<size_t>(positions));
        ReadInts(riff, "Word", marks.data(), marks.size());
        present.reserve(marks.size());
        for (int i = 0; i < positions; ++i) {
            if (marks[i] && (m_pCells[i] = CreateCell(1)))
                present.push_back(m_pCells[i]);
        }
        return true;
    });
    if (!cellsMade)
        return false;
    // The cells' list steps whole to its end before any cell is read, and a cell whose flow
    // reads short is damage.
    bool whole = richtext::FindWholeList(riff, "LisC");
    if (whole) {
        size_t next = 0;
        // Child ids are not checked: each child in turn is the next present cell's group.
        chunkio::BlockList groups(riff);
        while (next < present.size() && groups.Next()) {
            if (!present[next++]->OpenContent(riff))
                whole = false;
        }
    }
    riff.ExitFromBlock();
    return ClipStoredSpans() && whole;
}

bool DTable::ClipStoredSpans()
{
    // Every position a span covers other than its corner must be free: neither a present cell
    // nor covered by an earlier span. A span is cut back to the free area at its corner, columns
    // first, so that every covered position has exactly one cell and nothing lies past the table.
    std::vector<bool> taken(static_cast<size_t>(m_nRows) * m_nColumns);
    auto isFree = [&](int row, int column) {
        const size_t at = static_cast<size_t>(row) * m_nColumns + column;
        return !m_pCells[at] && !taken[at];
    };
    bool sound = true;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            DWord* cell = m_pCells[r * m_nColumns + c];
            if (!cell)
                continue;
            int storedColumns = 0;
            int storedRows = 0;
            cell->GetSpecialAttr(nullptr, nullptr, &storedColumns, &storedRows);
            const int lastColumn = c + std::clamp(storedColumns, 0, m_nColumns - 1 - c);
            const int lastRow = r + std::clamp(storedRows, 0, m_nRows - 1 - r);
            int right = c;
            while (right < lastColumn && isFree(r, right + 1))
                ++right;
            int bottom = r;
            for (bool free = true; free && bottom < lastRow;) {
                for (int j = c; free && j <= right; ++j)
                    free = isFree(bottom + 1, j);
                bottom += free;
            }
            for (int i = r; i <= bottom; ++i)
                std::fill_n(taken.begin() + static_cast<ptrdiff_t>(i) * m_nColumns + c, right - c + 1, true);
            int columnSpan = right - c;
            int rowSpan = bottom - r;
            if (columnSpan != storedColumns || rowSpan != storedRows) {
                cell->SetSpecialAttr(nullptr, nullptr, &columnSpan, &rowSpan);
                sound = kernel::Corrupt("a cell's span leaves the table or covers another cell");
            }
        }
    }
    return sound;
}
