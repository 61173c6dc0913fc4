// DLibrary's size rules and layout: normal mode (the library list over a multi-column
// thumbnail list) and the two slide-mode strips (library button, one-thumbnail list, scroll
// arrows).
#include <zqlib/Library.h>

#include "ThumbCache.h"

#include <algorithm>
#include <utility>
#include <vector>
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
    // Index -1 asks a combo box for the height of its selection field instead of a list item.
    // Before the combo exists the field counts as 0.
    return m_comboLib.m_hWnd ? m_comboLib.GetItemHeight(-1) : 0;
}

// The client size that normal mode needs to show the given columns and rows. With 32 x 32 icons,
// 2-pixel edges and a 16-pixel field, 2 x 1 cells need 2 * 35 + 4 = 74 across and 35 + 16 + 4 + 5
// = 60 down. Without a library type there is no cell size, hence 0 x 0.
CSize DLibrary::GetMinSize(CSize cells)
{
    if (!m_pLibType)
        return CSize(0, 0);
    const CSize cell(m_pLibType->cxIcon + kCellMargin, m_pLibType->cyIcon + kCellMargin);
    return CSize(cells.cx * cell.cx + 2 * GetSystemMetrics(SM_CXEDGE),
        cells.cy * cell.cy + SelectionFieldHeight() + 2 * GetSystemMetrics(SM_CYEDGE) + kListGap);
}

// The size of a strip showing `count` thumbnails along its length. Only the long side grows by the
// count, the two scroll arrows and the library button; with 32-pixel icons, 2-pixel edges and
// 17-pixel arrows, two thumbnails take 70 + 4 + 34 + 10 = 118.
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

// Too narrow for two columns gives a vertical strip, otherwise too low for one row gives a
// horizontal one; the width test comes first and wins when both hold. A strip is fixed across and
// at least two thumbnails long: with the figures of GetMinSizeAlt, a width of 60 is below 74 and
// becomes 39, and the height is raised to at least 118.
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
    // Before the window exists the setters just store their value.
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
    // The flag stops the nested call that arrives through OnSize when SetWindowPos below changes
    // the size. Without a library type no cell size is known to lay out with.
    if (m_bInLayout || !m_pLibType)
        return;
    // These tests must match those in AdjustSize, and must run on the size as given: once
    // adjusted, cx and cy no longer tell which case applied.
    const bool narrow = cx < GetMinSize(CSize(2, 1)).cx;
    const bool low = !narrow && cy < GetMinSize(CSize(1, 1)).cy;
    const CSize size = AdjustSize(cx, cy);
    cx = size.cx;
    cy = size.cy;
    // The size decides the mode here, replacing whatever was stored before. The orientation is
    // touched only in slide mode, so normal mode keeps the last one.
    m_bSlideMode = narrow || low;
    if (m_bSlideMode)
        m_nOrientation = low ? 1 : 0;
    const ListShape shape = !m_bSlideMode ? ListShape::Normal
        : m_nOrientation == 1             ? ListShape::HorizontalStrip
                                          : ListShape::VerticalStrip;
    // The list's style and the scroll bar's direction are chosen when their windows are created,
    // so a new shape needs new windows; within the same shape they are merely moved.
    const bool rebuild = shape != m_listShape || !m_listThumbs.m_hWnd;
    m_listShape = shape;

    CRect list;
    if (m_bSlideMode) {
        const bool horizontal = shape == ListShape::HorizontalStrip;
        // The scroll bar is just as long as its two arrows, leaving no track between them. In a
        // horizontal strip 200 wide with 17-pixel arrows, the button takes 0 to 10, the list 10 to
        // 166 and the scroll bar 166 to 200.
        const int arrows
            = horizontal ? 2 * GetSystemMetrics(SM_CXHSCROLL) : 2 * GetSystemMetrics(SM_CYVSCROLL);
        CRect button, scroll;
        if (horizontal) {
            button = CRect(0, 0, kButtonSize, cy);
            list = CRect(kButtonSize, 0, cx - arrows, cy);
            scroll = CRect(cx - arrows, 0, cx, cy);
        } else {
            button = CRect(0, 0, cx, kButtonSize);
            list = CRect(0, kButtonSize, cx, cy - arrows);
            scroll = CRect(0, cy - arrows, cx, cy);
        }
        if (rebuild) {
            if (m_scrollBar.m_hWnd)
                m_scrollBar.DestroyWindow();
            m_scrollBar.Create(
                WS_CHILD | WS_TABSTOP | (horizontal ? SBS_HORZ : SBS_VERT), scroll, this, IDC_LIBRARY_SCROLL);
        } else {
            m_scrollBar.MoveWindow(&scroll);
        }
        m_scrollBar.ShowWindow(SW_SHOW);
        m_scrollBar.EnableWindow(TRUE);
        // The hidden combo is disabled as well, and the button stands in for it. Normal mode swaps
        // the two back.
        m_comboLib.ShowWindow(SW_HIDE);
        m_comboLib.EnableWindow(FALSE);
        m_btnSelect.MoveWindow(&button);
        m_btnSelect.ShowWindow(SW_SHOW);
        m_btnSelect.EnableWindow(TRUE);
        RenewToolTip(GetCurrentLib());
    } else {
        m_scrollBar.ShowWindow(SW_HIDE);
        m_scrollBar.EnableWindow(FALSE);
        m_comboLib.ShowWindow(SW_SHOW);
        m_comboLib.EnableWindow(TRUE);
        m_comboLib.MoveWindow(0, 0, cx, cy);
        m_btnSelect.ShowWindow(SW_HIDE);
        m_btnSelect.EnableWindow(FALSE);
        list = CRect(0, SelectionFieldHeight() + kListGap, cx, cy);
    }
    if (rebuild)
        RebuildThumbList(shape, list);
    else
        m_listThumbs.MoveWindow(&list);

    // Set just around the resize, whose WM_SIZE would otherwise start a second layout inside this
    // one.
    m_bInLayout = 1;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    m_bInLayout = 0;
}

