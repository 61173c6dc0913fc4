// The data page: the grid filled from the working model, the editor placed over the current
// cell and committed when it loses the focus, and the eight buttons. The grid takes the focus
// before its current cell moves, so the editor commits to the cell it was placed on before
// RowColChange places it anew; the commit still names that cell itself, since the page also
// moves the current cell through properties.
#include <jvchart/ChartDataPage.h>

#include "ChartDataIds.h"
#include "ChartDialogIds.h"
#include "ChartTableEdits.h"
#include "base/LibraryModule.h"

#include <jvchart/ChartColorsDlg.h>
#include <jvchart/ChartCountDlgs.h>
#include <jvchart/ChartPropDlg.h>
#include <pravane/grid/Grid.h>
#include <win32/Keyboard.h>

#include <cstdio>

namespace {

// Posted when the page is shown: the editor takes the focus once the dialog has placed its own.
constexpr UINT WM_FOCUS_EDITOR = WM_APP + 1;

// In grid column order: ShowHeadings reads entry col - 1 for columns 1 to 4.
constexpr UINT kHiLoHeadings[]
    = { IDS_HILO_HEADING_HIGH, IDS_HILO_HEADING_LOW, IDS_HILO_HEADING_CLOSE, IDS_HILO_HEADING_DEPTH };

CString FormatValue(double value)
{
    // Fixed notation writes out every digit: the largest double has 309 before the point, which
    // with a sign, the point, two decimals and the terminator needs 314 characters.
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", value);
    return CString(text);
}

// Narrow category columns when many series share the width.
int ColumnWidthFor(const ChartData& data)
{
    // The limit on series drops by one once there are five or more categories: 14 series with 4
    // categories keep the wide columns, while 14 with 5 get the narrow ones. The result is in
    // twips, 735 or 780, as the grid takes its widths.
    const bool narrow = (data.cols > 14 && data.rows < 5) || (data.cols > 13 && data.rows > 4);
    return 15 * (narrow ? 49 : 52);
}

// A row or column of the grid, and a count of them.
short GridIndex(int n)
{
    // Clamped before the cast, so a large table cannot wrap to a negative short. The highest index
    // is one below the highest count, because index 0 is the heading.
    return static_cast<short>(std::clamp(n, 0, outside::kGridMaxCount - 1));
}
short GridCount(int n)
{
    return static_cast<short>(std::clamp(n, 1, outside::kGridMaxCount));
}

} // namespace

BEGIN_MESSAGE_MAP(DChartCellEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

DChartCellEdit::DChartCellEdit(DChartDataPage* pPage)
    : m_pPage(pPage)
    , m_bWriteBack(1)
{
}

// Each loss of focus commits, whether it comes from Enter, Escape, a click elsewhere or the editor
// being hidden. The handlers below depend on this and do not call CommitEdit themselves.
void DChartCellEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    m_pPage->CommitEdit();
}

short DChartDataPage::Grid::GetShort(DISPID dispid) const
{
    SHORT value = 0;
    Wnd()->GetProperty(dispid, VT_I2, &value);
    return value;
}

void DChartDataPage::Grid::SetShort(DISPID dispid, short value) const
{
    Wnd()->SetProperty(dispid, VT_I2, value);
}

LONG DChartDataPage::Grid::GetIndexed(DISPID dispid, short index) const
{
    LONG value = 0;
    Wnd()->InvokeHelper(
        dispid, DISPATCH_PROPERTYGET, VT_I4, &value, reinterpret_cast<const BYTE*>(VTS_I2), index);
    return value;
}

void DChartDataPage::Grid::SetIndexed(DISPID dispid, short index, LONG value) const
{
    // The parameter string lists the types in the order of the arguments, first the index and then
    // the value. It must change together with them, since the variable arguments are read by it.
    Wnd()->InvokeHelper(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
        reinterpret_cast<const BYTE*>(VTS_I2 VTS_I4), index, value);
}

CString DChartDataPage::Grid::GetText() const
{
    CString text;
    Wnd()->GetProperty(outside::GridDispText, VT_BSTR, &text);
    return text;
}

