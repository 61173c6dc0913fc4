// DChartHiLoStylePage: the Style tab of the chart properties dialog for high-low charts: label
// sizes and grid styles of the three axes, and the Full Rotation and Show Depth views.
#pragma once

#include <classlib/Dialog.h>

class DChartPropDlg;

namespace jvchart {

class DChartHiLoStylePage : public CDialog {
public:
    explicit DChartHiLoStylePage(DChartPropDlg* pSheet);

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape close the whole dialog.
    void OnOK() override;
    void OnCancel() override;
    void OnStyleClicked(UINT nID);
    void OnFullRotation();
    void OnShowDepth();
    // Shown again: the checks follow the preview's engine, the radios the working model.
    void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

private:
    DChartPropDlg* m_pSheet;
};

} // namespace jvchart
