// The table's attribute record: read, applied with undo, and the caption and cells fitted to a
// record's counts.
#include <jvword32/DTable.h>

#include "EdgeTolerance.h"
#include "TableEdit.h"
#include "TableLayout.h"
#include "TableSteps.h"

#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>

#include <win32/Strings.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kCaptionCentred = 6; // the paragraph alignment a new caption takes
// Counts a table can take: within the cell limit, header and footer rows within the rows.
bool IsValid(const DTableFormat& f)
{
    if (f.nRows < 0 || f.nColumns < 0 || f.nHeaderRows < 0 || f.nFooterRows < 0)
        return false;
    if (static_cast<int64_t>(f.nRows) * f.nColumns > DTable::kMaxCells)
        return false;
    return static_cast<int64_t>(f.nHeaderRows) + f.nFooterRows <= f.nRows;
}

// A set table length (width or height) before and after `added` rows or columns, each carrying
// `overhead` beyond its cells: the cells keep their area. The length is a percent of `parent`
// for the percent unit; without a parent length a percent stays as it was.
int AdjustLength(int value, int unit, int parent, int added, int overhead)
{
    if (!value || !added)
        return value;
    if (unit == DTable::kUnitPercent) {
        if (!parent)
            return value;
        const int length = MulDiv(value, parent, 100) + added * overhead;
        return MulDiv(std::max(length, 0), 100, parent);
    }
    return std::max(value + added * overhead, 0);
}

} // namespace

void* DTable::GetAttr()
{
    auto* f = new DTableFormat {};
    f->nAlign = GetAlign(0);
    f->nCaptionAlign = m_nCaptionAlign;
    f->nMaxRows = 100;
    f->nMaxColumns = 50;
    GetMaxDimensions(&f->nMaxRows, &f->nMaxColumns, nullptr);
    f->nRows = m_nRows;
    f->nColumns = m_nColumns;
    f->nHeaderRows = m_nHeaderRows;
    f->nFooterRows = m_nFooterRows;
    f->nBorder = GetBorder();
    f->nPadding = GetCellPadding();
    f->nSpacing = GetCellSpacing();
    f->nWidth = m_nWidth;
    f->nHeight = m_nHeight;
    f->nWidthUnit = m_nWidthUnit;
    f->nHeightUnit = m_nHeightUnit;
    return f;
}

void DTable::FreeAttr(void* attributes)
{
    delete static_cast<DTableFormat*>(attributes);
}

void DTable::SetAttr(void* attributes, UNDO_MODE mode, void** out)
{
    if (!attributes)
        return;
    const DTableFormat& f = *static_cast<const DTableFormat*>(attributes);
    if (!IsValid(f))
        return;
    DWord* flow = GetWord();
    if (mode > UNDO_KEEP) {
        const bool captionChanges = (m_pCaption != nullptr) != (f.nCaptionAlign != kNoCaption);
        const bool structural = captionChanges || f.nRows != m_nRows || f.nColumns != m_nColumns;
        if (structural) {
            // The table is kept as it is for undo and the change goes to a copy in its place. The
            // copy replaces this very table, wherever the caret stands; a table in no flow has no
            // place to be replaced at and is left unchanged.
            if (!flow)
                return;
            DPoint at = flow->GetCaretPosition();
            if (!GetContextLocation(at) || at.GetPiece() != this)
                return;
            DUndoState scope(mode, out, DTableEdit::ActionName(IDS_ACTION_CHANGE_PROPERTIES).c_str(), &at);
            scope.Add(new richtext::DUndoReplacePiece(at));
            scope.Exit(flow, 1, &at);
            // This table is now the step's; only the copy is changed.
            auto* copy = static_cast<DTable*>(at.GetPiece());
            copy->SetAttr(attributes, UNDO_NONE, nullptr);
            DTableEdit::ShowCurrentCell(*copy);
            return;
        }
        // One step replays the whole record either way, so nothing below records.
        DUndoState scope(mode, out, DTableEdit::ActionName(IDS_ACTION_CHANGE_PROPERTIES).c_str(),
            DTableEdit::Caret(*this));
        scope.Add(new richtext::DUndoPieceAttr(DTableEdit::Caret(*this), this));
        scope.Exit(flow, 1);
        mode = UNDO_NONE;
        out = nullptr;
    }

    const int addedColumns = f.nColumns - m_nColumns;
    const int addedRows = f.nRows - m_nRows;
    CorrectCaption(f.nCaptionAlign, mode, out);
    CorrectCells(f, mode, out);

    m_nWidthUnit = f.nWidthUnit;
    m_nHeightUnit = f.nHeightUnit;
    m_nWidth = m_nWidthUnit ? f.nWidth : 0;
    m_nHeight = m_nHeightUnit ? f.nHeight : 0;
    SIZE padding {}, spacing {};
    RECT parent {};
    if (flow) {
        nSelEps = DeviceToLogical(richtext::kEdgeTolerancePixels).cx;
        GetParentRect(&parent);
        GetBorderSizes(&padding, &spacing, nullptr);
    }
    // A set width keeps its cells' area: each added or removed column brings or takes its
    // padding on both sides and one spacing. The same for the height and the rows.
    m_nWidth = AdjustLength(
        m_nWidth, m_nWidthUnit, std::abs(gdi::Width(parent)), addedColumns, 2 * padding.cx + spacing.cx);
    m_nHeight = AdjustLength(
        m_nHeight, m_nHeightUnit, std::abs(gdi::Height(parent)), addedRows, 2 * padding.cy + spacing.cy);

    SetAlign(f.nAlign);
    m_nRows = f.nRows;
    m_nColumns = f.nColumns;
    if (auto* walk = static_cast<DTableIterator*>(GetIterator());
        walk && (walk->GetRow() > m_nRows || walk->GetColumn() > m_nColumns))
        walk->RestartState();
    m_nHeaderRows = f.nHeaderRows;
    m_nFooterRows = f.nFooterRows;
    SetBorder(f.nBorder);
    SetCellPadding(f.nPadding);
    SetCellSpacing(f.nSpacing);

    if (flow) {
        SIZE size = GetLogSize();
        const auto length = [](int value, int unit, int parentLength) {
            return unit == kUnitPercent ? MulDiv(value, parentLength, 100) : value;
        };
        if (m_nWidth)
            size.cx = length(m_nWidth, m_nWidthUnit, std::abs(gdi::Width(parent)));
        if (m_nHeight)
            size.cy = length(m_nHeight, m_nHeightUnit, std::abs(gdi::Height(parent)));
        CalcLogSize(nullptr, 0, 0, &size);
        SetLogSize(size, 1, 1);
    }
}

