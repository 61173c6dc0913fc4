// The high-low style page: six columns of radios over the working model's label sizes and grid
// styles, and two checks over its high-low record; each click pushed into the preview at once.
#include "ChartHiLoStylePage.h"

#include "ChartDialogIds.h"
#include "StyleColumns.h"

#include <jvchart/ChartPropDlg.h>

#include <windows.h>

namespace jvchart {

namespace {

// Each row ties the first radio id of a column to the ChartData field it sets, and both the
// drawing of the checks and the click handler go through this one table. A new column needs its
// row here and its ids inside a message map range.
constexpr StyleColumn kHiLoColumns[] = {
    { IDC_HILO_LABEL_X_FIRST, &ChartData::serf },
    { IDC_HILO_LABEL_Y_FIRST, &ChartData::vy1f },
    { IDC_HILO_LABEL_Z_FIRST, &ChartData::vy2f },
    { IDC_HILO_GRID_X_FIRST, &ChartData::tgrx },
    { IDC_HILO_GRID_Y_FIRST, &ChartData::tgrk },
    { IDC_HILO_GRID_Z_FIRST, &ChartData::tgy2 },
};

} // namespace

// The two ranges together take the clicks of the six columns. An id inside a range that belongs to
// no column still reaches OnStyleClicked, which drops it.
BEGIN_MESSAGE_MAP(DChartHiLoStylePage, CDialog)
    ON_CONTROL_RANGE(
        BN_CLICKED, IDC_HILO_LABEL_Z_FIRST, IDC_HILO_GRID_Z_FIRST + kStyleRadios - 1, OnStyleClicked)
    ON_CONTROL_RANGE(
        BN_CLICKED, IDC_HILO_LABEL_X_FIRST, IDC_HILO_GRID_Y_FIRST + kStyleRadios - 1, OnStyleClicked)
    ON_BN_CLICKED(IDC_HILO_FULL_ROTATION, OnFullRotation)
    ON_BN_CLICKED(IDC_HILO_SHOW_DEPTH, OnShowDepth)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DChartHiLoStylePage::DChartHiLoStylePage(DChartPropDlg* pSheet)
    : m_pSheet(pSheet)
{
}

// Only the radios are set here. The two checks wait for OnShowWindow, which reads them from the
// preview's engine.
BOOL DChartHiLoStylePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckStyleColumns(*this, kHiLoColumns, m_pSheet->GetWorkingModel());
    return TRUE;
}

void DChartHiLoStylePage::OnStyleClicked(UINT nID)
{
    const StyleColumn* column = StyleColumnOf(kHiLoColumns, nID);
    if (!column)
        return;
    // The stored value is the radio's offset in its column: the third radio, firstId + 2, stores
    // 2. The radio ids of a column must therefore stay consecutive.
    m_pSheet->GetWorkingModel().*column->setting = static_cast<int>(nID) - column->firstId;
    // Refresh copies the whole working model into the preview, so the model has to be written
    // first.
    m_pSheet->Refresh();
}

void DChartHiLoStylePage::OnFullRotation()
{
    m_pSheet->GetWorkingModel().m_HiLoSettings.bFullRotation
        = ::IsDlgButtonChecked(m_hWnd, IDC_HILO_FULL_ROTATION) == BST_CHECKED ? 1 : 0;
    m_pSheet->Refresh();
}

void DChartHiLoStylePage::OnShowDepth()
{
    m_pSheet->GetWorkingModel().m_HiLoSettings.bShowDepth
        = ::IsDlgButtonChecked(m_hWnd, IDC_HILO_SHOW_DEPTH) == BST_CHECKED ? 1 : 0;
    m_pSheet->Refresh();
}

void DChartHiLoStylePage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // The engine is null while the preview is not a high-low chart; the two checks then keep their
    // last state.
    if (const HiLoChart* engine = m_pSheet->GetPreview().m_pHiLo.get()) {
        CheckDlgButton(
            IDC_HILO_FULL_ROTATION, engine->m_pRecord->bFullRotation ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_HILO_SHOW_DEPTH, engine->m_pRecord->bShowDepth ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckStyleColumns(*this, kHiLoColumns, m_pSheet->GetWorkingModel());
    SetFocus();
}

void DChartHiLoStylePage::OnOK()
{
    // Posted to the sheet rather than ended here: the page is a child window, and the sheet's own
    // OnOK must run to collect the axes page before it closes.
    m_pSheet->PostMessage(WM_COMMAND, IDOK, 0);
}

void DChartHiLoStylePage::OnCancel()
{
    m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace jvchart
