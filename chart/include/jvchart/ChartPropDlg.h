// DChartPropDlg: the modal properties dialog of a chart. It edits a working copy of the chart's
// model beside a preview chart built from it: a tab control over the type page, the style page
// of the chosen type and the data page, trackbars for the 3D shifts and the bar width, and the
// Horizontal and Symmetric buttons. The caller takes the working model back after IDOK.
#pragma once

#include <jvchart/Chart.h>
#include <jvchart/ChartData.h>
#include <jvchart/Export.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

#include <array>
#include <memory>

class JVCHART_API DChartPropDlg : public CDialog {
    DECLARE_DYNAMIC(DChartPropDlg)

public:
    enum { IDD = 135 };
    // The tabs, and the start tab `EditProp` passes.
    enum Tab { TabType, TabStyle, TabData, TabCount };
    // The six pages in the order the dialog keeps them.
    enum Page { PageType, PageBarStyle, PageAxes, PageData, PagePie, PageHiLoStyle, PageCount };

    // A working model assigned from `pData` (the empty-table sample when it holds no values)
    // and a preview chart built from it.
    explicit DChartPropDlg(const ChartData* pData, CWnd* pParent = nullptr);
    ~DChartPropDlg() override;

    // Runs the dialog with the library's resources current.
    INT_PTR DoModal() override;

    // Pushes the working model into the preview, repaints it, and shows the Horizontal and
    // Symmetric buttons for 2D bar charts only. Every page calls it after each change.
    void Refresh();

    ChartData& GetWorkingModel() { return *m_pData; }
    DChart& GetPreview() { return *m_pPreview; }
    // A page object; null for a page this library does not have, and before the dialog opens.
    CDialog* GetPage(int nPage) const;
    // The page a tab shows: for Style, the style page of the working model's type.
    int PageOfTab(int nTab) const;

    // Shows or hides the three trackbars.
    void ShowSliders(BOOL bShow);
    // Moves the vertical shift's trackbar.
    void SetShiftYPosition(int nPos);

    int m_nStartTab;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSelchangingTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHorizontal();
    void OnSymmetric();
    void OnPreviewCheck();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CRect PageArea();
    CRect PreviewArea();
    void ShowTabPage(int nTab, int nCmdShow);
    void ShowBarButtons();

    std::array<std::unique_ptr<CDialog>, PageCount> m_pages;
    std::unique_ptr<ChartData> m_pData; // the working model
    std::unique_ptr<DChart> m_pPreview;

    DHelpButton m_btnHelp;
    CTabCtrl m_tab;
    CSliderCtrl m_sliderWidth;
    CSliderCtrl m_sliderShiftX;
    CSliderCtrl m_sliderShiftY;
    CButton m_btnPreview;
    CButton m_btnHorizontal;
    CButton m_btnSymmetric;
    CBitmap m_bmpHorizontal;
    CBitmap m_bmpSymmetric;
};
