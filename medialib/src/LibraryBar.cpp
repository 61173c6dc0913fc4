// DLibraryBar: the docking bar that holds a library browser, its size rules and its place
// kept in the registry per bar id.
#include <zqlib/LibraryBar.h>

#include "LibraryBarIds.h"
#include "LibraryBarState.h"
#include "LibraryModule.h"

#include <classlib/Dc.h>
#include <classlib/Docking.h>
#include <classlib/FrameWnd.h>
#include <classlib/WinApp.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Gdi.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace {

constexpr int kBrowserInset = 10; // the bar's margin around the browser, both sides together

bool IsHorizontalSide(DWORD barStyle)
{
    return (barStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// Whether a remembered dock position still starts within the frame's side it docks to: a
// place beyond it would put the bar out of sight.
bool StartsWithinSide(CFrameWnd& frame, UINT dockBarID, const CRect& rect)
{
    CRect client;
    frame.GetClientRect(&client);
    const bool horizontal = dockBarID == AFX_IDW_DOCKBAR_TOP || dockBarID == AFX_IDW_DOCKBAR_BOTTOM;
    const LONG start = horizontal ? rect.left : rect.top;
    return start >= 0 && start < (horizontal ? client.Width() : client.Height());
}

} // namespace

IMPLEMENT_DYNAMIC(DLibraryBar, CControlBar)

BEGIN_MESSAGE_MAP(DLibraryBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DLibraryBar::DLibraryBar()
    : m_library(1)
{
    m_sizeFloating = m_sizeDefault;
}

DLibraryBar::~DLibraryBar()
{
    kernel::ExportBoundary([&] {
        if (m_hWnd && !m_bSaved)
            SaveState();
    });
    if (m_hWnd)
        DestroyWindow();
}

int DLibraryBar::Create(DLibType& type, CWnd* parent, DWORD style, UINT barID, DLibItem* selItem)
{
    m_nBarID = barID;
    BOOL created = FALSE;
    {
        const auto resources = zqlib::g_module.UseResources();
        const CString title = zqlib::g_module.String(IDS_LIBRARYBAR_TITLE);
        created = CWnd::CreateEx(0, nullptr, title, style & ~CBRS_ALL, CRect(0, 0, 0, 0), parent, barID);
    }
    if (!created) {
        m_nBarID = 0; // nothing of this bar is saved
        return 0;
    }

    m_pLibType = &type;
    const std::optional<zqlib::LibraryBarState> saved = zqlib::ReadLibraryBarState(barID);
    const std::string libName = saved ? saved->selectedLib : std::string();
    m_library.Create(
        type, CRect(0, 0, 0, 0), this, barID, selItem, 0, libName.empty() ? nullptr : libName.c_str());

    m_sizeFloating = m_sizeDefault;
    m_sizeDocked = CSize(type.cxIcon + 13, type.cyIcon + 13);

    EnableDocking(CBRS_ALIGN_ANY);
    SetBarStyle(style | CBRS_ALIGN_RIGHT | CBRS_BORDER_3D);

    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame)
        frame = GetDockingFrame();
    if (!frame)
        return 1;
    if (!saved) {
        frame->DockControlBar(this, 0, nullptr);
        return 1;
    }
    if (saved->floatingSize)
        m_sizeFloating = *saved->floatingSize;
    if (saved->dockedSize)
        m_sizeDocked = *saved->dockedSize;
    if (saved->floating) {
        // Laid out while shown (a hidden bar is not sized in its floating frame), hidden
        // afterwards when it was saved hidden.
        ShowWindow(SW_SHOWNA);
        const CRect rect = zqlib::FloatingRectOnScreen(saved->rectPos, m_sizeFloating);
        const DWORD floatStyle = CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC | (m_dwDockStyle & CBRS_FLOAT_MULTI);
        frame->FloatControlBar(this, rect.TopLeft(), floatStyle);
        // The saved rectangle is the floating frame's: less its borders, the bar's width.
        const int barWidth = saved->rectPos ? rect.Width() - FloatingFrameBorders().cx : m_sizeFloating.cx;
        CalcDynamicLayout(barWidth, LM_HORZ | LM_COMMIT);
        frame->FloatControlBar(this, rect.TopLeft(), floatStyle);
        // The frame as laid out may be larger than the saved one; it stays wholly in sight.
        const CRect laidOut = FloatingFrameRect();
        const CRect inSight = zqlib::FloatingRectOnScreen(laidOut, laidOut.Size());
        if (inSight.TopLeft() != laidOut.TopLeft())
            frame->FloatControlBar(this, inSight.TopLeft(), floatStyle);
    } else if (saved->mruDockID) {
        const UINT id = *saved->mruDockID;
        frame->DockControlBar(this, id, nullptr);
        if (m_pDockBar && saved->mruDockRect && StartsWithinSide(*frame, id, *saved->mruDockRect)) {
            CRect rect = *saved->mruDockRect;
            m_pDockBar->ClientToScreen(&rect);
            frame->DockControlBar(this, id, &rect);
            m_pDockBar->ScreenToClient(&rect);
            m_pDockContext->m_rectMRUDockPos = rect;
            m_pDockContext->m_uMRUDockID = id;
        }
    }
    if (!m_pDockBar)
        frame->DockControlBar(this, 0, nullptr); // no usable place was saved
    frame->ShowControlBar(this, saved->visible ? TRUE : FALSE, TRUE);
    frame->RecalcLayout();
    return 1;
}

CSize DLibraryBar::CalcDynamicLayout(int length, DWORD mode)
{
    if (mode & (LM_HORZDOCK | LM_VERTDOCK))
        return mode & LM_HORZ ? CSize(m_sizeFloating.cx, m_sizeDocked.cx)
                              : CSize(m_sizeDocked.cy, m_sizeFloating.cy);
    if (mode & LM_MRUWIDTH)
        return m_sizeFloating;
    // The floating size follows every request, committed or not.
    const CSize inset(kBrowserInset, kBrowserInset);
    if (mode & LM_LENGTHY)
        m_sizeFloating
            = m_library.AdjustSize(m_sizeFloating.cx - kBrowserInset, length - kBrowserInset) + inset;
    else
        m_sizeFloating
            = m_library.AdjustSize(length - kBrowserInset, m_sizeFloating.cy - kBrowserInset) + inset;
    return m_sizeFloating;
}

void DLibraryBar::OnUpdateCmdUI(CFrameWnd*, BOOL) { }

void DLibraryBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (!m_library.GetSafeHwnd())
        return;
    const bool floating = IsFloating();
    if (!floating && m_pDockBar) {
        CRect dockClient;
        m_pDockBar->GetClientRect(&dockClient);
        if (cx == 0)
            cx = dockClient.Width();
        if (cy == 0)
            cy = dockClient.Height();
    }
    int x = 5, y = 5;
    if (!floating)
        (IsHorizontalSide(m_dwStyle) ? y : x) = 3;
    m_library.MoveWindow(x, y, std::max(0, cx - kBrowserInset), std::max(0, cy - kBrowserInset));
}

void DLibraryBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(dc.m_hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_dwStyle & CBRS_BORDER_3D)
        ::DrawEdge(dc.m_hDC, &rect, BDR_RAISEDINNER, BF_RECT);
}

void DLibraryBar::OnDestroy()
{
    // Saved while the windows still answer: the browser its library, the floating frame its
    // place. The host may delete the bar only after its frame is gone.
    if (m_nBarID != 0 && !m_bSaved)
        SaveState();
    CControlBar::OnDestroy();
}

CRect DLibraryBar::FloatingFrameRect() const
{
    CRect rect;
    m_pDockBar->GetParent()->GetWindowRect(&rect);
    return rect;
}

CSize DLibraryBar::FloatingFrameBorders() const
{
    CRect client;
    m_pDockBar->GetParent()->GetClientRect(&client);
    const CRect window = FloatingFrameRect();
    return window.Size() - client.Size();
}

void DLibraryBar::SaveState()
{
    if (m_nBarID == 0)
        return;
    m_bSaved = true;
    zqlib::LibraryBarState state;
    // The bar's own flag, not whether it can be seen: the frame is already hidden as it closes.
    state.visible = (GetStyle() & WS_VISIBLE) ? 1 : 0;
    state.selectedLib
        = static_cast<const char*>(m_library.GetSafeHwnd() ? m_library.GetCurrentLib() : CString());
    state.floating = IsFloating() ? 1 : 0;
    state.floatingSize = m_sizeFloating;
    state.dockedSize = m_sizeDocked;
    if (state.floating) {
        state.rectPos = FloatingFrameRect();
    } else if (m_pDockContext) {
        state.mruDockRect = m_pDockContext->m_rectMRUDockPos;
        state.mruDockID = m_pDockContext->m_uMRUDockID;
    }
    zqlib::WriteLibraryBarState(m_nBarID, state);
}
