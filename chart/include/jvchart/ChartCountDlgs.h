// The data page's two small modal dialogs: how many series or categories to add or insert, and
// the size of a new table.
#pragma once

#include <jvchart/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class DChartDataPage;

class JVCHART_API DChartCountDlg : public CDialog {
public:
    // What the count is for; it picks the caption and the labels.
    enum Mode { AddColumns = 0, AddRows = 1, InsertColumns = 2, InsertRows = 3 };

    DChartCountDlg(int nMode, int nCurrentCount, CWnd* pParent);

    CSpinButtonCtrl m_spin;
    int m_nCount; // 1..100
    CString m_strLabel;
    CString m_strAction;
    int m_nMode;
    int m_nCurrentCount;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class JVCHART_API DChartNewTableDlg : public CDialog {
public:
    DChartNewTableDlg(DChartDataPage* pPage, bool bHiLo);

    DChartDataPage* m_pPage;
    CEdit m_editColumns;
    CSpinButtonCtrl m_spinRows;
    CSpinButtonCtrl m_spinColumns;
    int m_nColumns; // categories, 1..100
    int m_nRows; // series, 1..100

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    bool m_bHiLo;
};
