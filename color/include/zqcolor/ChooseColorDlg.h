// DChooseColorDlg: the modal dialog in which the user picks one colour from the palette window,
// or any colour through "More...". It takes and returns a DColorItem, so the pick keeps its
// library and position.
#pragma once

#include <zqcolor/ColorApp.h>
#include <zqcolor/ColorItem.h>
#include <zqcolor/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

class ZQCOLOR_API DChooseColorDlg : public CDialog {
public:
    explicit DChooseColorDlg(CWnd* pParent = nullptr);
    ~DChooseColorDlg() override;

    // Runs the dialog on the library's own template.
    INT_PTR DoModal() override;

    // Set before DoModal; after IDOK, the colour chosen. A pick writes it before OK, so after
    // Cancel it may hold the last pick.
    DColorItem m_Color;

    // The palette inside the dialog, while it is open.
    DColorApp& GetPalette() { return m_Palette; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT OnChooseColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnChooseColorDouble(WPARAM wParam, LPARAM lParam);
    void OnMorecolor();
    void OnDestroy();

    DHelpButton m_btnHelp;
    CStatic m_stcFrame;
    DColorApp m_Palette;

    DECLARE_MESSAGE_MAP()
};