void DChartDataPage::Grid::SetText(LPCTSTR text) const
{
    Wnd()->SetProperty(outside::GridDispText, VT_BSTR, text);
}

// The grid writes text to its current cell, so this moves the current cell and leaves it there.
// The caller has to restore the position and keep m_bFilling set meanwhile, or the move would
// place the editor anew.
void DChartDataPage::Grid::SetCellText(short row, short col, LPCTSTR text) const
{
    SetShort(outside::GridDispRow, row);
    SetShort(outside::GridDispCol, col);
    SetText(text);
}

BEGIN_MESSAGE_MAP(DChartDataPage, CDialog)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_FOCUS_EDITOR, OnFocusEditor)
    ON_BN_CLICKED(IDC_DATA_NEW, OnNew)
    ON_BN_CLICKED(IDC_DATA_ADD_ROWS, OnAddRows)
    ON_BN_CLICKED(IDC_DATA_ADD_COLUMNS, OnAddColumns)
    ON_BN_CLICKED(IDC_DATA_INSERT_ROWS, OnInsertRows)
    ON_BN_CLICKED(IDC_DATA_INSERT_COLUMNS, OnInsertColumns)
    ON_BN_CLICKED(IDC_DATA_DELETE_ROW, OnDeleteRow)
    ON_BN_CLICKED(IDC_DATA_DELETE_COLUMN, OnDeleteColumn)
    ON_BN_CLICKED(IDC_DATA_COLORS, OnColors)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(DChartDataPage, CDialog)
    ON_EVENT(DChartDataPage, IDC_DATA_GRID, outside::GridEventRowColChange, OnRowColChange, VTS_NONE)
    ON_EVENT(
        DChartDataPage, IDC_DATA_GRID, outside::GridEventMouseDown, OnMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
    ON_EVENT(DChartDataPage, IDC_DATA_GRID, outside::GridEventDblClick, OnDblClick, VTS_NONE)
END_EVENTSINK_MAP()

DChartDataPage::DChartDataPage(DChartPropDlg* pSheet)
    : m_pSheet(pSheet)
    , m_edit(this)
{
}

ChartData& DChartDataPage::Model() const
{
    return m_pSheet->GetWorkingModel();
}

BOOL DChartDataPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = Grid(::GetDlgItem(m_hWnd, IDC_DATA_GRID));
    if (!m_grid.Wnd())
        return TRUE; // without its grid the page offers nothing to edit
    // Runs before the grid is sized, so that the grid is built for the enlarged table. The preview
    // is refreshed only at the end, and only if the model changed.
    const bool grew = jvchart::ApplyHiLoMinimum(Model());
    m_nColWidth = ColumnWidthFor(Model());
    SetGridSize();
    m_grid.SetIndexed(outside::GridDispColWidth, 0, m_nColWidth);
    // The cells are written when the page is first shown (FillCells): with a large table they
    // cost as much as the rest of the dialog, which may close without showing them.
    m_bFilling = true;
    FillHeadingRow();
    m_bFilling = false;
    m_grid.Wnd()->SetProperty(outside::GridDispFlag, VT_BOOL, TRUE);
    m_bFilling = true;
    m_grid.SetShort(outside::GridDispRow, 1);
    m_grid.SetShort(outside::GridDispCol, 1);
    m_bFilling = false;
    // Set by hand because PlaceEditor does nothing while m_bFilling is set, so the move to cell
    // (1, 1) above has not recorded it.
    m_nEditRow = 1;
    m_nEditCol = 1;

    // The editor is placed and given the focus once the page is shown: a hidden editor with
    // the focus would commit its cell's rounded text when the focus moves on.
    m_rcEdit = CellRectOnPage(1, 1);
    m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, m_rcEdit, this, IDC_DATA_CELL_EDIT);
    m_edit.SetFont(GetFont());
    if (grew)
        m_pSheet->Refresh();
    return FALSE; // the editor takes the focus when the page is shown
}

// The grid is turned against the model: each series (data.cols) is a grid row and each category
// (data.rows) a grid column, with one more of each for the headings. Three series with four
// categories give 4 rows and 5 columns. Call this before Refill whenever the table changes size,
// so that the cells to be written exist.
void DChartDataPage::SetGridSize()
{
    const ChartData& data = Model();
    m_grid.SetShort(outside::GridDispRows, GridCount(data.cols + 1));
    m_grid.SetShort(outside::GridDispCols, GridCount(data.rows + 1));
}

