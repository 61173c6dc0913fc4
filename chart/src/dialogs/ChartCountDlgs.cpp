// The count and new-table dialogs: spins from 1 to 100, and data validation that refuses any
// other count when OK is pressed.
#include <jvchart/ChartCountDlgs.h>

#include "ChartDataIds.h"
#include "ChartTableEdits.h"
#include "base/LibraryModule.h"

#include <jvchart/ChartDataPage.h>
#include <classlib/DataExchange.h>

#include <algorithm>

namespace {

struct CountTexts {
    UINT caption;
    UINT label;
    UINT action;
};
// Indexed by m_nMode, so the order must match the dialog's mode values: adding columns, adding
// rows, inserting columns, inserting rows.
constexpr CountTexts kCountTexts[] = {
    { IDS_COUNT_ADD_COLUMNS, IDS_COUNT_NUMBER_OF_COLUMNS, IDS_COUNT_TO_APPEND },
    { IDS_COUNT_ADD_ROWS, IDS_COUNT_NUMBER_OF_ROWS, IDS_COUNT_TO_APPEND },
    { IDS_COUNT_INSERT_COLUMNS, IDS_COUNT_NUMBER_OF_COLUMNS, IDS_COUNT_TO_INSERT },
    { IDS_COUNT_INSERT_ROWS, IDS_COUNT_NUMBER_OF_ROWS, IDS_COUNT_TO_INSERT },
};

} // namespace

// The mode is clamped before it indexes the text table, so 7 acts as 3 and -1 as 0. The label and
// action texts are loaded here because the first data exchange already writes them to the
// controls. The caption waits for OnInitDialog, since it needs the window.
DChartCountDlg::DChartCountDlg(int nMode, int nCurrentCount, CWnd* pParent)
    : CDialog(IDD_CHART_COUNT, pParent)
    , m_nCount(1)
    , m_nMode(std::clamp(nMode, 0, 3))
    , m_nCurrentCount(nCurrentCount)
{
    const CountTexts& texts = kCountTexts[m_nMode];
    m_strLabel = jvchart::g_module.String(texts.label);
    m_strAction = jvchart::g_module.String(texts.action);
}

void DChartCountDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COUNT_SPIN, m_spin);
    DDX_Text(pDX, IDC_COUNT_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_COUNT_ACTION, m_strAction);
    DDX_Text(pDX, IDC_COUNT_EDIT, m_nCount);
    // Must directly follow the exchange of the count: a failed check puts the focus back on the
    // control exchanged last.
    DDV_MinMaxInt(pDX, m_nCount, 1, jvchart::kMaxTableCount);
}

BOOL DChartCountDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(jvchart::g_module.String(kCountTexts[m_nMode].caption));
    m_spin.SetRange(1, jvchart::kMaxTableCount);
    // With OK disabled as well, a full table leaves cancelling as the way out, and the page's
    // AskCount then returns 0.
    if (m_nCurrentCount >= jvchart::kMaxTableCount) {
        // Nothing more fits.
        m_spin.EnableWindow(FALSE);
        if (CWnd* edit = GetDlgItem(IDC_COUNT_EDIT))
            edit->EnableWindow(FALSE);
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(FALSE);
    }
    return TRUE;
}

DChartNewTableDlg::DChartNewTableDlg(DChartDataPage* pPage, bool bHiLo)
    : CDialog(IDD_CHART_NEW_TABLE, pPage)
    , m_pPage(pPage)
    , m_nColumns(1)
    , m_nRows(1)
    , m_bHiLo(bHiLo)
{
}

void DChartNewTableDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_TABLE_COLUMNS, m_editColumns);
    DDX_Control(pDX, IDC_NEW_TABLE_ROWS_SPIN, m_spinRows);
    DDX_Control(pDX, IDC_NEW_TABLE_COLUMNS_SPIN, m_spinColumns);
    // The page presets both counts before DoModal, so the first exchange shows the size of the
    // present table. Each range check follows its own field, so a refused value returns the focus
    // to the right edit box.
    DDX_Text(pDX, IDC_NEW_TABLE_COLUMNS, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, 1, jvchart::kMaxTableCount);
    DDX_Text(pDX, IDC_NEW_TABLE_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, jvchart::kMaxTableCount);
}

BOOL DChartNewTableDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spinRows.SetRange(1, jvchart::kMaxTableCount);
    m_spinColumns.SetRange(1, jvchart::kMaxTableCount);
    // The disabled edit box still takes part in the data exchange, so the column count preset by
    // the page comes back unchanged on OK.
    if (m_bHiLo) {
        // A high-low chart's categories are its four readings.
        m_editColumns.EnableWindow(FALSE);
        m_spinColumns.EnableWindow(FALSE);
    }
    return TRUE;
}
