// DChartSeriesDlg: the modal dialog in which the user sets, per line series, the curve style,
// the sign, the axis it is fitted to, the 2D line width and the Fat and Tall signs. It works on
// copies of the series records; nothing reaches the model unless the caller applies it after OK.
#pragma once

#include <jvchart/ChartData.h>
#include <jvchart/Export.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

#include <vector>

class JVCHART_API DChartSeriesDlg : public CDialog {
public:
    DChartSeriesDlg(const ChartData& model, CWnd* pParent);
    ~DChartSeriesDlg() override;

    // Runs the dialog on the library's own template.
    INT_PTR DoModal() override;

    // After IDOK: the six options of every series from the copies into the model's records.
    void ApplyTo(ChartData& model) const;

    // One copy per series of the model, read after IDOK.
    std::vector<DATASERIES> m_Copies;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOption(UINT nID);
    void OnFat();
    void OnTall();
    void OnDestroy();

    const ChartData& m_model;
    CImageList m_Swatches;
    int m_nCurrent = 0;
    CButton m_chkTall;
    CButton m_chkFat;
    DHelpButton m_btnHelp;
    CListCtrl m_List;

    DECLARE_MESSAGE_MAP()

private:
    // The controls show the current series' copy.
    void ShowCurrent();
};