void DChartDataPage::Refill()
{
    // Filling moves the current cell through the whole table, so the position is saved first and
    // then limited to the new size: from row 6, after a deletion that leaves four series, it
    // becomes row 4.
    const short currentRow = m_grid.GetShort(outside::GridDispRow);
    const short currentCol = m_grid.GetShort(outside::GridDispCol);
    m_bFilling = true;
    FillHeadingRow();
    WriteCells();
    m_grid.SetShort(outside::GridDispRow, std::min<short>(currentRow, GridIndex(LastGridRow())));
    m_grid.SetShort(outside::GridDispCol, std::min<short>(currentCol, GridIndex(LastGridCol())));
    m_bFilling = false;
    // Has to come after m_bFilling is cleared, as PlaceEditor returns at once while it is set.
    PlaceEditor();
}

void DChartDataPage::FillCells()
{
    // WriteCells sets this flag, so an earlier Refill also counts as the first fill and the cells
    // are not written twice.
    if (m_bCellsFilled)
        return;
    const short currentRow = m_grid.GetShort(outside::GridDispRow);
    const short currentCol = m_grid.GetShort(outside::GridDispCol);
    m_bFilling = true;
    WriteCells();
    m_grid.SetShort(outside::GridDispRow, currentRow);
    m_grid.SetShort(outside::GridDispCol, currentCol);
    m_bFilling = false;
}

int DChartDataPage::LastGridRow() const
{
    // Row 0 is the heading, so the last series sits at row data.cols, or at the grid's highest
    // index if the table is larger than the grid can hold.
    return std::min(Model().cols, outside::kGridMaxCount - 1);
}

int DChartDataPage::LastGridCol() const
{
    return std::min(Model().rows, outside::kGridMaxCount - 1);
}

void DChartDataPage::FillHeadingRow()
{
    const ChartData& data = Model();
    m_grid.Wnd()->SetProperty(outside::GridDispScrollBars, VT_I4, data.rows <= 4 ? 2L : 3L);
    m_nColWidth = ColumnWidthFor(data);
    // The headings of a high-low table are fixed texts, which ShowHeadings writes.
    if (data.type == CT_HILO)
        return;
    m_grid.SetShort(outside::GridDispRow, 0);
    for (int col = 1; col <= LastGridCol(); ++col) {
        m_grid.SetShort(outside::GridDispCol, GridIndex(col));
        // There may be fewer labels than categories; a column without one gets an empty heading.
        m_grid.SetText(
            data.m_RowLabels.size() > static_cast<size_t>(col - 1) ? data.m_RowLabels[col - 1] : "");
        m_grid.SetIndexed(outside::GridDispColWidth, GridIndex(col), m_nColWidth);
    }
}

void DChartDataPage::WriteCells()
{
    const ChartData& data = Model();
    const int lastRow = LastGridRow();
    const int lastCol = LastGridCol();
    m_grid.SetShort(outside::GridDispCol, 0);
    for (int row = 1; row <= lastRow; ++row) {
        m_grid.SetShort(outside::GridDispRow, GridIndex(row));
        m_grid.SetText(
            data.m_ColLabels.size() > static_cast<size_t>(row - 1) ? data.m_ColLabels[row - 1] : "");
    }
    // Row by row: the current row is set once per series.
    for (int row = 1; row <= lastRow; ++row) {
        m_grid.SetShort(outside::GridDispRow, GridIndex(row));
        for (int col = 1; col <= lastCol; ++col) {
            m_grid.SetShort(outside::GridDispCol, GridIndex(col));
            // The model takes the category first and the series second, both from zero: grid row
            // 3, column 2 shows GetData(1, 2).
            m_grid.SetText(FormatValue(data.GetData(col - 1, row - 1)));
        }
    }
    m_bCellsFilled = true;
}

// Does nothing if the table already meets the high-low minimum. If it had to grow, the grid is
// resized before it is refilled, and the preview follows last.
void DChartDataPage::ApplyHiLoMinimum()
{
    if (!jvchart::ApplyHiLoMinimum(Model()))
        return;
    SetGridSize();
    Refill();
    m_pSheet->Refresh();
}

