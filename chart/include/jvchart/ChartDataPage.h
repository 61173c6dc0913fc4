// DChartDataPage: the "Colors && Data" page of the chart properties dialog. It shows the working
// model's table in the grid control (a grid row is a series, a grid column a category), lays its
// cell editor over the current cell, and adds, inserts and deletes series and categories. Every
// change goes into the working model at once and ends with the dialog's Refresh.
#pragma once

#include <jvchart/Export.h>

#include <classlib/ControlHost.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class ChartData;
class DChartDataPage;
class DChartPropDlg;

// The in-place editor: an edit over the current cell that commits when it loses the focus.
class JVCHART_API DChartCellEdit : public CEdit {
public:
    explicit DChartCellEdit(DChartDataPage* pPage);

    DChartDataPage* m_pPage;
    // Set: a commit writes the text into the grid cell too. Escape clears it: the commit that
    // follows gives the cell's text back to the editor and stores nothing.
    int m_bWriteBack;

protected:
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

class JVCHART_API DChartDataPage : public CDialog {
public:
    explicit DChartDataPage(DChartPropDlg* pSheet);

    // The grid's calls by dispatch id, as the page uses them.
    class Grid {
    public:
        explicit Grid(HWND hwnd = nullptr)
            : m_hwnd(hwnd)
        {
        }
        // The grid's window object; null once the window is gone (it deletes itself with it).
        CWnd* Wnd() const { return m_hwnd ? CWnd::FromHandlePermanent(m_hwnd) : nullptr; }
        short GetShort(DISPID dispid) const;
        void SetShort(DISPID dispid, short value) const;
        LONG GetIndexed(DISPID dispid, short index) const;
        void SetIndexed(DISPID dispid, short index, LONG value) const;
        CString GetText() const;
        void SetText(LPCTSTR text) const;
        // Writes the text of a cell by making it current.
        void SetCellText(short row, short col, LPCTSTR text) const;

    private:
        HWND m_hwnd;
    };

    // The editor lost the focus: its text goes into the model at the cell it was placed on.
    void CommitEdit();

    const Grid& GetGrid() const { return m_grid; }
    DChartCellEdit& GetEditor() { return m_edit; }
    // The cell the editor was last placed on.
    CPoint GetEditCell() const { return CPoint(m_nEditCol, m_nEditRow); }

    const int m_nTwipsPerPixel = 15;
    int m_nColWidth = 780;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnFocusEditor(WPARAM wParam, LPARAM lParam);
    void OnNew();
    void OnAddRows();
    void OnAddColumns();
    void OnInsertRows();
    void OnInsertColumns();
    void OnDeleteRow();
    void OnDeleteColumn();
    void OnColors();

    // Grid events.
    void OnRowColChange();
    void OnMouseDown(short nButton, short nShift, long x, long y);
    void OnDblClick();

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    ChartData& Model() const;
    // Rewrites the whole grid from the model; the current cell stays where it was.
    void Refill();
    // Writes the series labels and values the first time the page is shown.
    void FillCells();
    // The scroll bars, the column width and, but for a high-low chart, the category row.
    void FillHeadingRow();
    // The series labels and the values; the current cell is left on the last one written.
    void WriteCells();
    // The last grid row (series) and column (category) the grid can hold of the model.
    int LastGridRow() const;
    int LastGridCol() const;
    // The high-low minimum with the grid following the model.
    void ApplyHiLoMinimum();
    void ShowHeadings();
    void PlaceEditor();
    void ShowEditor();
    bool CurrentIsCorner() const;
    CRect CellRectOnPage(short row, short col) const;
    // Asks how many to add or insert; 0 on Cancel.
    int AskCount(int nMode, int nCurrentCount);
    void SetGridSize();

    DChartPropDlg* m_pSheet;
    Grid m_grid;
    DChartCellEdit m_edit;
    CRect m_rcEdit;
    int m_nEditRow = 1;
    int m_nEditCol = 1;
    // The editor's cell shows whole in the grid, so the editor may be shown there.
    bool m_bEditorFits = false;
    // Set while the page writes the grid itself: the current cell's moves are its own.
    bool m_bFilling = false;
    // Set once the grid holds the model's series labels and values.
    bool m_bCellsFilled = false;
};
