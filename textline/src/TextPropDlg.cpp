// DTextPropDlg: the tab control over the four pages, page changes that the shown page may
// refuse, the preview of the working copy, and OK, which hands the copy to the host's line.
#include <zqtext32/TextPropDlg.h>

#include "ColorsPage.h"
#include "EffectPage.h"
#include "FontPage.h"
#include "LibraryModule.h"
#include "TextPage.h"
#include "TextPropIds.h"

#include <classlib/DataExchange.h>
#include <jv32/Drawing.h>
#include <jv32/Geometry.h>
#include <jv32/Settings.h>
#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <windows.h>

IMPLEMENT_DYNAMIC(DTextPropDlg, CDialog)

namespace {

constexpr char kPositionKey[] = "TextLineDlg";
constexpr char kHelpTopic[] = "TextLineDlg";
constexpr UINT kTabCaptions[DTextPropDlg::PageCount]
    = { IDS_TLINE_TAB_TEXT, IDS_TLINE_TAB_FONT, IDS_TLINE_TAB_COLORS, IDS_TLINE_TAB_EFFECT };
constexpr UINT kPageTemplates[DTextPropDlg::PageCount]
    = { IDD_TLINE_TEXT_PAGE, IDD_TLINE_FONT_PAGE, IDD_TLINE_COLORS_PAGE, IDD_TLINE_EFFECT_PAGE };
// The control that takes the focus when a page is shown.
constexpr int kFocusControls[DTextPropDlg::PageCount]
    = { IDC_TLINE_TEXT, IDC_TLINE_FONTS, IDC_TLINE_COLOR_SETS, IDC_TLINE_BASIC_EFFECTS };
// The preview shows the line in the middle 80 % of the picture, drawn into this logical square.
constexpr float kPreviewShare = 0.8f;
constexpr int kPreviewHalf = 5000;
// The preview draws everything stored but only the first three characters of the text.
constexpr UINT kPreviewMask = TLM_THREE_CHARS | TLM_STORED;

} // namespace

BEGIN_MESSAGE_MAP(DTextPropDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGING, IDC_TLINE_TAB, OnSelchangingTab)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TLINE_TAB, OnSelchangeTab)
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DTextPropDlg::DTextPropDlg(DTLine* pLine, int nFirstPage, CWnd* pParent, int bLockText)
    : CDialog(IDD, pParent)
    , m_pLine(pLine)
    , m_work(pLine)
    , m_btnHelp(kHelpTopic)
    , m_nFirstPage(nFirstPage >= 0 && nFirstPage < PageCount ? nFirstPage : PageText)
    , m_bLockText(bLockText)
{
}

DTextPropDlg::~DTextPropDlg() = default;

INT_PTR DTextPropDlg::DoModal()
{
    const auto resources = textline::g_module.UseResources();
    return CDialog::DoModal();
}

CDialog* DTextPropDlg::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < PageCount ? m_pages[static_cast<size_t>(nPage)].get() : nullptr;
}

void DTextPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TLINE_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_TLINE_PREVIEW, m_stcPreview);
    DDX_Control(pDX, IDC_TLINE_TAB, m_tab);
}

BOOL DTextPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(kPositionKey, m_hWnd);

    for (int page = 0; page < PageCount; ++page) {
        CString caption;
        caption.LoadString(kTabCaptions[page]);
        m_tab.InsertItem(page, caption);
    }

    CRect area;
    m_tab.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tab.AdjustRect(FALSE, &area);

    m_pages[PageText] = std::make_unique<textline::DTextPage>(&m_work, this);
    m_pages[PageFont] = std::make_unique<textline::DFontPage>(&m_work, this);
    m_pages[PageColors] = std::make_unique<textline::DColorsPage>(&m_work, this);
    m_pages[PageEffect] = std::make_unique<textline::DEffectPage>(&m_work, this);
    for (int page = 0; page < PageCount; ++page) {
        CDialog& child = *m_pages[static_cast<size_t>(page)];
        child.Create(kPageTemplates[page], this);
        // Children made after the tab control lie below it, which would paint over them.
        ::SetWindowPos(child.m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(),
            SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }

    m_tab.SetCurSel(m_nFirstPage);
    ShowPage(m_nFirstPage);
    Preview();
    FocusPageControl();
    return FALSE; // the focus is set
}

void DTextPropDlg::ShowPage(int nPage)
{
    if (CDialog* page = GetPage(nPage))
        page->ShowWindow(SW_SHOW);
}

void DTextPropDlg::FocusPageControl()
{
    const int current = m_tab.GetCurSel();
    CDialog* page = GetPage(current);
    if (!page)
        return;
    if (CWnd* control = page->GetDlgItem(kFocusControls[current]))
        control->SetFocus();
}

void DTextPropDlg::OnSelchangingTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    CDialog* page = GetPage(m_tab.GetCurSel());
    if (page && !page->UpdateData(TRUE)) {
        *pResult = TRUE; // the page keeps the user until its values are accepted
        return;
    }
    if (page)
        page->ShowWindow(SW_HIDE);
    *pResult = FALSE;
}

void DTextPropDlg::OnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    ShowPage(m_tab.GetCurSel());
    *pResult = 0;
}

void DTextPropDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        FocusPageControl();
}

void DTextPropDlg::OnOK()
{
    CDialog* page = GetPage(m_tab.GetCurSel());
    if (page && !page->UpdateData(TRUE))
        return;
    *m_pLine = m_work;
    EndDialog(IDOK);
}

void DTextPropDlg::OnDestroy()
{
    SaveDialogPosition(kPositionKey, m_hWnd);
    CDialog::OnDestroy();
    for (std::unique_ptr<CDialog>& page : m_pages) {
        if (page && page->m_hWnd)
            page->DestroyWindow();
        page.reset();
    }
}

void DTextPropDlg::Preview()
{
    if (m_work.IsEmpty() || !m_stcPreview.m_hWnd)
        return;
    m_work.UpdateWidth();
    DTLine shown;
    shown.Copy(&m_work, kPreviewMask);

    CRect rc;
    m_stcPreview.GetClientRect(&rc);
    const user::WindowDC screen(m_hWnd);
    gdi::GdiObject<HBITMAP> picture(CreateCompatibleBitmap(screen.Get(), rc.Width(), rc.Height()));
    gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen.Get()));
    if (!picture || !memory)
        return;
    {
        const gdi::ScopedSelect select(memory.Get(), picture);
        FillRect(memory.Get(), &rc, GetSysColorBrush(COLOR_BTNFACE));
        const gdi::ScopedSaveDC saved(memory.Get());
        RECT viewport = rc;
        SizingRectEx(&viewport, kPreviewShare);
        RECT window = { -kPreviewHalf, -kPreviewHalf, kPreviewHalf, kPreviewHalf };
        SetDrawingMap(memory.Get(), MM_ANISOTROPIC, &viewport, &window);
        shown.Draw(memory.Get(), -kPreviewHalf, -kPreviewHalf, 2 * kPreviewHalf, 2 * kPreviewHalf, nullptr,
            nullptr, 0);
    }
    m_stcPreview.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Get()));
    m_bmpPreview.DeleteObject();
    m_bmpPreview.Attach(picture.Detach());
}