void DChartDataPage::ShowHeadings()
{
    const ChartData& data = Model();
    const short currentRow = m_grid.GetShort(outside::GridDispRow);
    const short currentCol = m_grid.GetShort(outside::GridDispCol);
    m_bFilling = true;
    const bool hilo = data.type == CT_HILO;
    m_grid.Wnd()->SetProperty(outside::GridDispScrollBars, VT_I4, hilo ? 2L : 3L);
    m_grid.SetShort(outside::GridDispRow, 0);
    const int lastCol = std::min(data.rows, outside::kGridMaxCount - 1);
    // A high-low table stops at column 4, since kHiLoHeadings has four entries and a further
    // column would read past its end.
    for (int col = 1; col <= (hilo ? std::min(lastCol, 4) : lastCol); ++col) {
        m_grid.SetShort(outside::GridDispCol, GridIndex(col));
        if (hilo) {
            m_grid.SetText(jvchart::g_module.String(kHiLoHeadings[col - 1]));
        } else {
            m_grid.SetText(
                data.m_RowLabels.size() > static_cast<size_t>(col - 1) ? data.m_RowLabels[col - 1] : "");
            m_grid.SetIndexed(outside::GridDispColWidth, GridIndex(col), m_nColWidth);
        }
    }
    m_grid.SetShort(outside::GridDispHighLow, hilo ? 1 : 0);
    m_grid.SetShort(outside::GridDispRow, currentRow);
    m_grid.SetShort(outside::GridDispCol, currentCol);
    m_bFilling = false;
}

// Runs on hiding as well as on showing. The high-low minimum and the headings are brought up to
// date both times, because the chart type may have changed on another page; the buttons and the
// editor are handled only on showing.
void DChartDataPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!m_grid.Wnd())
        return;
    if (bShow)
        FillCells();
    ApplyHiLoMinimum();
    ShowHeadings();
    if (!bShow)
        return;
    const bool hilo = Model().type == CT_HILO;
    for (const int id : { IDC_DATA_ADD_COLUMNS, IDC_DATA_INSERT_COLUMNS, IDC_DATA_DELETE_COLUMN })
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(!hilo);
    if (CWnd* colors = GetDlgItem(IDC_DATA_COLORS))
        colors->ShowWindow(m_pSheet->GetPreview().m_Type == CT_PIE ? SW_HIDE : SW_SHOW);
    // Brings the current cell back to the start of the selection. PlaceEditor is then called
    // directly, so the editor is placed even if neither assignment raises RowColChange.
    m_grid.SetShort(outside::GridDispCol, m_grid.GetShort(outside::GridDispSelStartCol));
    m_grid.SetShort(outside::GridDispRow, m_grid.GetShort(outside::GridDispSelStartRow));
    PlaceEditor();
    PostMessage(WM_FOCUS_EDITOR);
}

LRESULT DChartDataPage::OnFocusEditor(WPARAM, LPARAM)
{
    // The message was posted, so the page may have been hidden again before it arrives.
    if (IsWindowVisible() && m_edit.m_hWnd && !CurrentIsCorner())
        ShowEditor();
    return 0;
}

bool DChartDataPage::CurrentIsCorner() const
{
    return m_grid.GetShort(outside::GridDispRow) == 0 && m_grid.GetShort(outside::GridDispCol) == 0;
}

CRect DChartDataPage::CellRectOnPage(short row, short col) const
{
    // The grid reports positions and sizes in twips relative to itself. At 15 twips per pixel a
    // width of 780 becomes 52 pixels, and the rectangle is then moved into the page's coordinates,
    // where the editor is a child window.
    const LONG left = m_grid.GetIndexed(outside::GridDispColPos, col) / m_nTwipsPerPixel;
    const LONG top = m_grid.GetIndexed(outside::GridDispRowPos, row) / m_nTwipsPerPixel;
    CRect rc(left, top, left + m_grid.GetIndexed(outside::GridDispColWidth, col) / m_nTwipsPerPixel,
        top + m_grid.GetIndexed(outside::GridDispRowHeight, row) / m_nTwipsPerPixel);
    m_grid.Wnd()->MapWindowPoints(const_cast<DChartDataPage*>(this), &rc);
    return rc;
}

