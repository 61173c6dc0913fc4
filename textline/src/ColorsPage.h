// The Colors page of the text line dialog: a tab per colour plane of the effect with a swatch
// of its colours, a tab for its outline or fill, the palette or "Transparent" for that colour,
// and the colour sets of the user's library.
#pragma once

#include <zqtext32/TLine.h>
#include <zqtext32/TextLibraries.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqcolor/ColorApp.h>

#include <memory>
#include <vector>

class DTextPropDlg;

namespace textline {

class DColorsPage : public CDialog {
public:
    DColorsPage(DTLine* pLine, DTextPropDlg* pDialog);
    ~DColorsPage() override;

    BOOL OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnTransparent();
    void OnSelchangePlanes(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelchangeSides(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteSet();
    void OnSelchangeSets();
    void OnSaveSetAs();
    LRESULT OnChooseColor(WPARAM wParam, LPARAM lParam);

    DTLine* m_pLine;
    DTextPropDlg* m_pDialog;
    CButton m_btnDelete;
    CComboBox m_cmbSets;
    CButton m_chkTransparent;
    CTabCtrl m_tabSides;
    CStatic m_stcPaletteFrame;
    CTabCtrl m_tabPlanes;
    DColorApp m_palette;
    CImageList m_swatches; // one per plane; the plane tab shows them
    // The sets the combo's entries point at.
    std::vector<std::unique_ptr<zqtext32::ColorSetEntry>> m_sets;

    DECLARE_MESSAGE_MAP()

private:
    enum class Sender { None, SidesTab };

    int SelectedPlane() const;
    int SelectedSide() const;
    DColorItem& EditedColor();
    // Makes the selection fit a one-sided plane, shows the edited colour and previews.
    void Refresh(Sender sender);
    void RedrawSwatch(int plane);
    void RedrawSwatches();
    void FillPlaneTabs();
    void LoadSets();
    void SelectMatchingSet();
    int AddSet(std::unique_ptr<zqtext32::ColorSetEntry> set);
    std::vector<std::string> SetNames() const;
};

} // namespace textline
