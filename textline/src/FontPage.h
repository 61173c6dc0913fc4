// The Font page of the text line dialog: the TrueType families of the display by name; the one
// chosen becomes the line's font.
#pragma once

#include <zqtext32/TLine.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <memory>
#include <vector>

class DTextPropDlg;

namespace textline {

class DFontPage : public CDialog {
public:
    DFontPage(DTLine* pLine, DTextPropDlg* pDialog);

    BOOL OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeFonts();

    DTLine* m_pLine;
    DTextPropDlg* m_pDialog;
    CListBox m_list;
    // The fonts the list's entries point at, in the order they were enumerated.
    std::vector<std::unique_ptr<LOGFONTA>> m_fonts;

    DECLARE_MESSAGE_MAP()

private:
    static int CALLBACK AddFamily(const LOGFONTA* lplf, const TEXTMETRICA* lptm, DWORD dwType, LPARAM lParam);
};

} // namespace textline