void DChartDataPage::PlaceEditor()
{
    if (m_bFilling || !m_grid.Wnd() || CurrentIsCorner())
        return;
    // The editor leaves its old cell first: hiding it takes its focus, and the commit that
    // follows still names the old cell.
    if (m_edit.m_hWnd && m_edit.IsWindowVisible())
        m_edit.ShowWindow(SW_HIDE);
    const short row = m_grid.GetShort(outside::GridDispRow);
    const short col = m_grid.GetShort(outside::GridDispCol);
    m_rcEdit = CellRectOnPage(row, col);
    m_nEditRow = row;
    m_nEditCol = col;
    // A cell scrolled out of the grid's view, or under its fixed row or column, gets no editor.
    CRect view;
    m_grid.Wnd()->GetClientRect(&view);
    // The heading column and row cover the left and top of the grid, so they are cut from the
    // usable view unless the cell itself lies in them: column 0 starts the view at 0, the others
    // start it at the width of column 0.
    view.left = col == 0 ? 0 : m_grid.GetIndexed(outside::GridDispColWidth, 0) / m_nTwipsPerPixel;
    view.top = row == 0 ? 0 : m_grid.GetIndexed(outside::GridDispRowHeight, 0) / m_nTwipsPerPixel;
    m_grid.Wnd()->MapWindowPoints(this, &view);
    CRect visible;
    // The overlap equals the cell only when the whole cell is in view; a partly cut cell gives a
    // smaller rectangle, and ShowEditor then declines to open.
    m_bEditorFits = visible.IntersectRect(view, m_rcEdit) && visible == m_rcEdit;
    if (!m_edit.m_hWnd)
        return;
    // Moved and filled even if the cell does not fit, so the editor's text matches the recorded
    // cell whenever a commit comes.
    m_edit.MoveWindow(m_rcEdit);
    m_edit.SetWindowText(m_grid.GetText());
}

void DChartDataPage::ShowEditor()
{
    if (!m_bEditorFits)
        return;
    m_edit.ShowWindow(SW_SHOW);
    m_edit.SetFocus();
}

// Stores the editor's text in the model and the grid, then refreshes the preview. The outcome
// depends on the cell and the flag: after Escape the old text returns, in row 0 or column 0 the
// text becomes a label, and elsewhere it is read as a number. It runs inside the focus change, so
// it must leave the grid's current cell where it found it.
void DChartDataPage::CommitEdit()
{
    if (!m_grid.Wnd() || !m_edit.m_hWnd)
        return;
    // The cell the editor was placed on, not whatever is current now.
    const short row = static_cast<short>(m_nEditRow), col = static_cast<short>(m_nEditCol);
    if (row == 0 && col == 0)
        return;
    ChartData& data = Model();
    // p is the series and q the category, both from zero, and -1 means a heading: row 3, column 2
    // gives p = 2 and q = 1.
    const int p = row - 1, q = col - 1;
    CString text;
    m_edit.GetWindowText(text);

    const short currentRow = m_grid.GetShort(outside::GridDispRow);
    const short currentCol = m_grid.GetShort(outside::GridDispCol);
    const auto writeCell = [&](LPCTSTR cellText) {
        // The flag keeps these moves from reaching PlaceEditor, which would put the editor over
        // another cell in the middle of the commit.
        m_bFilling = true;
        m_grid.SetCellText(row, col, cellText);
        m_grid.SetShort(outside::GridDispRow, currentRow);
        m_grid.SetShort(outside::GridDispCol, currentCol);
        m_bFilling = false;
    };
    const auto cellText = [&] {
        m_bFilling = true;
        m_grid.SetShort(outside::GridDispRow, row);
        m_grid.SetShort(outside::GridDispCol, col);
        const CString old = m_grid.GetText();
        m_grid.SetShort(outside::GridDispRow, currentRow);
        m_grid.SetShort(outside::GridDispCol, currentCol);
        m_bFilling = false;
        return old;
    };

    if (!m_edit.m_bWriteBack) {
        // Escape: the edit is dropped.
        m_edit.m_bWriteBack = 1;
        m_edit.SetWindowText(cellText());
    } else if (p == -1 || q == -1) {
        const CString label
            = jvchart::CutLabel(std::string_view(text, static_cast<size_t>(text.GetLength())));
        // Row 0 holds the category labels, counted by q, and column 0 the series labels, counted
        // by p.
        std::vector<CString>& labels = p == -1 ? data.m_RowLabels : data.m_ColLabels;
        const int index = p == -1 ? q : p;
        if (index >= 0 && static_cast<size_t>(index) < labels.size())
            labels[static_cast<size_t>(index)] = label;
        writeCell(label);
        if (label != text)
            m_edit.SetWindowText(label);
    } else if (const std::optional<double> value
        = jvchart::ReadCellValue(std::string_view(text, static_cast<size_t>(text.GetLength())))) {
        // The model gets the value as read, while the grid keeps the typed text: 1.234 stays
        // visible until the next refill shows it as 1.23.
        data.SetData(q, p, *value);
        writeCell(text);
    } else {
        // Text that is not a number changes neither the model nor the grid; the editor goes back
        // to the stored value, so 2.5 reads 2.50.
        m_edit.SetWindowText(FormatValue(data.GetData(q, p)));
    }
    if (currentRow == row && currentCol == col)
        m_edit.ShowWindow(SW_HIDE);
    m_pSheet->Refresh();
}