void DLibrary::RebuildThumbList(ListShape shape, const CRect& rect)
{
    // The entries move to the new list as they are, thumbnails read so far included, with the
    // selection and the scroll position: the files are listed again only when a library is
    // shown.
    std::vector<std::pair<CString, DWORD_PTR>> entries;
    int selected = LB_ERR;
    int top = 0;
    if (m_listThumbs.m_hWnd) {
        entries.reserve(static_cast<size_t>(m_listThumbs.GetCount()));
        const int wasSelected = m_listThumbs.GetCurSel();
        for (int i = 0; i < m_listThumbs.GetCount(); ++i) {
            const DWORD_PTR data = m_listThumbs.GetItemData(i);
            // Detaches the entry from the old list, so that destroying the window cannot release
            // data the new list is about to take over.
            m_listThumbs.SetItemData(i, 0);
            // An entry whose thumbnail failed goes now; the old list would have dropped it.
            if (data && reinterpret_cast<const zqlib::ThumbEntry*>(data)->unreadable) {
                DLibThumbList::DeleteEntry(data);
                continue;
            }
            // Dropped entries shift the ones after them: if item 5 was selected and one before it
            // is dropped, it becomes 4. If the selected entry itself is dropped, `selected` stays
            // LB_ERR and nothing is selected.
            if (i == wasSelected)
                selected = static_cast<int>(entries.size());
            CString text;
            m_listThumbs.GetText(i, text);
            entries.emplace_back(text, data);
        }
        top = m_listThumbs.GetTopIndex();
        m_listThumbs.DestroyWindow();
    }
    const DWORD style = shape == ListShape::Normal ? kThumbStyleNormal
        : shape == ListShape::HorizontalStrip      ? kThumbStyleHorizontalStrip
                                                   : kThumbStyleVerticalStrip;
    m_listThumbs.Create(style, CSize(m_pLibType->cxIcon, m_pLibType->cyIcon), rect, this, IDC_LIBRARY_THUMBS);
    // Painting is held back while the entries go in, then turned on again and followed by one
    // repaint at the end.
    m_listThumbs.SendMessage(WM_SETREDRAW, FALSE);
    for (const auto& [text, data] : entries) {
        const int index = m_listThumbs.AddString(text);
        // AddString answers a negative value on failure. The entry then has no list to own it and
        // must be deleted here, or it would leak.
        if (index >= 0)
            m_listThumbs.SetItemData(index, data);
        else
            m_listThumbs.DeleteEntry(data);
    }
    m_listThumbs.SendMessage(WM_SETREDRAW, TRUE);
    if (selected >= 0)
        m_listThumbs.SetCurSel(selected);
    m_listThumbs.SetTopIndex(top);
    m_listThumbs.Invalidate();
}