void DTable::CorrectCaption(int align, UNDO_MODE mode, void** out)
{
    DUndoState scope(
        mode, out, DTableEdit::ActionName(IDS_ACTION_CHANGE_PROPERTIES).c_str(), DTableEdit::Caret(*this));
    if (DTableEdit::Records(scope) && align != m_nCaptionAlign)
        scope.Add(new richtext::DUndoCaptionAlign(this));
    m_nCaptionAlign = align;
    if (align != kNoCaption) {
        if (!m_pCaption) {
            if (DWord* caption = CreateCell(1)) {
                AssignCell(caption, 0, 1, scope.GetMode(), scope.GetHolder());
                caption->SetParaAlign(kCaptionCentred, 0, scope.GetMode(), scope.GetHolder());
            }
        }
        if (m_pCaption) {
            const int flags = align == kCaptionAbove ? 0 : richtext::kCellBottom;
            if (DTableEdit::Records(scope))
                scope.Add(new richtext::DUndoSpecialAttr(m_pCaption));
            m_pCaption->SetSpecialAttr(&flags, nullptr, nullptr, nullptr);
        }
    } else if (m_pCaption) {
        AssignCell(nullptr, 0, 1, scope.GetMode(), scope.GetHolder());
    }
    scope.Exit(GetWord(), 1);
}

int DTable::CorrectCells(const DTableFormat& format, UNDO_MODE mode, void** out)
{
    if (!IsValid(format))
        return 0;
    const int rows = m_nRows, columns = m_nColumns, header = m_nHeaderRows, footer = m_nFooterRows;
    const int newRows = format.nRows, newColumns = format.nColumns;
    const int count = newRows * newColumns;
    if (!m_pRowHeights)
        m_pRowHeights = AllocVector(newRows + 1);
    else if (newRows != rows)
        m_pRowHeights = ReAllocVector(m_pRowHeights, rows + 1, newRows + 1, -1);
    int ok = 1;
    if (count == 0) {
        for (int i = 0; m_pCells && i < rows * columns; ++i)
            DeleteCell(m_pCells[i]);
        m_pCells = FreeMatrix(m_pCells);
        m_pColumnWidths = FreeVector(m_pColumnWidths);
    } else {
        if (!m_pColumnWidths)
            m_pColumnWidths = AllocVector(newColumns);
        else if (newColumns != columns)
            m_pColumnWidths = ReAllocVector(m_pColumnWidths, columns, newColumns, -1);
        if (newRows != rows || newColumns != columns)
            DTableEdit::CorrectCellsMatrix(*this, newRows, newColumns);
        // The host's calls below see a table that matches its matrix.
        m_nRows = newRows;
        m_nColumns = newColumns;
        m_nHeaderRows = format.nHeaderRows;
        m_nFooterRows = format.nFooterRows;
        // Every bound is a position of the new matrix.
        const int headerEnd = format.nHeaderRows * newColumns;
        const int oldHeaderEnd = header * newColumns;
        const int footerStart = count - format.nFooterRows * newColumns;
        int oldFooterStart = count - footer * newColumns;
        int leftFooterFrom = oldFooterStart, leftFooterTo = footerStart;
        if (newRows != rows && rows != 0) {
            oldFooterStart = count; // every position of the new footer enters it
            leftFooterFrom = (rows - footer) * newColumns;
            leftFooterTo = rows * newColumns;
        }
        for (int i = 0; m_pCells && ok && i < count; ++i) {
            bool isNew = false;
            if ((i / newColumns >= rows || i % newColumns >= columns) && !m_pCells[i]) {
                m_pCells[i] = CreateCell(1);
                ok = m_pCells[i] != nullptr;
                isNew = true;
            }
            if ((i >= oldHeaderEnd || isNew) && i < headerEnd)
                SetHeadersAttr(m_pCells[i], mode, out);
            else if ((headerEnd <= i && i < oldHeaderEnd) || (leftFooterFrom <= i && i < leftFooterTo))
                SetCellsAttr(m_pCells[i], mode, out);
            else if (i >= footerStart && (isNew || i < oldFooterStart))
                SetFootersAttr(m_pCells[i], mode, out);
        }
        ok = ok && m_pCells != nullptr;
    }
    m_nRows = newRows;
    m_nColumns = newColumns;
    m_nHeaderRows = format.nHeaderRows;
    m_nFooterRows = format.nFooterRows;
    m_pCalcWidths = FreeVector(m_pCalcWidths);
    m_pCalcHeights = FreeVector(m_pCalcHeights);
    return ok;
}
