// CWnd: the permanent and temporary window maps, creation and subclassing, the window
// procedure, message-map dispatch by signature kind, command routing and reflection.
#include <classlib/Wnd.h>

#include <classlib/Controls.h>
#include <classlib/Dc.h>
#include <classlib/Exceptions.h>
#include <classlib/Menu.h>
#include <classlib/WinApp.h>

#include "ControlSite.h"
#include "TempMap.h"
#include "TempWindows.h"

#include <win32/CommCtrl.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <bit>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// Window objects belong to the thread that made their windows, as the windows do.
thread_local std::unordered_map<HWND, CWnd*> g_permanent;
thread_local classlib::TempMap<HWND, CWnd> g_temporary;
// Scroll messages name their control as a CScrollBar, whatever object wraps it otherwise.
thread_local classlib::TempMap<HWND, CScrollBar> g_temporaryScrollBars;
// Label edits of list and tree views are handed out as CEdit, so their temporaries are edits.
thread_local classlib::TempMap<HWND, CEdit> g_temporaryEdits;
// The object whose window CreateEx is creating, until the window's first message attaches it.
thread_local CWnd* g_pWndInit = nullptr;
thread_local MSG g_lastMsg {};

// Makes a message current for Default and reflection while it is handled.
class CurrentMessage {
public:
    CurrentMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
        : m_saved(g_lastMsg)
    {
        g_lastMsg = MSG { hWnd, message, wParam, lParam, 0, {} };
    }
    ~CurrentMessage() { g_lastMsg = m_saved; }
    CurrentMessage(const CurrentMessage&) = delete;
    CurrentMessage& operator=(const CurrentMessage&) = delete;

private:
    MSG m_saved;
};

template <class Pmf>
Pmf As(AFX_PMSG pfn)
{
    return std::bit_cast<Pmf>(pfn);
}

CScrollBar* ScrollBarFromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (auto* pScrollBar = dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hWnd)))
        return pScrollBar;
    return g_temporaryScrollBars.Get(hWnd, [](HWND h) {
        auto wrapper = std::make_unique<CScrollBar>();
        wrapper->m_hWnd = h;
        return wrapper;
    });
}

