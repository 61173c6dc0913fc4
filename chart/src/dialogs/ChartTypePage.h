// DChartTypePage: the Type tab of the chart properties dialog, 28 radios in one group that
// choose the chart type, its subtype and the 3D bar solid, and show or hide the dialog's
// trackbars to suit.
#pragma once

#include <jvchart/ChartTypes.h>

#include <classlib/Dialog.h>

class DChartPropDlg;

namespace jvchart {

// A line chart whose vertical shift is this or less is drawn flat.
inline constexpr int kFlatLineShift = 12;

class DChartTypePage : public CDialog {
public:
    explicit DChartTypePage(DChartPropDlg* pSheet);

    // Checks "2D Line" or "2D Area" for the working model's subtype and takes the focus: the
    // dialog's vertical trackbar flattened a 3D line chart.
    void ChooseFlatLine();

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape close the whole dialog.
    void OnOK() override;
    void OnCancel() override;
    void OnTypeClicked(UINT nID);
    void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

private:
    void FocusChecked();

    DChartPropDlg* m_pSheet;
    DCHARTTYPE m_type;
    int m_grtp;
    int m_b3dt;
};

} // namespace jvchart
