// CControlBar's layout and idle updates, and CToolBar over the toolbar control.
#include <classlib/ControlBar.h>

#include <classlib/FrameWnd.h>
#include <classlib/WinApp.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <win32/CommCtrl.h>
#include <win32/Gdi.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kBarMargin = 4; // above and below the buttons

// A toolbar resource: version 1, the image's width and height, the count, then the button ids
// (0 for a separator).
struct ToolBarResource {
    WORD imageWidth = 0;
    WORD imageHeight = 0;
    std::vector<UINT> ids;
};

std::optional<ToolBarResource> ReadToolBarResource(std::span<const BYTE> bytes)
{
    kernel::ByteReader in(bytes);
    ToolBarResource resource;
    WORD version = 0, count = 0;
    if (!in.ReadU16LE(version) || !in.ReadU16LE(resource.imageWidth) || !in.ReadU16LE(resource.imageHeight)
        || !in.ReadU16LE(count))
        return kernel::Corrupt("toolbar header cut short");
    if (version != 1)
        return kernel::Corrupt("unknown toolbar version");
    if (!in.FitsRecords(count, 2))
        return kernel::Corrupt("more button ids than the toolbar holds");
    resource.ids.resize(count);
    for (UINT& id : resource.ids) {
        WORD word = 0;
        if (!in.ReadU16LE(word))
            return kernel::Corrupt("button ids cut short");
        id = word;
    }
    return resource;
}

// Command-UI updates of one toolbar button go to the toolbar control's button states.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CWnd& toolBar)
        : m_toolBar(toolBar)
    {
    }

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_toolBar.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        m_toolBar.SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(nCheck != 0, 0));
    }
    void SetText(LPCTSTR) override { } // buttons show pictures only

private:
    CWnd& m_toolBar;
};

bool IsHorizontal(DWORD dwStyle)
{
    return (dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle & CBRS_ALL;
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect rc;
    GetWindowRect(&rc);
    return rc.Size();
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return CalcFixedLayout((dwMode & 0x01) != 0, (dwMode & 0x02) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    // The bar's own style decides, not whether it shows: a frame lays its bars out before the
    // frame itself is shown.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || !(GetStyle() & WS_VISIBLE))
        return 0;
    const bool horizontal = IsHorizontal(m_dwStyle);
    const CSize size = CalcFixedLayout(layout->bStretch, horizontal);
    RECT rect = layout->rect;
    RECT& free = layout->rect;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        rect.top = free.bottom = std::max(free.top, free.bottom - size.cy);
        layout->sizeTotal.cy += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        rect.right = free.left = std::min(free.right, free.left + size.cx);
        layout->sizeTotal.cx += size.cx;
    } else if (m_dwStyle & CBRS_ALIGN_RIGHT) {
        rect.left = free.right = std::max(free.left, free.right - size.cx);
        layout->sizeTotal.cx += size.cx;
    } else {
        rect.bottom = free.top = std::min(free.bottom, free.top + size.cy);
        layout->sizeTotal.cy += size.cy;
    }
    if (layout->bMove)
        MoveWindow(&rect, TRUE);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    if (auto* pTarget = dynamic_cast<CFrameWnd*>(FromHandlePermanent(GetOwner()->GetSafeHwnd())))
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

CToolBar::~CToolBar()
{
    DestroyWindow();
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    if (m_dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetOwner(pParentWnd);
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    LPCTSTR name = MAKEINTRESOURCE(nIDResource);
    HINSTANCE hInst = AfxFindResourceHandle(name, RT_TOOLBAR);
    HRSRC hResource = hInst ? ::FindResourceA(hInst, name, RT_TOOLBAR) : nullptr;
    HGLOBAL hData = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    const auto* bytes = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    const std::optional<ToolBarResource> resource
        = ReadToolBarResource(std::span(bytes, bytes ? ::SizeofResource(hInst, hResource) : 0));
    if (!resource)
        return FALSE;
    const CSize image(resource->imageWidth, resource->imageHeight);
    SetSizes(CSize(image.cx + 7, image.cy + 7), image);
    if (!SetButtons(resource->ids.data(), static_cast<int>(resource->ids.size())))
        return FALSE;
    // The image strip is the bitmap of the same id in the module that holds the toolbar.
    gdi::GdiObject<HBITMAP> imageWell(::LoadBitmapA(hInst, name));
    if (!imageWell)
        return FALSE;
    const BOOL added = SetBitmap(imageWell.Get());
    if (m_hbmImageWell == imageWell.Get())
        imageWell.Detach(); // the bar took it; one it refused is deleted here
    return added;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    BITMAP bm {};
    if (!hbmImageWell || !::GetObjectA(hbmImageWell, sizeof bm, &bm) || m_sizeImage.cx <= 0)
        return FALSE;
    if (m_hbmImageWell && m_hbmImageWell != hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    TBADDBITMAP add { nullptr, reinterpret_cast<UINT_PTR>(hbmImageWell) };
    return SendMessage(
               TB_ADDBITMAP, static_cast<WPARAM>(bm.bmWidth / m_sizeImage.cx), reinterpret_cast<LPARAM>(&add))
        >= 0;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (!m_hWnd)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
}

int CToolBar::ButtonCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    while (ButtonCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b.fsState = TBSTATE_ENABLED;
        const UINT nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
        if (nID == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = kSeparatorWidth;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.idCommand = static_cast<int>(nID);
            b.iBitmap = image++;
        }
    }
    return nIDCount == 0
        || SendMessage(
            TB_ADDBUTTONSA, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(buttons.data()));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b {};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b)))
        return ID_SEPARATOR;
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        *lpRect = RECT {};
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON b {};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b));
    nID = static_cast<UINT>(b.idCommand);
    nStyle = MAKELONG(b.fsStyle, b.fsState);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= ButtonCount())
        return;
    // The control changes buttons by command, and separators have none: replace the button.
    TBBUTTON b {};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b));
    b.idCommand = static_cast<int>(nID);
    b.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    if (HIWORD(nStyle))
        b.fsState = static_cast<BYTE>(HIWORD(nStyle));
    b.iBitmap = iImage;
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    SendMessage(TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b));
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    int length = 0;
    for (int i = 0, n = ButtonCount(); i < n; ++i) {
        CRect rc;
        GetItemRect(i, &rc);
        length = std::max<int>(length, bHorz ? rc.right : rc.bottom);
    }
    const int thickness = (bHorz ? m_sizeButton.cy : m_sizeButton.cx) + kBarMargin;
    if (bStretch)
        length = SHRT_MAX; // the layout cuts it to the frame
    return bHorz ? CSize(length, thickness) : CSize(thickness, length);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state(*this);
    state.m_nIndexMax = static_cast<UINT>(ButtonCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Child windows placed over separators update like dialog controls.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0, n = ButtonCount(); i < n; ++i) {
        CRect rc;
        GetItemRect(i, &rc);
        if (rc.PtInRect(point) && GetItemID(i) != ID_SEPARATOR)
            return i;
    }
    return -1;
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Fly-by: the button under the mouse shows its prompt in the owner's status bar.
    if (m_dwStyle & CBRS_FLYBY) {
        const int hit = HitTest(point);
        if (hit != m_nLastHit) {
            m_nLastHit = hit;
            if (CWnd* pOwner = GetOwner())
                pOwner->SendMessage(WM_SETMESSAGESTRING, hit >= 0 ? GetItemID(hit) : 0);
        }
    }
    CControlBar::OnMouseMove(nFlags, point);
}