short LowSigned(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}
short HighSigned(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// Calls a window-message handler with its arguments unpacked by the entry's signature kind.
// Answers false when a handler declines (a reflected colour handler that answers no brush).
bool DispatchWindowMessage(
    CWnd* pWnd, const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam, UINT ctlType, LRESULT& result)
{
    const AFX_PMSG pfn = entry.pfn;
    result = 0;
    switch (entry.nSig) {
    case AfxSig_vv:
        (pWnd->*As<void (CWnd::*)()>(pfn))();
        return true;
    case AfxSig_bv:
        result = (pWnd->*As<BOOL (CWnd::*)()>(pfn))();
        return true;
    case AfxSig_vw:
        (pWnd->*As<void (CWnd::*)(UINT_PTR)>(pfn))(wParam);
        return true;
    case AfxSig_is:
        result = (pWnd->*As<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return true;
    case AfxSig_bD:
        result = (pWnd->*As<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return true;
    case AfxSig_vwii:
        (pWnd->*As<void (CWnd::*)(UINT, int, int)>(pfn))(
            static_cast<UINT>(wParam), LowSigned(lParam), HighSigned(lParam));
        return true;
    case AfxSig_vvii:
        (pWnd->*As<void (CWnd::*)(int, int)>(pfn))(LowSigned(lParam), HighSigned(lParam));
        return true;
    case AfxSig_vwp:
        (pWnd->*As<void (CWnd::*)(UINT, CPoint)>(pfn))(
            static_cast<UINT>(wParam), CPoint(static_cast<DWORD>(lParam)));
        return true;
    case AfxSig_vwww:
        (pWnd->*As<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(
            static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case AfxSig_vW:
        (pWnd->*As<void (CWnd::*)(CWnd*)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return true;
    case AfxSig_vWl:
        (pWnd->*As<void (CWnd::*)(CWnd*)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case AfxSig_vwwx:
        // The scroll bar is the control that sent the message, or null for a window's own bar.
        (pWnd->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), HIWORD(wParam), ScrollBarFromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case AfxSig_hDWw:
        result = reinterpret_cast<LRESULT>((pWnd->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
            ctlType));
        return true;
    case AfxSig_hDw: {
        const auto* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
        HBRUSH brush
            = (pWnd->*As<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(CDC::FromHandle(ctl->hDC), ctl->nCtlType);
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
    case AfxSig_vOWNER:
        (pWnd->*As<void (CWnd::*)(int, void*)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
        result = TRUE;
        return true;
    case AfxSig_vs:
        (pWnd->*As<void (CWnd::*)(void*)>(pfn))(reinterpret_cast<void*>(lParam));
        return true;
    case AfxSig_vbw:
        (pWnd->*As<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return true;
    case AfxSig_vb:
        (pWnd->*As<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        return true;
    case AfxSig_bWww:
        result = (pWnd->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return true;
    case AfxSig_vWp:
        (pWnd->*As<void (CWnd::*)(CWnd*, CPoint)>(pfn))(
            CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(static_cast<DWORD>(lParam)));
        return true;
    case AfxSig_vMwb:
        (pWnd->*As<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
            CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return true;
    case AfxSig_bHELPINFO:
        result = (pWnd->*As<BOOL (CWnd::*)(HELPINFO*)>(pfn))(reinterpret_cast<HELPINFO*>(lParam));
        return true;
    case AfxSig_wv:
        result = (pWnd->*As<UINT (CWnd::*)()>(pfn))();
        return true;
    case AfxSig_lwl:
        result = (pWnd->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        return true;
    default:
        return false;
    }
}

std::set<std::string>& RegisteredClassNames()
{
    static std::set<std::string> names;
    return names;
}

} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    delete m_pCtrlSite;
    m_pCtrlSite = nullptr;
    // An object that goes before its window takes the window with it.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    const auto it = g_permanent.find(hWnd);
    return it == g_permanent.end() ? nullptr : it->second;
}

CEdit* classlib::EditFromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (auto* pEdit = dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(hWnd)))
        return pEdit;
    return g_temporaryEdits.Get(hWnd, [](HWND h) {
        auto wrapper = std::make_unique<CEdit>();
        wrapper->m_hWnd = h;
        return wrapper;
    });
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    return g_temporary.Get(hWnd, [](HWND h) { return std::make_unique<CWnd>(h); });
}

void PASCAL CWnd::DeleteTempMap()
{
    g_temporary.Clear([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
    g_temporaryScrollBars.Clear([](CScrollBar& wnd) { wnd.m_hWnd = nullptr; });
    g_temporaryEdits.Clear([](CEdit& wnd) { wnd.m_hWnd = nullptr; });
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd || FromHandlePermanent(hWndNew))
        return FALSE;
    g_permanent[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd && FromHandlePermanent(hWnd) == this)
        g_permanent.erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    if (old != &CWnd::AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, gdi::Width(rect),
        gdi::Height(rect), pParentWnd ? pParentWnd->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs { lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
        static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle };
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The standard and common control classes are registered on first use, as the class
    // library registers the classes it needs.
    ::InitCommonControls();
    CWnd* const outer = g_pWndInit;
    g_pWndInit = this;
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
        cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    const bool attachedEarly = g_pWndInit != this;
    g_pWndInit = outer;
    if (!hWnd) {
        // A window that never reached this object leaves the object to clean up after itself.
        if (!attachedEarly)
            PostNcDestroy();
        return FALSE;
    }
    // A window of another class (a control) did not pass through AfxWndProc while it was
    // created: route it now.
    if (!attachedEarly)
        SubclassWindow(hWnd);
    return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
try {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd && g_pWndInit) {
        pWnd = g_pWndInit;
        g_pWndInit = nullptr;
        pWnd->Attach(hWnd);
    }
    if (!pWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    CurrentMessage current(hWnd, message, wParam, lParam);
    return pWnd->WindowProc(message, wParam, lParam);
} catch (CException* e) {
    // A class-library exception that no handler caught ends here, as the message loop would.
    e->Delete();
    return 0;
} catch (...) {
    return 0;
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    return &g_lastMsg;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG* msg = GetCurrentMessage();
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (!pNMHDR || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        // The WM_CTLCOLORxxx family shares one map entry that learns which kind it was.
        UINT lookup = message;
        UINT ctlType = 0;
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            lookup = WM_CTLCOLOR;
            ctlType = message - WM_CTLCOLORMSGBOX;
        }
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), lookup, 0, 0);
        if (!entry || !DispatchWindowMessage(this, *entry, wParam, lParam, ctlType, lResult))
            return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl)
        nCode = CN_COMMAND; // a menu item or an accelerator
    else if (ReflectLastMsg(hWndCtrl))
        return TRUE; // the control handled its own notification
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify { pResult, pNMHDR };
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY)),
        &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    const MSG msg = *GetCurrentMessage();
    return pWnd->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        const int nCode = HIWORD(wParam);
        if (!CCmdTarget::OnCmdMsg(
                0, static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        AFX_NOTIFY notify { pResult ? pResult : &ignored, pNMHDR };
        return CCmdTarget::OnCmdMsg(
            0, static_cast<int>(MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl { reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                message - WM_CTLCOLORMSGBOX };
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
        }
        return FALSE;
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!bOnlyPerm) {
            ::SendMessageA(child, message, wParam, lParam);
        } else if (CWnd* pWnd = FromHandlePermanent(child)) {
            CurrentMessage current(child, message, wParam, lParam);
            pWnd->WindowProc(message, wParam, lParam);
        }
        if (bDeep && ::IsWindow(child) && ::GetWindow(child, GW_CHILD)) {
            CWnd wndChild(child);
            wndChild.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
            wndChild.m_hWnd = nullptr;
        }
    }
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
    LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout {};
    layout.bMove = nFlag != reposQuery;
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    HWND hWndLeftOver = nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(child));
        if (nID == nIDLeftOver)
            hWndLeftOver = child;
        else if (nID >= nIDFirst && nID <= nIDLast && FromHandlePermanent(child))
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (nFlag == reposQuery) {
        if (!lpRectParam)
            return;
        if (bStretch)
            *lpRectParam = layout.rect;
        else
            *lpRectParam = RECT { 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy };
        return;
    }
    if (nFlag == reposExtra && lpRectParam) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    if (hWndLeftOver) {
        const RECT& rc = layout.rect;
        ::MoveWindow(hWndLeftOver, rc.left, rc.top, gdi::Width(rc), gdi::Height(rc), TRUE);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        state.m_pOther = FromHandle(child);
        // Only push buttons are disabled for want of a handler; check boxes and radios keep
        // their state.
        const bool pushButton
            = (::SendMessageA(child, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        if (CCmdTarget::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyStyleIndex(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(newStyle));
    if (nFlags)
        ::SetWindowPos(
            hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleIndex(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleIndex(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%llx:%llx:%llx", nClassStyle,
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hCursor)),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hbrBackground)),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hIcon)));
    auto [it, added] = RegisteredClassNames().insert(name);
    WNDCLASSA existing {};
    if (!::GetClassInfoA(nullptr, it->c_str(), &existing)) {
        WNDCLASSA wc {};
        wc.style = nClassStyle | CS_GLOBALCLASS;
        wc.lpfnWndProc = &CWnd::AfxWndProc;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = it->c_str();
        ::RegisterClassA(&wc);
    }
    (void)added;
    return it->c_str();
}

void AFXAPI AfxDeleteTempObjects()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}
