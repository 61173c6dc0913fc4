// DChartBarStylePage: the Style tab of the chart properties dialog for bar charts: the label
// sizes and grid styles of the category and value axes.
#pragma once

#include <classlib/Dialog.h>

class DChartPropDlg;

namespace jvchart {

class DChartBarStylePage : public CDialog {
public:
    explicit DChartBarStylePage(DChartPropDlg* pSheet);

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape close the whole dialog.
    void OnOK() override;
    void OnCancel() override;
    void OnStyleClicked(UINT nID);
    void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

private:
    DChartPropDlg* m_pSheet;
};

} // namespace jvchart
