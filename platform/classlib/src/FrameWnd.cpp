// CFrameWnd: creation, control-bar layout, command routing to the application, tooltips and
// fly-by prompts from "prompt\ntooltip" strings.
#include <classlib/FrameWnd.h>

#include <classlib/ControlBar.h>
#include <classlib/Docking.h>
#include <classlib/WinApp.h>

#include <win32/CommCtrl.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle)
{
    // The menu comes from the resource chain and becomes the window's, which destroys it.
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = hInst ? ::LoadMenuA(hInst, lpszMenuName) : nullptr;
        if (!hMenu) {
            PostNcDestroy(); // as when the window cannot be made
            return FALSE;
        }
    }
    const bool defaultPlace = rect.left == CW_USEDEFAULT;
    const int cx = defaultPlace ? CW_USEDEFAULT : gdi::Width(rect);
    const int cy = defaultPlace ? CW_USEDEFAULT : gdi::Height(rect);
    if (CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
            pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu))
        return TRUE;
    // A window that was made and then refused took its menu with it; one never made did not.
    if (hMenu && ::IsMenu(hMenu))
        ::DestroyMenu(hMenu);
    return FALSE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd)
{
    CString title;
    title.LoadString(nIDResource);
    if (const int end = title.Find('\n'); end >= 0)
        title = title.Left(end);
    // The menu of the same id when the chain holds one; frames without a menu load too.
    LPCTSTR menuName = MAKEINTRESOURCE(nIDResource);
    if (!AfxFindResourceHandle(menuName, RT_MENU))
        menuName = nullptr;
    return Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, menuName);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // A floating bar shows and hides with its floating frame.
    if (pBar->IsFloating())
        ::ShowWindow(::GetParent(pBar->m_pDockBar->m_hWnd), bShow ? SW_SHOWNA : SW_HIDE);
    if (!bDelay)
        RecalcLayout();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The frame first, then the application.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    if (nID == 0 || !rMessage.LoadString(nID))
        return;
    if (const int end = rMessage.Find('\n'); end >= 0)
        rMessage = rMessage.Left(end);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (HWND hWndStatus = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR))
        ::SetWindowTextA(hWndStatus, lpszText ? lpszText : "");
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString message;
    GetMessageString(nID, message);
    SetMessageText(message);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return previous;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The frame has no items of its own; its bars update themselves from the same message.
    return 0;
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR->code != TTN_NEEDTEXTA)
        return CWnd::OnNotify(wParam, lParam, pResult);
    // A tip names its button by command, or a child window by handle.
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    if (info->uFlags & TTF_IDISHWND)
        nID = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
    CString text;
    if (nID != 0 && text.LoadString(nID)) {
        const int tip = text.Find('\n');
        text = tip >= 0 ? text.Mid(tip + 1) : CString();
    }
    const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), sizeof info->szText - 1);
    std::memcpy(info->szText, static_cast<LPCTSTR>(text), length);
    info->szText[length] = '\0';
    info->lpszText = info->szText;
    if (pResult)
        *pResult = 0;
    return TRUE;
}
