// DChartColorsDlg: the modal dialog in which the user recolours the series and the background of
// a chart, on copies: nothing reaches the model unless the caller applies the dialog after OK.
// High-low charts list only the colours their engine uses.
#pragma once

#include <jvchart/ChartData.h>
#include <jvchart/Export.h>

#include <classlib/CommonControls.h>
#include <classlib/Dialog.h>
#include <zqcolor/ColorItem.h>
#include <zqhelp/HelpButton.h>

#include <vector>

class JVCHART_API DChartColorsDlg : public CDialog {
public:
    // The dialog over the model the caller edits (read when the dialog opens).
    DChartColorsDlg(const ChartData& model, CWnd* pParent);
    ~DChartColorsDlg() override;

    // Runs the dialog on the library's own template.
    INT_PTR DoModal() override;

    // After IDOK: every series colour from the copies; the background from its copy, made
    // transparent (top byte 0xFF, index and library kept) or opaque as the check box says.
    void ApplyTo(ChartData& model) const;

    // How many series colours a model lists before "BACKGROUND".
    static int ListedColorCount(const ChartData& model);

    // The copies, read after IDOK.
    std::vector<DColorItem> m_Colors;
    DColorItem m_Background;
    int m_bTransparent = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChange();
    void OnDestroy();

    const ChartData& m_model;
    CImageList m_Swatches;
    UINT m_nLastState = 0;
    int m_nCurrent = 0;
    int m_nListed = 0;
    DHelpButton m_btnHelp;
    CListCtrl m_List;

    DECLARE_MESSAGE_MAP()

private:
    DColorItem& CurrentCopy();
};
