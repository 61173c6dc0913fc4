// The tab control: a row of tabs over a display area, TCN_SELCHANGING (which may refuse) and
// TCN_SELCHANGE, and the TCM_* messages.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace comctl {

using namespace user;

namespace {

// Keeps a row of tabs as one vector plus a selected index, and answers tab messages, painting,
// mouse and arrow keys from them. No layout is stored: painting, hit testing and the
// item-rectangle message measure the tabs afresh from the current font, texts and image list, so
// there are no cached positions to refresh. The selection changes by two paths: the program's
// messages set it silently, while clicks and arrow keys ask the parent first and tell it
// afterwards. Inserting and deleting also adjust the selected index, so that it stays with its tab
// as positions shift.
constexpr int kTabPadding = 6; // on each side of a tab's text
// Also where the row starts, which leaves the selected tab room to grow: the first tab lies at 2,2
// and stands out to 0,0.
constexpr int kBorder = 2; // the raised edge around the display area
constexpr int kTabImageGap = 3; // between a tab's image and its text

struct Tab {
    std::string text;
    int image = -1;
    LPARAM param = 0;
};

// The selected tab stands out from the row: wider, taller, and over the display area's edge.
RECT StandingOut(const RECT& rc)
{
    // The extra row at the bottom covers the top line of the display area's edge, which OnDraw
    // starts at the row height: 2,2,60,22 becomes 0,0,62,23.
    return { rc.left - kBorder, rc.top - kBorder, rc.right + kBorder, rc.bottom + 1 };
}

// What a tab shows: its text, after its image when the control has an image list.
struct TabFace {
    // Refers to the string inside m_tabs, so a face must not be kept across an insertion or
    // deletion.
    const std::string& text;
    HIMAGELIST images;
    int image;
};

void DrawTab(HDC hdc, RECT rc, const TabFace& face, bool focused, bool enabled)
{
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    // Classic tabs: highlight on the left and top with a cut corner, shadows on the right.
    const gdi::GdiObject<HPEN> light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    const gdi::GdiObject<HPEN> shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    const gdi::GdiObject<HPEN> dark(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
    {
        const gdi::ScopedSelect pen(hdc, light);
        // LineTo does not paint its end point, but the next stroke starts there. Only the last
        // point, at right - 2, stays unpainted, and the dark pen takes over one row below it.
        MoveToEx(hdc, rc.left, rc.bottom - 1, nullptr);
        LineTo(hdc, rc.left, rc.top + 2);
        LineTo(hdc, rc.left + 2, rc.top);
        LineTo(hdc, rc.right - 2, rc.top);
    }
    {
        const gdi::ScopedSelect pen(hdc, dark);
        MoveToEx(hdc, rc.right - 2, rc.top + 1, nullptr);
        LineTo(hdc, rc.right - 1, rc.top + 2);
        LineTo(hdc, rc.right - 1, rc.bottom);
    }
    {
        const gdi::ScopedSelect pen(hdc, shadow);
        MoveToEx(hdc, rc.right - 2, rc.top + 2, nullptr);
        LineTo(hdc, rc.right - 2, rc.bottom);
    }
    RECT textRect = rc;
    int cx = 0, cy = 0;
    if (face.image >= 0 && ImageList_GetIconSize(face.images, &cx, &cy)) {
        const int x = rc.left + kTabPadding;
        ImageList_Draw(face.images, face.image, hdc, x, (rc.top + rc.bottom - cy) / 2, ILD_TRANSPARENT);
        // The padding is taken off again because centring puts it back on both sides. With a tab
        // at 0, a 16-pixel image and 40 pixels of text, the tab is 71 wide and the text rectangle
        // runs from 19 to 71, so the text starts at 25, three pixels after the image ends at 22.
        textRect.left = x + cx + kTabImageGap - kTabPadding;
    }
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(hdc, face.text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused) {
        RECT focus = Inflate(textRect, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
}

void ReadItem(const TCITEMA& item, Tab& tab)
{
    // LPSTR_TEXTCALLBACKA is a marker, not the address of a string, so it is ruled out before the
    // text is read; the tab then keeps the text it had.
    if ((item.mask & TCIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKA)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.param = item.lParam;
}

class TabControl : public ControlWindow<TabControl> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    // Without DLGC_WANTARROWS a dialog would use the arrow keys to move between its controls, and
    // OnKeyDown would not get them.
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    int OnInsertItem(int index, const TCITEMA* item);
    BOOL OnSetItem(int index, const TCITEMA* item);
    BOOL OnGetItem(int index, TCITEMA* item) const;
    BOOL OnDeleteItem(int index);
    BOOL OnDeleteAllItems();
    int OnGetItemCount() const { return Count(); }
    int OnGetCurSel() const { return m_current; }
    // Set by the program: no notifications.
    int OnSetCurSel(int index);
    BOOL OnGetItemRect(int index, RECT* rc) const;
    void OnAdjustRect(BOOL larger, RECT* rc) const;
    void OnLButtonDown(UINT, POINT pt);
    void OnKeyDown(UINT vk, UINT, UINT);
    HIMAGELIST OnGetImageList() const { return m_images; }
    HIMAGELIST OnSetImageList(WPARAM, HIMAGELIST images);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_GETDLGCODE,       &TabControl::OnGetDlgCode>,
        On<TCM_INSERTITEMA,     &TabControl::OnInsertItem>,
        On<TCM_SETITEMA,        &TabControl::OnSetItem>,
        On<TCM_GETITEMA,        &TabControl::OnGetItem>,
        On<TCM_DELETEITEM,      &TabControl::OnDeleteItem>,
        On<TCM_DELETEALLITEMS,  &TabControl::OnDeleteAllItems>,
        On<TCM_GETITEMCOUNT,    &TabControl::OnGetItemCount>,
        On<TCM_GETCURSEL,       &TabControl::OnGetCurSel>,
        On<TCM_GETCURFOCUS,     &TabControl::OnGetCurSel>,
        On<TCM_SETCURSEL,       &TabControl::OnSetCurSel>,
        On<TCM_SETCURFOCUS,     &TabControl::OnSetCurSel>,
        On<TCM_GETITEMRECT,     &TabControl::OnGetItemRect>,
        On<TCM_ADJUSTRECT,      &TabControl::OnAdjustRect>,
        On<TCM_GETIMAGELIST,    &TabControl::OnGetImageList>,
        On<TCM_SETIMAGELIST,    &TabControl::OnSetImageList>,
        On<WM_LBUTTONDOWN,      &TabControl::OnLButtonDown>,
        On<WM_KEYDOWN,          &TabControl::OnKeyDown>,
        On<WM_SETFOCUS,         &TabControl::OnSetFocus>,
        On<WM_KILLFOCUS,        &TabControl::OnKillFocus>,
        On<WM_SETFONT,          &TabControl::OnSetFont>,
        On<WM_GETFONT,          &TabControl::OnGetFont>,
        On<WM_ERASEBKGND,       &TabControl::OnEraseBkgnd>,
        On<WM_PAINT,            &TabControl::OnPaint>>;
    // clang-format on

private:
    int Count() const { return static_cast<int>(m_tabs.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int RowHeight() const;
    int TextWidth(const std::string& text) const;
    // The width of a tab's image and the gap after it; 0 when it shows none.
    int ImageWidth(const Tab& tab) const;
    TabFace FaceOf(int index) const;
    // The layout: a tab's rectangle in the row, as TCM_GETITEMRECT gives it, and as it is shown
    // and hit, the selected one standing out.
    RECT TabRect(int index) const;
    RECT ShownTabRect(int index) const;
    int TabAt(POINT pt) const;
    // Asks the parent, then changes the selection; the parent may refuse.
    void SelectByUser(int index);

    std::vector<Tab> m_tabs;
    // Either -1 for no selection or a valid index. OnDraw tests only for a negative value before
    // indexing m_tabs, so code that removes tabs must correct this too.
    int m_current = -1;
    HIMAGELIST m_images = nullptr; // the caller's; never destroyed here
};

int TabControl::RowHeight() const
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_images, &cx, &cy);
    return std::max(FontLineHeight(m_font), cy) + 6;
}

int TabControl::ImageWidth(const Tab& tab) const
{
    int cx = 0, cy = 0;
    // The same test as in DrawTab, so the room reserved here matches what is drawn there.
    if (tab.image < 0 || !ImageList_GetIconSize(m_images, &cx, &cy))
        return 0;
    return cx + kTabImageGap;
}

TabFace TabControl::FaceOf(int index) const
{
    const Tab& tab = m_tabs[static_cast<size_t>(index)];
    return { tab.text, m_images, tab.image };
}

HIMAGELIST TabControl::OnSetImageList(WPARAM, HIMAGELIST images)
{
    Invalidate();
    return std::exchange(m_images, images);
}

int TabControl::TextWidth(const std::string& text) const
{
    const TextMeasureDC dc(m_font);
    RECT rc { 0, 0, 0, 0 };
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE);
    return gdi::Width(rc);
}

// Adds up the widths of the tabs before this one; the index must be valid, as it is not checked.
// After a first tab 52 wide, a second of 40 spans 54 to 94.
RECT TabControl::TabRect(int index) const
{
    int x = kBorder;
    const auto widthOf
        = [&](const Tab& tab) { return ImageWidth(tab) + TextWidth(tab.text) + 2 * kTabPadding; };
    for (int i = 0; i < index; ++i)
        x += widthOf(m_tabs[static_cast<size_t>(i)]);
    const int width = widthOf(m_tabs[static_cast<size_t>(index)]);
    return { x, kBorder, x + width, RowHeight() };
}

RECT TabControl::ShownTabRect(int index) const
{
    return index == m_current ? StandingOut(TabRect(index)) : TabRect(index);
}

int TabControl::TabAt(POINT pt) const
{
    for (int i = 0; i < Count(); ++i)
        if (Contains(ShownTabRect(i), pt))
            return i;
    return -1;
}

void TabControl::SelectByUser(int index)
{
    // Stops the arrow keys at both ends of the row without wrapping, and keeps a click on the
    // selected tab from sending notifications.
    if (!Valid(index) || index == m_current)
        return;
    NMHDR header {};
    // A nonzero answer refuses the change. The parent's handler may also destroy this control or
    // delete tabs, so both are checked again before the selection is touched.
    if (NotifyParent(header, TCN_SELCHANGING) || IsDestroyed() || !Valid(index))
        return;
    m_current = index;
    Invalidate();
    NMHDR changed {};
    // Sent after m_current is set, so a parent that asks for TCM_GETCURSEL in its handler gets the
    // new tab. Nothing may use the control's members after this call, since the handler can
    // destroy it.
    NotifyParent(changed, TCN_SELCHANGE);
}

void TabControl::OnDraw(HDC hdc, const RECT& client)
{
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORSTATIC);
    if (IsDestroyed())
        return;
    FillRect(hdc, &client, background);
    // The order of painting matters: the edge first, then the other tabs, and the selected tab
    // last so that it lies over its neighbours and the edge.
    RECT body { client.left, RowHeight(), client.right, client.bottom };
    FillSysColor(hdc, body, COLOR_BTNFACE);
    DrawEdge(hdc, &body, EDGE_RAISED, BF_RECT);
    const bool enabled = IsEnabled();
    for (int i = 0; i < Count(); ++i)
        if (i != m_current)
            DrawTab(hdc, ShownTabRect(i), FaceOf(i), false, enabled);
    if (m_current >= 0)
        DrawTab(hdc, ShownTabRect(m_current), FaceOf(m_current), m_focused, enabled);
}

int TabControl::OnInsertItem(int index, const TCITEMA* item)
{
    if (!item || index < 0)
        return -1;
    Tab tab;
    ReadItem(*item, tab);
    const int at = std::min(index, Count());
    m_tabs.insert(m_tabs.begin() + at, std::move(tab));
    // The selection follows its tab: with tab 2 selected, inserting at 1 or 2 makes it 3. This
    // must come before the default below, or the very first tab would be selected and then pushed
    // on to index 1.
    if (m_current >= at)
        ++m_current;
    if (m_current < 0)
        m_current = 0; // the first tab is selected as it comes
    Invalidate();
    return at;
}

BOOL TabControl::OnSetItem(int index, const TCITEMA* item)
{
    if (!item || !Valid(index))
        return FALSE;
    ReadItem(*item, m_tabs[static_cast<size_t>(index)]);
    Invalidate();
    return TRUE;
}

BOOL TabControl::OnGetItem(int index, TCITEMA* item) const
{
    if (!item || !Valid(index))
        return FALSE;
    const Tab& tab = m_tabs[static_cast<size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One byte is kept for the terminator, so longer text is cut: a cchTextMax of 4 turns
        // "Files" into "Fil".
        const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax) - 1);
        std::memcpy(item->pszText, tab.text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    return TRUE;
}

BOOL TabControl::OnDeleteItem(int index)
{
    if (!Valid(index))
        return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    // Deleting the selected tab leaves none selected, and the parent is not notified. Deleting an
    // earlier one moves the index down: with 3 selected, deleting 1 gives 2.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    Invalidate();
    return TRUE;
}

BOOL TabControl::OnDeleteAllItems()
{
    m_tabs.clear();
    m_current = -1;
    Invalidate();
    return TRUE;
}

int TabControl::OnSetCurSel(int index)
{
    const int previous = m_current;
    if (!Valid(index))
        return -1;
    m_current = index;
    Invalidate();
    return previous;
}

BOOL TabControl::OnGetItemRect(int index, RECT* rc) const
{
    if (!rc || !Valid(index))
        return FALSE;
    *rc = TabRect(index);
    return TRUE;
}

void TabControl::OnAdjustRect(BOOL larger, RECT* rc) const
{
    if (!rc)
        return;
    // The display area lies inside the edge, below the row of tabs.
    const int top = RowHeight() + kBorder;
    // A nonzero `larger` turns a display area into the window rectangle around it, and zero does
    // the reverse. With a row height of 22, a window of 0,0,200,100 has the display area
    // 2,24,198,98.
    if (larger)
        *rc = { rc->left - kBorder, rc->top - top, rc->right + kBorder, rc->bottom + kBorder };
    else
        *rc = { rc->left + kBorder, rc->top + top, rc->right - kBorder, rc->bottom - kBorder };
}

void TabControl::OnLButtonDown(UINT, POINT pt)
{
    // Found before SetFocus, whose messages can run other code; hence the IsDestroyed test below
    // and the fresh index check in SelectByUser.
    const int at = TabAt(pt);
    if (!(GetStyle() & TCS_FOCUSNEVER))
        SetFocus(m_hwnd);
    if (at >= 0 && !IsDestroyed())
        SelectByUser(at);
}

void TabControl::OnKeyDown(UINT vk, UINT, UINT)
{
    // With nothing selected, the right arrow picks tab 0, while the left one asks for -2 and is
    // turned away.
    if (vk == VK_LEFT)
        SelectByUser(m_current - 1);
    else if (vk == VK_RIGHT)
        SelectByUser(m_current + 1);
}

} // namespace

LRESULT CALLBACK TabControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return TabControl::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
