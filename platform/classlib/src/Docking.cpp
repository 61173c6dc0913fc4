// Docking: the frame's dock bars, bars moving between them and floating frames, and the dock
// context's remembered places.
#include <classlib/Docking.h>

#include <classlib/FrameWnd.h>

#include <win32/Input.h>

#include <algorithm>
#include <climits>
#include <array>
#include <utility>

namespace {

// The frame's sides in the order their dock bars are laid out (top and bottom span the frame)
// and tried when a bar docks without a side named.
constexpr std::array<std::pair<DWORD, UINT>, 4> kSides { {
    { CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP },
    { CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM },
    { CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT },
    { CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT },
} };

constexpr DWORD kMiniFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kMiniFrameExStyle = WS_EX_TOOLWINDOW;

} // namespace

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
END_MESSAGE_MAP()

// CControlBar's docking members

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // A bar that goes before its dock bar leaves it.
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    if (!m_pDockSite)
        m_pDockSite = dynamic_cast<CFrameWnd*>(FromHandlePermanent(::GetParent(m_hWnd)));
    if (!m_pDockContext)
        m_pDockContext = std::make_unique<CDockContext>(this);
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar && m_pDockBar->m_bFloating;
}

// CDockBar

CDockBar::~CDockBar()
{
    for (const Docked& docked : m_bars)
        docked.pBar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::CreateEx(0, nullptr, nullptr,
        (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CSize CDockBar::SizeOf(CControlBar* pBar) const
{
    if (m_bFloating) {
        const bool horz = !(pBar->m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
        return pBar->m_dwStyle & CBRS_SIZE_DYNAMIC
            ? pBar->CalcDynamicLayout(-1, LM_MRUWIDTH | (horz ? LM_HORZ : 0))
            : pBar->CalcFixedLayout(FALSE, horz);
    }
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
        return pBar->CalcDynamicLayout(-1, IsHorz() ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    return pBar->CalcFixedLayout(FALSE, IsHorz());
}

CSize CDockBar::CalcFixedLayout(BOOL, BOOL)
{
    // As long as the side it lies on; as thick as its thickest visible bar.
    int thickness = 0;
    for (const Docked& docked : m_bars)
        if (docked.pBar->GetStyle() & WS_VISIBLE) {
            const CSize size = SizeOf(docked.pBar);
            thickness = std::max<int>(thickness, IsHorz() ? size.cy : size.cx);
        }
    return IsHorz() ? CSize(SHRT_MAX, thickness) : CSize(thickness, SHRT_MAX);
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    if (pBar->m_pDockBar && pBar->m_pDockBar != this)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    int offset = INT_MAX; // after the bars already here
    if (lpRect) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        offset = std::max<int>(0, IsHorz() ? rect.left : rect.top);
    }
    const auto here
        = std::find_if(m_bars.begin(), m_bars.end(), [&](const Docked& d) { return d.pBar == pBar; });
    if (here != m_bars.end())
        here->offset = offset;
    else
        m_bars.push_back({ pBar, offset });
    std::stable_sort(
        m_bars.begin(), m_bars.end(), [](const Docked& a, const Docked& b) { return a.offset < b.offset; });

    // Docked, a bar lies along its side; floating, it keeps the way FloatControlBar gave it.
    const DWORD side
        = m_bFloating ? (pBar->m_dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING : m_dwStyle & CBRS_ALIGN_ANY;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | side;
    pBar->m_pDockBar = this;
    if (::GetParent(pBar->m_hWnd) != m_hWnd)
        ::SetParent(pBar->m_hWnd, m_hWnd);
    LayoutBars();
}

void CDockBar::RemoveControlBar(CControlBar* pBar)
{
    std::erase_if(m_bars, [&](const Docked& d) { return d.pBar == pBar; });
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    LayoutBars();
}

void CDockBar::LayoutBars()
{
    int next = 0;
    for (const Docked& docked : m_bars) {
        if (!(docked.pBar->GetStyle() & WS_VISIBLE))
            continue;
        const CSize size = SizeOf(docked.pBar);
        const int at = docked.offset == INT_MAX ? next : std::max(next, docked.offset);
        if (IsHorz())
            docked.pBar->MoveWindow(at, 0, size.cx, size.cy);
        else
            docked.pBar->MoveWindow(0, at, size.cx, size.cy);
        next = at + (IsHorz() ? size.cx : size.cy);
    }
}

void CDockBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (const Docked& docked : m_bars)
        docked.pBar->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void CDockBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    LayoutBars();
}

// CDockContext

CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar)
    , m_pDockSite(pBar->GetDockingFrame())
{
}

void CDockContext::ToggleDocking()
{
    if (!m_pDockSite)
        return;
    if (m_pBar->IsFloating()) {
        CRect rect = m_rectMRUDockPos;
        CControlBar* pDockBar = m_pDockSite->GetControlBar(m_uMRUDockID);
        if (pDockBar)
            pDockBar->ClientToScreen(&rect);
        m_pDockSite->DockControlBar(m_pBar, m_uMRUDockID, pDockBar ? &rect : nullptr);
        return;
    }
    // A bar that never floated floats where it stands.
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos.value_or(rect.TopLeft()), m_dwMRUFloatStyle);
}

// CMiniDockFrameWnd

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar)
{
    m_pDockSite = pDockSite;
    CString title;
    pBar->GetWindowText(title);
    if (!CreateEx(kMiniFrameExStyle, nullptr, title, kMiniFrameStyle, 0, 0, 0, 0, pDockSite->m_hWnd, nullptr))
        return FALSE;
    m_pDockBar = new CDockBar(TRUE);
    if (!m_pDockBar->Create(this, 0, AFX_IDW_DOCKBAR_FLOAT)) {
        delete m_pDockBar;
        m_pDockBar = nullptr;
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout()
{
    CSize size(0, 0);
    for (HWND child = ::GetWindow(m_pDockBar->m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        size.cx = std::max<int>(size.cx, rect.Width());
        size.cy = std::max<int>(size.cy, rect.Height());
    }
    CRect frame(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&frame, kMiniFrameStyle, FALSE, kMiniFrameExStyle);
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pDockBar->MoveWindow(0, 0, size.cx, size.cy);
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing the floating frame hides its bar; the bar can be shown again where it was.
    if (m_pDockBar)
        for (HWND child = ::GetWindow(m_pDockBar->m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (auto* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(child)))
                m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDblClk(WPARAM wParam, LPARAM)
{
    // A double click on the caption docks the bar where it was last docked.
    HWND child = m_pDockBar ? ::GetWindow(m_pDockBar->m_hWnd, GW_CHILD) : nullptr;
    auto* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
    if (wParam != HTCAPTION || !pBar || !pBar->m_pDockContext)
        return Default();
    pBar->m_pDockContext->ToggleDocking();
    return 0;
}

// CFrameWnd's docking members

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle |= dwDockStyle & CBRS_ALIGN_ANY;
    for (const auto& [side, id] : kSides) {
        if (!(dwDockStyle & side) || GetControlBar(id))
            continue;
        auto* pDockBar = new CDockBar;
        if (!pDockBar->Create(this, side, id)) {
            delete pDockBar;
            continue;
        }
        // Laid out after the frame's other bars, the sides in order.
        ::SetWindowPos(pDockBar->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    HWND hWnd = nID ? ::GetDlgItem(m_hWnd, static_cast<int>(nID)) : nullptr;
    return dynamic_cast<CControlBar*>(FromHandlePermanent(hWnd));
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar)
        return;
    CDockBar* pDockBar = nullptr;
    for (const auto& [side, id] : kSides)
        if ((nDockBarID == 0 && (pBar->m_dwDockStyle & side)) || nDockBarID == id)
            if ((pDockBar = dynamic_cast<CDockBar*>(GetControlBar(id))) != nullptr)
                break;
    if (!pDockBar)
        return;
    CWnd* pMiniFrame = pBar->IsFloating() ? pBar->m_pDockBar->GetParent() : nullptr;
    pDockBar->DockControlBar(pBar, lpRect);
    if (pMiniFrame)
        pMiniFrame->DestroyWindow();
    if (pBar->m_pDockContext) {
        CDockContext& context = *pBar->m_pDockContext;
        context.m_uMRUDockID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
        pBar->GetWindowRect(&context.m_rectMRUDockPos);
        pDockBar->ScreenToClient(&context.m_rectMRUDockPos);
    }
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar)
        return;
    CMiniDockFrameWnd* pMiniFrame = nullptr;
    if (pBar->IsFloating()) {
        pMiniFrame = dynamic_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar->GetParent());
    } else {
        pMiniFrame = new CMiniDockFrameWnd;
        if (!pMiniFrame->Create(this, pBar))
            return; // the frame deleted itself
    }
    if (!pMiniFrame)
        return;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY);
    pMiniFrame->m_pDockBar->DockControlBar(pBar);
    pMiniFrame->RecalcLayout();
    pMiniFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pBar->GetStyle() & WS_VISIBLE)
        pMiniFrame->ShowWindow(SW_SHOWNA);
    if (pBar->m_pDockContext) {
        pBar->m_pDockContext->m_ptMRUFloatPos = point;
        pBar->m_pDockContext->m_dwMRUFloatStyle = dwStyle & CBRS_ALIGN_ANY;
    }
    RecalcLayout();
}
