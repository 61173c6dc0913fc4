// The Effect page of the text line dialog: the basic effects and the user's effects library,
// each kept on the entry nearest the line's effect, the two percentages that shape the effect
// and the bold border.
#pragma once

#include <zqtext32/EffectPresets.h>
#include <zqtext32/TLine.h>
#include <zqtext32/TextLibraries.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <memory>
#include <vector>

class DTextPropDlg;

namespace textline {

class DEffectPage : public CDialog {
public:
    DEffectPage(DTLine* pLine, DTextPropDlg* pDialog);

    BOOL OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeBasic();
    void OnSelchangeLibrary();
    void OnChangePercent();
    void OnBoldBorder();
    void OnSaveAs();
    void OnDelete();

    DTLine* m_pLine;
    DTextPropDlg* m_pDialog;
    CButton m_btnDelete;
    CComboBox m_cmbLibrary;
    CSpinButtonCtrl m_spinVertical;
    CSpinButtonCtrl m_spinHorizontal;
    CListBox m_lstBasic;
    int m_nHorizontal;
    int m_nVertical;
    int m_bBold;
    bool m_bLoading = false; // the controls are being filled: their notifications are ours
    std::vector<zqtext32::EffectPreset> m_presets; // the basic list's entries, in order
    // The effects the library combo's entries point at.
    std::vector<std::unique_ptr<zqtext32::EffectEntry>> m_effects;

    DECLARE_MESSAGE_MAP()

private:
    // Takes the entry's effect, with the bold border as the check box says, and reloads the page.
    void TakeEffect(const tagEFFECT& effect);
    void SelectNearestEntries();
    void EnablePercents(int basic);
    int AddEffect(std::unique_ptr<zqtext32::EffectEntry> effect);
};

} // namespace textline
