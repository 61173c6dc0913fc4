// The bar style page: four columns of radios over the working model's label sizes and grid
// styles, each click pushed into the preview at once.
#include "ChartBarStylePage.h"

#include "ChartDialogIds.h"
#include "StyleColumns.h"

#include <jvchart/ChartPropDlg.h>

namespace jvchart {

namespace {

// The click handler's message-map range runs from the first id of the first entry to the last
// radio of the last one, so a column whose ids fall outside that span would show its setting but
// never receive a click.
constexpr StyleColumn kBarColumns[] = {
    { IDC_BAR_LABEL_X_FIRST, &ChartData::serf },
    { IDC_BAR_LABEL_Y_FIRST, &ChartData::vy1f },
    { IDC_BAR_GRID_X_FIRST, &ChartData::tgrx },
    { IDC_BAR_GRID_Y_FIRST, &ChartData::tgrk },
};

} // namespace

BEGIN_MESSAGE_MAP(DChartBarStylePage, CDialog)
    ON_CONTROL_RANGE(
        BN_CLICKED, IDC_BAR_LABEL_X_FIRST, IDC_BAR_GRID_Y_FIRST + kStyleRadios - 1, OnStyleClicked)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DChartBarStylePage::DChartBarStylePage(DChartPropDlg* pSheet)
    : m_pSheet(pSheet)
{
}

BOOL DChartBarStylePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckStyleColumns(*this, kBarColumns, m_pSheet->GetWorkingModel());
    return TRUE;
}

void DChartBarStylePage::OnStyleClicked(UINT nID)
{
    const StyleColumn* column = StyleColumnOf(kBarColumns, nID);
    if (!column)
        return;
    // A radio's value is its distance from the first id of its column, so the third radio stores
    // 2. The ids within a column must therefore stay consecutive and in value order.
    m_pSheet->GetWorkingModel().*column->setting = static_cast<int>(nID) - column->firstId;
    m_pSheet->Refresh();
}

void DChartBarStylePage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        SetFocus();
}

void DChartBarStylePage::OnOK()
{
    // Posted rather than sent, so this handler returns before the sheet acts on the command and
    // closes.
    m_pSheet->PostMessage(WM_COMMAND, IDOK, 0);
}

void DChartBarStylePage::OnCancel()
{
    m_pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace jvchart
