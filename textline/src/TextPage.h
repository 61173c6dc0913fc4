// The Text page of the text line dialog: the text, the letter spacing, the orientation and the
// alignment, each change written to the line and previewed.
#pragma once

#include <zqtext32/TLine.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class DTextPropDlg;

namespace textline {

class DTextPage : public CDialog {
public:
    DTextPage(DTLine* pLine, DTextPropDlg* pDialog);

    BOOL OnInitDialog() override;
    // A page inside the dialog: Enter and Escape belong to the dialog.
    void OnOK() override { }
    void OnCancel() override { }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeText();
    void OnChangeSpacing();
    void OnOrientation();
    void OnSetDefault();
    void OnJustify();
    void OnHorizontal(UINT nID);
    void OnVertical(UINT nID);

    DTLine* m_pLine;
    DTextPropDlg* m_pDialog;
    CSpinButtonCtrl m_spin;
    int m_nHorizontal; // 0 left, 1 centre, 2 right, -1 none
    int m_nVertical; // 0 top, 1 centre, 2 bottom, -1 none
    int m_nJustify; // 0 checked, -1 not
    bool m_bLoading = false; // the controls are being filled: their notifications are ours

    DECLARE_MESSAGE_MAP()

private:
    // What a click on an alignment radio ends with: the controls follow the members, then the
    // line follows the controls.
    void ReloadAndSave();
};

} // namespace textline