BOOL DChartDataPage::PreTranslateMessage(MSG* pMsg)
{
    // The page keeps Enter and Escape for its editor and grid: they never close the dialog.
    const bool ours = pMsg->hwnd == m_edit.m_hWnd || (m_grid.Wnd() && pMsg->hwnd == m_grid.Wnd()->m_hWnd);
    // Caught before the dialog's own key handling, which would otherwise take Enter and Escape as
    // its default commands. Returning TRUE ends the processing of the key.
    if (pMsg->message == WM_KEYDOWN && ours && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_RETURN)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void DChartDataPage::OnOK()
{
    // Enter never closes the dialog from this page: it finishes or opens the cell's edit.
    if (!m_grid.Wnd())
        return;
    CWnd* focus = GetFocus();
    if (focus == &m_edit) {
        m_grid.Wnd()->SetFocus(); // commits
        m_edit.ShowWindow(SW_HIDE);
    } else if (focus == m_grid.Wnd()) {
        // With the focus on the grid, Enter works as a switch: it hides an open editor or opens
        // one on the current cell. The corner cell has no editor.
        if (m_edit.IsWindowVisible())
            m_edit.ShowWindow(SW_HIDE);
        else if (!CurrentIsCorner())
            ShowEditor();
    }
}

void DChartDataPage::OnCancel()
{
    // Escape drops the cell's edit and never closes the dialog from this page.
    if (m_grid.Wnd() && GetFocus() == &m_edit) {
        // Must be cleared before the focus moves: SetFocus runs OnKillFocus, and with it
        // CommitEdit, before it returns.
        m_edit.m_bWriteBack = 0;
        m_grid.Wnd()->SetFocus(); // commits, storing nothing
        m_edit.ShowWindow(SW_HIDE);
    }
}

void DChartDataPage::OnRowColChange()
{
    PlaceEditor();
}

void DChartDataPage::OnMouseDown(short, short, long x, long y)
{
    if (CurrentIsCorner())
        return;
    // The event gives the point relative to the grid, while m_rcEdit is in page coordinates, so
    // the point is converted before the test. A click on the cell that the editor was placed on
    // opens it.
    CPoint pt(static_cast<int>(x), static_cast<int>(y));
    ::MapWindowPoints(m_grid.Wnd()->m_hWnd, m_hWnd, &pt, 1);
    if (m_rcEdit.PtInRect(pt))
        ShowEditor();
}

void DChartDataPage::OnDblClick()
{
    if (!CurrentIsCorner())
        ShowEditor();
}

int DChartDataPage::AskCount(int nMode, int nCurrentCount)
{
    DChartCountDlg dialog(nMode, nCurrentCount, this);
    // Zero stands for cancelled. It cannot be mistaken for an answer, since the dialog accepts
    // counts from 1 upwards.
    return dialog.DoModal() == IDOK ? dialog.m_nCount : 0;
}

void DChartDataPage::OnNew()
{
    if (!m_grid.Wnd())
        return;
    ChartData& data = Model();
    DChartNewTableDlg dialog(this, data.type == CT_HILO);
    // The dialog counts as the grid does, so its rows are the model's series and its columns the
    // model's categories. A cancelled dialog leaves the table alone, though the preview is still
    // refreshed.
    dialog.m_nRows = data.cols;
    dialog.m_nColumns = data.rows;
    if (dialog.DoModal() == IDOK) {
        jvchart::MakeNewTable(
            data, dialog.m_nRows, dialog.m_nColumns, jvchart::g_module.String(IDS_CHART_DEFAULT_LIBRARY));
        SetGridSize();
        Refill();
    }
    m_pSheet->Refresh();
}

void DChartDataPage::OnAddColumns()
{
    if (!m_grid.Wnd() || Model().type == CT_HILO)
        return;
    if (const int n = AskCount(DChartCountDlg::AddColumns, Model().rows); n > 0) {
        jvchart::AddCategories(Model(), n);
        SetGridSize();
        Refill();
        m_pSheet->Refresh();
    }
}

void DChartDataPage::OnAddRows()
{
    if (!m_grid.Wnd())
        return;
    if (const int n = AskCount(DChartCountDlg::AddRows, Model().cols); n > 0) {
        jvchart::AddSeries(Model(), n);
        SetGridSize();
        Refill();
        m_pSheet->Refresh();
    }
}

void DChartDataPage::OnInsertColumns()
{
    if (!m_grid.Wnd() || Model().type == CT_HILO)
        return;
    // Column 0 holds the series labels and names no category to insert at. Otherwise the grid
    // column is one more than the category index, so column 3 passes index 2.
    const short col = m_grid.GetShort(outside::GridDispCol);
    if (col == 0)
        return;
    if (const int n = AskCount(DChartCountDlg::InsertColumns, Model().rows); n > 0) {
        jvchart::InsertCategories(Model(), col - 1, n);
        SetGridSize();
        Refill();
        m_pSheet->Refresh();
    }
}

void DChartDataPage::OnInsertRows()
{
    if (!m_grid.Wnd())
        return;
    const short row = m_grid.GetShort(outside::GridDispRow);
    if (row == 0)
        return;
    if (const int n = AskCount(DChartCountDlg::InsertRows, Model().cols); n > 0) {
        jvchart::InsertSeries(Model(), row - 1, n);
        SetGridSize();
        Refill();
        m_pSheet->Refresh();
    }
}

void DChartDataPage::OnDeleteColumn()
{
    if (!m_grid.Wnd() || Model().type == CT_HILO)
        return;
    const short first = m_grid.GetShort(outside::GridDispSelStartCol);
    if (first == 0)
        return;
    // The selection's first and last columns are passed as zero-based category indices: columns 2
    // to 4 become 1 and 3. The selection is read before the grid is resized.
    jvchart::DeleteCategories(Model(), first - 1, m_grid.GetShort(outside::GridDispSelEndCol) - 1);
    SetGridSize();
    Refill();
    m_pSheet->Refresh();
}

void DChartDataPage::OnDeleteRow()
{
    if (!m_grid.Wnd())
        return;
    // Takes the series from the selected rows as OnDeleteColumn does the categories, but high-low
    // charts are allowed here, since only their categories are fixed.
    const short first = m_grid.GetShort(outside::GridDispSelStartRow);
    if (first == 0)
        return;
    jvchart::DeleteSeries(Model(), first - 1, m_grid.GetShort(outside::GridDispSelEndRow) - 1);
    SetGridSize();
    Refill();
    m_pSheet->Refresh();
}

void DChartDataPage::OnColors()
{
    DChartColorsDlg dialog(Model(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog edits its own copies, so cancelling leaves the model as it was. The grid shows no
    // colours and needs no refill, only the preview a refresh.
    dialog.ApplyTo(Model());
    m_pSheet->Refresh();
}
