// DTextPropDlg: the modal dialog in which the user edits a styled text line: Text, Font, Colors
// and Effect pages on a tab control, a preview of the line's first characters, OK, Cancel and
// Help. The pages edit a working copy, which OK hands to the host's line; Cancel leaves the
// host's line as it was.
#pragma once

#include <zqtext32/Export.h>
#include <zqtext32/TLine.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/GdiObject.h>
#include <zqhelp/HelpButton.h>

#include <array>
#include <memory>

class ZQTEXT32_API DTextPropDlg : public CDialog {
    DECLARE_DYNAMIC(DTextPropDlg)

public:
    enum { IDD = 129 };
    enum Page { PageText, PageFont, PageColors, PageEffect, PageCount };

    // `nFirstPage` 0..3 is the page shown first; with `bLockText` the text cannot be edited.
    DTextPropDlg(DTLine* pLine, int nFirstPage = PageText, CWnd* pParent = nullptr, int bLockText = 0);
    ~DTextPropDlg() override;

    // Runs the dialog with the library's resources current. IDOK when the edits were taken.
    INT_PTR DoModal() override;

    // Redraws the preview from the working copy; the pages call it after every change.
    void Preview();

    // The line the pages edit while the dialog runs.
    DTLine& GetLine() { return m_work; }
    BOOL IsTextLocked() const { return m_bLockText; }
    // The page object of a tab, while the dialog is open.
    CDialog* GetPage(int nPage) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelchangingTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnDestroy();

    DTLine* m_pLine; // the host's line, written at OK
    DTLine m_work;
    DHelpButton m_btnHelp;
    CBitmap m_bmpPreview;
    CStatic m_stcPreview;
    CTabCtrl m_tab;
    std::array<std::unique_ptr<CDialog>, PageCount> m_pages;
    int m_nFirstPage;
    BOOL m_bLockText;

    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int nPage);
    void FocusPageControl();
};
