// The Font page: the list is filled once from the families of the page's display context; the
// selection is matched to the line's face name exactly.
#include "FontPage.h"

#include "TextPropIds.h"

#include <zqtext32/TextPropDlg.h>

#include <classlib/DataExchange.h>
#include <pravane/user/Guards.h>

#include <cstring>

namespace textline {

BEGIN_MESSAGE_MAP(DFontPage, CDialog)
    ON_LBN_SELCHANGE(IDC_TLINE_FONTS, OnSelchangeFonts)
END_MESSAGE_MAP()

DFontPage::DFontPage(DTLine* pLine, DTextPropDlg* pDialog)
    : m_pLine(pLine)
    , m_pDialog(pDialog)
{
}

int CALLBACK DFontPage::AddFamily(
    const LOGFONTA* lplf, const TEXTMETRICA* /*lptm*/, DWORD dwType, LPARAM lParam)
{
    auto* page = reinterpret_cast<DFontPage*>(lParam);
    const auto* family = reinterpret_cast<const ENUMLOGFONTA*>(lplf);
    if (dwType != TRUETYPE_FONTTYPE || family->elfFullName[0] == 0)
        return 1;
    auto font = std::make_unique<LOGFONTA>(family->elfLogFont);
    const int entry = page->m_list.AddString(font->lfFaceName);
    if (entry >= 0) {
        page->m_list.SetItemData(entry, reinterpret_cast<DWORD_PTR>(font.get()));
        page->m_fonts.push_back(std::move(font));
    }
    return 1;
}

BOOL DFontPage::OnInitDialog()
{
    // The list must exist before it is filled, and be filled before the data is loaded.
    m_list.SubclassDlgItem(IDC_TLINE_FONTS, this);
    {
        const user::WindowDC dc(m_hWnd);
        EnumFontFamiliesA(dc.Get(), nullptr, AddFamily, reinterpret_cast<LPARAM>(this));
    }
    CDialog::OnInitDialog();
    return TRUE;
}

void DFontPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        int selected = -1;
        for (int entry = 0; entry < m_list.GetCount(); ++entry) {
            const auto* font = reinterpret_cast<const LOGFONTA*>(m_list.GetItemData(entry));
            if (std::strncmp(font->lfFaceName, m_pLine->m_lf.lfFaceName, LF_FACESIZE) == 0) {
                selected = entry;
                break;
            }
        }
        m_list.SetCurSel(selected);
        return;
    }
    const int selected = m_list.GetCurSel();
    if (selected >= 0)
        m_pLine->m_lf = *reinterpret_cast<const LOGFONTA*>(m_list.GetItemData(selected));
    m_pDialog->Preview();
}

void DFontPage::OnSelchangeFonts()
{
    UpdateData(TRUE);
}

} // namespace textline
