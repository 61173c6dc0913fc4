// DLibrary's size rules and layout: normal mode (the library list over a multi-column
// thumbnail list) and the two slide-mode strips (library button, one-thumbnail list, scroll
// arrows).
#include <zqlib/Library.h>

#include <algorithm>
#include <windows.h>

namespace {

constexpr DWORD kThumbStyleHorizontalStrip = 0x50810351; // multi-column, no group
constexpr DWORD kThumbStyleVerticalStrip = 0x50810151; // one column
constexpr DWORD kThumbStyleNormal = 0x50910351; // multi-column with a horizontal scroll bar
constexpr int kButtonSize = 10; // the library button's side across the strip
constexpr int kCellMargin = 3; // around a thumbnail in its cell
constexpr int kListGap = 5; // between the library list's field and the thumbnails

} // namespace

int DLibrary::SelectionFieldHeight()
{
    return m_comboLib.m_hWnd ? m_comboLib.GetItemHeight(-1) : 0;
}

CSize DLibrary::GetMinSize(CSize cells)
{
    if (!m_pLibType)
        return CSize(0, 0);
    const CSize cell(m_pLibType->cxIcon + kCellMargin, m_pLibType->cyIcon + kCellMargin);
    return CSize(cells.cx * cell.cx + 2 * GetSystemMetrics(SM_CXEDGE),
        cells.cy * cell.cy + SelectionFieldHeight() + 2 * GetSystemMetrics(SM_CYEDGE) + kListGap);
}

CSize DLibrary::GetMinSizeAlt(int horizontal, int count)
{
    if (!m_pLibType)
        return CSize(0, 0);
    CSize size(m_pLibType->cxIcon + kCellMargin, m_pLibType->cyIcon + kCellMargin);
    if (horizontal)
        size.cx *= count;
    else
        size.cy *= count;
    size.cx += 2 * GetSystemMetrics(SM_CXEDGE);
    size.cy += 2 * GetSystemMetrics(SM_CYEDGE);
    if (horizontal)
        size.cx += 2 * GetSystemMetrics(SM_CXHSCROLL) + kButtonSize;
    else
        size.cy += 2 * GetSystemMetrics(SM_CYVSCROLL) + kButtonSize;
    return size;
}

CSize DLibrary::AdjustSize(int cx, int cy)
{
    if (cx < GetMinSize(CSize(2, 1)).cx)
        return CSize(GetMinSizeAlt(0, 1).cx, std::max(cy, GetMinSizeAlt(0, 2).cy));
    if (cy < GetMinSize(CSize(1, 1)).cy)
        return CSize(std::max(cx, GetMinSizeAlt(1, 2).cx), GetMinSizeAlt(1, 1).cy);
    return CSize(cx, cy);
}

void DLibrary::SetSlideMode(int slideMode)
{
    m_bSlideMode = slideMode;
    RelayoutAtClientSize();
}

void DLibrary::SetOrientation(int orientation)
{
    m_nOrientation = orientation;
    RelayoutAtClientSize();
}

void DLibrary::RelayoutAtClientSize()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

void DLibrary::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void DLibrary::Layout(int cx, int cy)
{
    if (m_bInLayout || !m_pLibType)
        return;
    const bool narrow = cx < GetMinSize(CSize(2, 1)).cx;
    const bool low = !narrow && cy < GetMinSize(CSize(1, 1)).cy;
    const CSize size = AdjustSize(cx, cy);
    cx = size.cx;
    cy = size.cy;
    m_bSlideMode = narrow || low;
    if (m_bSlideMode)
        m_nOrientation = low ? 1 : 0;
    const CString lib = GetCurrentLib();
    // The rebuilt list keeps the selected thumbnail and the scroll position.
    CString selected;
    int top = 0;
    if (m_listThumbs.m_hWnd) {
        if (const int index = m_listThumbs.GetCurSel(); index >= 0)
            m_listThumbs.GetText(index, selected);
        top = m_listThumbs.GetTopIndex();
    }

    const CSize icon(m_pLibType->cxIcon, m_pLibType->cyIcon);
    if (m_listThumbs.m_hWnd)
        m_listThumbs.DestroyWindow();
    if (m_bSlideMode) {
        const bool horizontal = m_nOrientation == 1;
        if (m_scrollBar.m_hWnd)
            m_scrollBar.DestroyWindow();
        const int arrows
            = horizontal ? 2 * GetSystemMetrics(SM_CXHSCROLL) : 2 * GetSystemMetrics(SM_CYVSCROLL);
        CRect button, list, scroll;
        if (horizontal) {
            button = CRect(0, 0, kButtonSize, cy);
            list = CRect(kButtonSize, 0, cx - arrows, cy);
            scroll = CRect(cx - arrows, 0, cx, cy);
        } else {
            button = CRect(0, 0, cx, kButtonSize);
            list = CRect(0, kButtonSize, cx, cy - arrows);
            scroll = CRect(0, cy - arrows, cx, cy);
        }
        m_scrollBar.Create(
            WS_CHILD | WS_TABSTOP | (horizontal ? SBS_HORZ : SBS_VERT), scroll, this, IDC_LIBRARY_SCROLL);
        m_scrollBar.ShowWindow(SW_SHOW);
        m_scrollBar.EnableWindow(TRUE);
        m_comboLib.ShowWindow(SW_HIDE);
        m_comboLib.EnableWindow(FALSE);
        m_btnSelect.MoveWindow(&button);
        m_btnSelect.ShowWindow(SW_SHOW);
        m_btnSelect.EnableWindow(TRUE);
        m_listThumbs.Create(horizontal ? kThumbStyleHorizontalStrip : kThumbStyleVerticalStrip, icon, list,
            this, IDC_LIBRARY_THUMBS);
        RenewToolTip(lib);
    } else {
        m_scrollBar.ShowWindow(SW_HIDE);
        m_scrollBar.EnableWindow(FALSE);
        m_comboLib.ShowWindow(SW_SHOW);
        m_comboLib.EnableWindow(TRUE);
        m_comboLib.MoveWindow(0, 0, cx, cy);
        m_btnSelect.ShowWindow(SW_HIDE);
        m_btnSelect.EnableWindow(FALSE);
        const int field = SelectionFieldHeight();
        m_listThumbs.Create(
            kThumbStyleNormal, icon, CRect(0, field + kListGap, cx, cy), this, IDC_LIBRARY_THUMBS);
    }
    ShowLibrary();
    if (!selected.IsEmpty())
        for (int i = 0; i < m_listThumbs.GetCount(); ++i) {
            CString text;
            m_listThumbs.GetText(i, text);
            if (text == selected) {
                m_listThumbs.SetCurSel(i);
                break;
            }
        }
    m_listThumbs.SetTopIndex(std::min(top, std::max(0, m_listThumbs.GetCount() - 1)));

    m_bInLayout = 1;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    m_bInLayout = 0;
}
