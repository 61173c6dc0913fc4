// DColorLib: the colour-library editor. The platform's colour dialog, fully open, on a template
// of the library's own that adds a colour generator, a multiple-selection palette and buttons
// to add, replace and remove colours and to create, rename and delete libraries. Changes live
// in memory until OK writes them; a library that cannot be written is named and the dialog
// stays open.
#pragma once

#include <zqcolor/ColorApp.h>
#include <zqcolor/Export.h>

#include <classlib/ColorDialog.h>
#include <classlib/Controls.h>
#include <zqhelp/HelpButton.h>

#include <memory>

namespace zqcolor {
class LibraryEditor;
}

// The name asked for by New and Rename.
class ZQCOLOR_API DColorNameDlg : public CDialog {
public:
    DColorNameDlg();
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class ZQCOLOR_API DColorLib : public CColorDialog {
    DECLARE_DYNAMIC(DColorLib)
public:
    // The initial colour and the flags are not used: the editor always opens fully on its own
    // template with its hook.
    explicit DColorLib(CWnd* pParent = nullptr, COLORREF clrInit = 0, DWORD dwFlags = 0);
    ~DColorLib() override;

    DColorApp& GetPalette() { return m_Palette; }
    // Paints the generator's preview bar.
    void DrawColorBar();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnAddcolor();
    void OnRepcolor();
    void OnDelcolor();
    void OnNewlib();
    void OnRenlib();
    void OnDellib();
    void OnColorgenFirst();
    void OnColorgenLast();
    void OnColorgenRgb();
    void OnColorgenHls();
    void OnColorgenGenerate();
    void OnChangeColorgenField(UINT nID);
    void OnChangeColorgenTextnumber();
    void OnDeltaposColorgenSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeltaposColorgenSpinnumber(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnChangeColor(WPARAM wParam, LPARAM lParam);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDestroy();

    int m_bRGB = 1;
    DHelpButton m_btnHelp;
    CButton m_btnGenerate;
    CStatic m_stcColorBar;
    CButton m_btnReplace;
    CStatic m_stcFrame;
    CButton m_btnRename;
    CButton m_btnDelLib;
    CButton m_btnNewLib;
    CButton m_btnRemove;
    CButton m_btnAdd;
    DColorApp m_Palette;

    DECLARE_MESSAGE_MAP()

private:
    // The library shown when it may be edited; else the user is told and the answer is -1.
    int EditableLibrary();
    COLORREF WorkingColor() const;
    int Position() const;
    // After an edit: the list shows the library again, asked for a selection at `position`.
    void Refilled(int position);
    int Ask(UINT text, UINT caption, const CString& extra = CString());
    void Refuse(UINT text, UINT caption);
    bool AskName(CString& name);
    int FieldValue(int id) const;
    void SetFieldValue(int id, int value);

    std::unique_ptr<zqcolor::LibraryEditor> m_editor;
};
