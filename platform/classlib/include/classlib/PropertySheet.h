// CPropertySheet and CPropertyPage: thin wrappers over the platform's property sheets. A page
// is a dialog that answers the sheet's notifications through virtuals and exchanges its data
// when it is left; the sheet runs its pages modally and is the object of the sheet's window.
#pragma once

#include <classlib/Dialog.h>
#include <classlib/String.h>

#include <win32/PropSheet.h>

#include <vector>

class PLATFORM_API CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The template comes from the current resource module or the chain; nIDCaption, when
    // given, names the tab instead of the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    // The page's record; callers may set PSP_DLGINDIRECT and pResource for a template in memory.
    PROPSHEETPAGEA m_psp {};

    // Tells the sheet that the page's data changed (Apply is enabled) or are applied.
    void SetModified(BOOL bChanged = TRUE);

    // The page is about to show; the sheet shows it whatever the answer. Activations after the
    // first refill the controls.
    virtual BOOL OnSetActive();
    // The page is left (or OK or Apply is pressed): its data are saved and validated; FALSE
    // keeps it.
    virtual BOOL OnKillActive();
    // OK or Apply: FALSE keeps the sheet up on this page. The default calls OnOK.
    virtual BOOL OnApply();
    // Cancel. The default calls OnCancel.
    virtual void OnReset();
    // Where a page commits its data, and forgets them; neither ends anything.
    void OnOK() override { }
    void OnCancel() override { }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void InitRecord(LPCTSTR lpszTemplateName, UINT nIDCaption);

    CString m_strCaption;
    bool m_bFirstSetActive = true;
};

class PLATFORM_API CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The sheet's record; callers may add PSH_NOAPPLYNOW or PSH_HASHELP to dwFlags.
    PROPSHEETHEADERA m_psh {};

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the sheet runs, the page it opens on; while it runs, the page it shows.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText);
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

    // Runs the sheet: IDOK when it saved changes (OK, or Apply before Cancel), IDCANCEL when
    // it was cancelled with nothing saved, -1 when it could not be made.
    virtual INT_PTR DoModal();
    // The sheet's initialisation: before the base version runs, no page exists yet.
    virtual BOOL OnInitDialog();

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    static int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM lParam);

    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEA> m_records; // what the running sheet was given
};
