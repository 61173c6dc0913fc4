// The toolbar control: buttons drawn from bitmap strips, separators, check and check-group
// buttons, their states, clicks as WM_COMMAND to the parent, and tooltips for the buttons.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace comctl {

using namespace user;

namespace {

// Keeps a vector of buttons, reached by position or by command, and a list of bitmap strips whose
// pictures share one running number. ButtonRect works out positions on demand, and painting, hit
// testing and the tooltip's rectangles all rest on it. A mouse press is held as an index while the
// window has the capture; a release over the same button applies the check rules and sends
// WM_COMMAND to the chosen window, or else to the parent. The tooltip holds its own list of
// rectangles, so SyncTools sends them again after changes such as adding, deleting or hiding a
// button.
constexpr int kSeparatorWidth = 8;
constexpr int kTopMargin = 2;

// Pictures of equal size side by side in one bitmap, numbered from `first` to first + count - 1.
// Drawing uses `bitmap`; `loaded` owns it only if it came from a module, so a bitmap given by
// handle remains the caller's and must stay alive while the toolbar draws with it.
struct Strip {
    HBITMAP bitmap = nullptr;
    int first = 0; // the image index of the strip's first picture
    int count = 0;
    gdi::GdiObject<HBITMAP> loaded; // the bitmap when the toolbar loaded it from a module
};

struct ToolButton {
    // A picture number for a button, but a width in pixels for a separator, as ButtonRect reads
    // it.
    int image = 0;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    DWORD_PTR data = 0;
    INT_PTR string = 0;
    int width = 0; // a separator's width, or a width set through TB_SETBUTTONINFO
};

ToolButton FromTbButton(const TBBUTTON& tb)
{
    // The values go in by position, so the order of ToolButton's fields matters. The last 0 means
    // no width of its own, and the button takes the common size.
    return ToolButton { tb.iBitmap, tb.idCommand, tb.fsState, tb.fsStyle, tb.dwData, tb.iString, 0 };
}

class ToolBar : public ControlWindow<ToolBar> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    int OnCreate(LPCREATESTRUCTA);
    void OnDestroy();
    // The size is accepted but not kept: buttons are read with the TBBUTTON layout this code is
    // compiled with.
    void OnButtonStructSize(size_t) { }
    int OnAddBitmap(int count, const TBADDBITMAP* add);
    BOOL OnAddButtons(UINT count, const TBBUTTON* buttons);
    BOOL OnInsertButton(int index, const TBBUTTON* button);
    BOOL OnDeleteButton(int index);
    int OnButtonCount() const { return Count(); }
    BOOL OnGetButton(int index, TBBUTTON* out) const;
    int OnCommandToIndex(int command) const { return IndexOfCommand(command); }
    // TB_ENABLEBUTTON, TB_CHECKBUTTON and TB_PRESSBUTTON set one state bit; TB_IS* read one.
    template <BYTE Bit>
    BOOL OnSetStateBit(int command, WORD on)
    {
        return SetStateBit(command, Bit, on != 0);
    }
    template <BYTE Bit>
    BOOL OnHasState(int command) const
    {
        // An unknown command gives -1, which must be tested before indexing; the answer is then
        // FALSE, the same as for a clear bit.
        const int index = IndexOfCommand(command);
        return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & Bit);
    }
    BOOL OnHideButton(int command, WORD hide);
    int OnGetState(int command) const;
    BOOL OnSetState(int command, WORD state);
    BOOL OnGetItemRect(int index, RECT* rc) const;
    BOOL OnSetBitmapSize(WPARAM, WordPair size);
    BOOL OnSetButtonSize(WPARAM, WordPair size);
    void OnAutoSize();
    void OnSetToolTips(HWND tooltips);
    HWND OnSetParent(HWND notify);
    HWND OnGetToolTips() const { return m_tooltips; }
    int OnGetButtonInfo(int command, TBBUTTONINFOA* info) const;
    int OnSetButtonInfo(int command, const TBBUTTONINFOA* info);
    // The tooltip's requests (TTN_NEEDTEXT) go on to the window that gets the commands.
    LRESULT OnNotify(WPARAM id, NMHDR* header);
    void OnMouseMove(UINT, POINT pt);
    void OnLButtonDown(UINT, POINT pt);
    void OnLButtonUp(UINT, POINT pt);
    void OnCaptureChanged(HWND);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_CREATE,           &ToolBar::OnCreate>,
        On<WM_DESTROY,          &ToolBar::OnDestroy>,
        On<TB_BUTTONSTRUCTSIZE, &ToolBar::OnButtonStructSize>,
        On<TB_ADDBITMAP,        &ToolBar::OnAddBitmap>,
        On<TB_ADDBUTTONSA,      &ToolBar::OnAddButtons>,
        On<TB_INSERTBUTTONA,    &ToolBar::OnInsertButton>,
        On<TB_DELETEBUTTON,     &ToolBar::OnDeleteButton>,
        On<TB_BUTTONCOUNT,      &ToolBar::OnButtonCount>,
        On<TB_GETBUTTON,        &ToolBar::OnGetButton>,
        On<TB_COMMANDTOINDEX,   &ToolBar::OnCommandToIndex>,
        On<TB_ENABLEBUTTON,     &ToolBar::OnSetStateBit<TBSTATE_ENABLED>>,
        On<TB_CHECKBUTTON,      &ToolBar::OnSetStateBit<TBSTATE_CHECKED>>,
        On<TB_PRESSBUTTON,      &ToolBar::OnSetStateBit<TBSTATE_PRESSED>>,
        On<TB_HIDEBUTTON,       &ToolBar::OnHideButton>,
        On<TB_ISBUTTONENABLED,  &ToolBar::OnHasState<TBSTATE_ENABLED>>,
        On<TB_ISBUTTONCHECKED,  &ToolBar::OnHasState<TBSTATE_CHECKED>>,
        On<TB_ISBUTTONPRESSED,  &ToolBar::OnHasState<TBSTATE_PRESSED>>,
        On<TB_GETSTATE,         &ToolBar::OnGetState>,
        On<TB_SETSTATE,         &ToolBar::OnSetState>,
        On<TB_GETITEMRECT,      &ToolBar::OnGetItemRect>,
        On<TB_SETBITMAPSIZE,    &ToolBar::OnSetBitmapSize>,
        On<TB_SETBUTTONSIZE,    &ToolBar::OnSetButtonSize>,
        On<TB_AUTOSIZE,         &ToolBar::OnAutoSize>,
        On<TB_SETTOOLTIPS,      &ToolBar::OnSetToolTips>,
        On<TB_SETPARENT,        &ToolBar::OnSetParent>,
        On<TB_GETTOOLTIPS,      &ToolBar::OnGetToolTips>,
        On<TB_GETBUTTONINFOA,   &ToolBar::OnGetButtonInfo>,
        On<TB_SETBUTTONINFOA,   &ToolBar::OnSetButtonInfo>,
        On<WM_NOTIFY,           &ToolBar::OnNotify>,
        On<WM_MOUSEMOVE,        &ToolBar::OnMouseMove>,
        On<WM_LBUTTONDOWN,      &ToolBar::OnLButtonDown>,
        On<WM_LBUTTONUP,        &ToolBar::OnLButtonUp>,
        On<WM_CAPTURECHANGED,   &ToolBar::OnCaptureChanged>,
        On<WM_ERASEBKGND,       &ToolBar::OnEraseBkgnd>,
        On<WM_PAINT,            &ToolBar::OnPaint>>;
    // clang-format on

private:
    int Count() const { return static_cast<int>(m_buttons.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    int IndexOfCommand(int command) const;
    // The layout: where a button lies, which painting, hit testing and the tools all read.
    RECT ButtonRect(int index) const;
    int ButtonAt(POINT pt) const;
    // Looks up the parent at the time of each call, so unless TB_SETPARENT named a window,
    // commands follow a change of parent.
    HWND NotifyTarget() const { return m_notify ? m_notify : GetParent(m_hwnd); }
    // The tooltip learns of every button's rectangle.
    void SyncTools();
    void DrawImage(HDC hdc, int image, RECT box, bool enabled) const;
    void Clicked(int index);
    bool SetStateBit(int command, BYTE bit, bool on);
    // Mouse messages go to the tooltip first, as it needs them to show and hide.
    void RelayToToolTips();

    std::vector<ToolButton> m_buttons;
    std::vector<Strip> m_strips;
    // The number of pictures in all strips so far, which is the number the next strip starts at.
    int m_images = 0;
    SIZE m_bitmapSize { 16, 15 };
    // Seven pixels more than the picture each way, 16 + 7 and 15 + 7; OnSetBitmapSize keeps the
    // same margin as a minimum.
    SIZE m_buttonSize { 23, 22 };
    HWND m_notify = nullptr; // the window that receives commands (TB_SETPARENT)
    HWND m_tooltips = nullptr;
    int m_pressed = -1; // the index held down with the mouse
    // False while the held button has the pointer outside it; it then loses its held-down look,
    // and a release there does not click.
    bool m_pressedInside = false;
};

// The first match wins if two buttons share a command. Separators are passed over, so one that
// happens to carry the same number cannot be found in a button's place.
int ToolBar::IndexOfCommand(int command) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].command == command && !(m_buttons[i].style & TBSTYLE_SEP))
            return static_cast<int>(i);
    return -1;
}

RECT ToolBar::ButtonRect(int index) const
{
    int x = 0;
    // Walks from the left edge and adds up widths until it reaches the index. A hidden button
    // takes no room, so those after it close up, and its own rectangle is empty.
    for (int i = 0; i <= index; ++i) {
        const ToolButton& b = m_buttons[static_cast<size_t>(i)];
        if (b.state & TBSTATE_HIDDEN) {
            if (i == index)
                return { x, kTopMargin, x, kTopMargin };
            continue;
        }
        // A width of zero or less falls back to the default. With a standard button, a separator
        // whose image is 0 and another standard button, the last one runs from 23 + 8 = 31 to 54.
        const int width = (b.style & TBSTYLE_SEP) ? (b.image > 0 ? b.image : kSeparatorWidth)
                                                  : (b.width > 0 ? b.width : m_buttonSize.cx);
        if (i == index)
            return { x, kTopMargin, x + width, kTopMargin + m_buttonSize.cy };
        x += width;
    }
    return {};
}

int ToolBar::ButtonAt(POINT pt) const
{
    // Disabled buttons are found as well; OnLButtonDown tests the state itself before it accepts a
    // press.
    for (int i = 0; i < Count(); ++i)
        if (!(m_buttons[static_cast<size_t>(i)].style & TBSTYLE_SEP) && Contains(ButtonRect(i), pt))
            return i;
    return -1;
}

void ToolBar::SyncTools()
{
    if (!m_tooltips)
        return;
    for (int i = 0; i < Count(); ++i) {
        const ToolButton& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBSTYLE_SEP)
            continue;
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.hwnd = m_hwnd;
        // Together with the window, the command identifies the tool, and OnDeleteButton uses the
        // same pair to remove it. The text is left as a callback, so the tooltip asks this window
        // for it when needed and OnNotify passes the question on.
        info.uId = static_cast<UINT_PTR>(b.command);
        info.rect = ButtonRect(i);
        info.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(m_tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void ToolBar::DrawImage(HDC hdc, int image, RECT box, bool enabled) const
{
    for (const Strip& strip : m_strips) {
        if (image < strip.first || image >= strip.first + strip.count)
            continue;
        const gdi::GdiObject<HDC> sourceDC(CreateCompatibleDC(hdc));
        const HDC source = sourceDC.Get();
        // Declared after sourceDC so that the selection ends before that DC is deleted. A bitmap
        // can be selected into only one DC at a time, and the next button may need the same strip.
        const gdi::ScopedSelect selection(source, strip.bitmap);
        const int x = box.left + (gdi::Width(box) - m_bitmapSize.cx) / 2;
        const int y = box.top + (gdi::Height(box) - m_bitmapSize.cy) / 2;
        // The number counts across strips, so the strip's first is taken off. With strips of 5 and
        // 3 pictures, each 16 wide, image 6 is the second picture of the second strip, at x = (6 -
        // 5) * 16 = 16.
        const int sourceX = (image - strip.first) * m_bitmapSize.cx;
        if (enabled) {
            BitBlt(hdc, x, y, m_bitmapSize.cx, m_bitmapSize.cy, source, sourceX, 0, SRCCOPY);
        } else {
            // Disabled pictures are etched: dark pixels become a shadow over a highlight.
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (int py = 0; py < m_bitmapSize.cy; ++py)
                for (int px = 0; px < m_bitmapSize.cx; ++px) {
                    const COLORREF c = GetPixel(source, sourceX + px, py);
                    // The weights add up to 100, so the result stays within 0 to 255. Pure red
                    // gives 76 and is etched; a grey of 200 gives 200 and is left out like the
                    // background.
                    const int luma = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                    if (c == face || luma >= 192)
                        continue;
                    // Rows and columns run upwards, so where the next pixel down and right is dark
                    // too, its shadow later paints over this highlight. The highlight thus remains
                    // only along the lower right edges of the picture.
                    SetPixelV(hdc, x + px + 1, y + py + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
                    SetPixelV(hdc, x + px, y + py, GetSysColor(COLOR_BTNSHADOW));
                }
        }
        return;
    }
}

void ToolBar::OnDraw(HDC hdc, const RECT& client)
{
    FillSysColor(hdc, client, COLOR_BTNFACE);
    for (int i = 0; i < Count(); ++i) {
        const ToolButton& b = m_buttons[static_cast<size_t>(i)];
        if ((b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN))
            continue;
        const RECT rc = ButtonRect(i);
        const bool held = m_pressed == i;
        // A pressed or checked state keeps the button down by itself; the mouse holds it down only
        // while the pointer is on it.
        const bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || (held && m_pressedInside);
        FillSysColor(hdc, rc, COLOR_BTNFACE);
        RECT edge = rc;
        DrawEdge(hdc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // The inset of two pixels keeps the edge just drawn. While the mouse holds the button, it
        // shows the plain face instead.
        if ((b.state & TBSTATE_CHECKED) && !held)
            FillSysColor(hdc, Inflate(rc, -2, -2), COLOR_3DLIGHT);
        DrawImage(hdc, b.image, down ? Offset(rc, 1, 1) : rc, (b.state & TBSTATE_ENABLED) != 0);
    }
}

void ToolBar::Clicked(int index)
{
    ToolButton& b = m_buttons[static_cast<size_t>(index)];
    if (b.style & TBSTYLE_CHECK) {
        if ((b.style & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
            // A check group: the clicked button stays down and its neighbours in the group rise.
            for (int dir : { -1, 1 })
                for (int i = index + dir; Valid(i); i += dir) {
                    ToolButton& other = m_buttons[static_cast<size_t>(i)];
                    // The group ends at a separator or at the first button without the group
                    // style, in both directions. With A and B, a separator, then C and D, clicking
                    // A lifts B and leaves C and D as they are.
                    if ((other.style & TBSTYLE_SEP) || !(other.style & TBSTYLE_GROUP))
                        break;
                    other.state &= static_cast<BYTE>(~TBSTATE_CHECKED);
                }
            b.state |= TBSTATE_CHECKED;
        } else {
            b.state ^= TBSTATE_CHECKED;
        }
    }
    Invalidate(FALSE);
    // Sent last, with the check states already changed, so the receiver can query them in its
    // handler. That handler may also add or delete buttons, which would leave `b` dangling, so
    // nothing may use it after this call.
    SendMessageA(
        NotifyTarget(), WM_COMMAND, MAKEWPARAM(b.command, BN_CLICKED), reinterpret_cast<LPARAM>(m_hwnd));
}

bool ToolBar::SetStateBit(int command, BYTE bit, bool on)
{
    const int index = IndexOfCommand(command);
    if (index < 0)
        return false;
    BYTE& state = m_buttons[static_cast<size_t>(index)].state;
    // The operators work in int, so the result is cast back to a BYTE; the other state bits keep
    // their values.
    state = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
    Invalidate(FALSE);
    return true;
}

int ToolBar::OnCreate(LPCREATESTRUCTA)
{
    // If the style is missing or the window cannot be made, m_tooltips stays null, and the methods
    // that use it test for that. The zero size does no harm, as a tooltip sizes itself when it
    // shows.
    if (GetStyle() & TBSTYLE_TOOLTIPS)
        m_tooltips = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, "",
            WS_POPUP | WS_BORDER, 0, 0, 0, 0, m_hwnd, nullptr, nullptr, nullptr);
    return 0;
}

void ToolBar::OnDestroy()
{
    // The tooltip can be gone already, for instance if the program supplied it and destroyed it,
    // so the handle is tested first.
    if (m_tooltips && IsWindow(m_tooltips))
        DestroyWindow(m_tooltips);
}

int ToolBar::OnAddBitmap(int count, const TBADDBITMAP* add)
{
    // A module and a resource id name a bitmap the toolbar loads and keeps; the system's
    // standard strips (HINST_COMMCTRL) are no module's, so they fail to load.
    const bool fromModule = add && add->hInst;
    // With a module, nID is a resource id and must fit in 16 bits, or MAKEINTRESOURCEA would cut
    // it to a different id. Without one it is a bitmap handle, to which that limit does not apply.
    if (!add || !add->nID || (fromModule && add->nID > 0xFFFF))
        return -1;
    gdi::GdiObject<HBITMAP> loaded(
        fromModule ? LoadBitmapA(add->hInst, MAKEINTRESOURCEA(add->nID)) : nullptr);
    const HBITMAP bitmap = fromModule ? loaded.Get() : reinterpret_cast<HBITMAP>(add->nID);
    if (!bitmap)
        return -1;
    const int first = m_images;
    // Moving `loaded` hands over ownership and leaves the handle itself unchanged, so the copy in
    // `bitmap` stays good for as long as the strip exists.
    m_strips.push_back(Strip { bitmap, first, count, std::move(loaded) });
    m_images += count;
    // The caller adds this to its own picture numbers: if 5 pictures were there and 3 are added,
    // the result is 5 and the next strip starts at 8.
    return first;
}

BOOL ToolBar::OnAddButtons(UINT count, const TBBUTTON* buttons)
{
    if (!buttons)
        return FALSE;
    for (UINT i = 0; i < count; ++i)
        m_buttons.push_back(FromTbButton(buttons[i]));
    SyncTools();
    Invalidate();
    return TRUE;
}

BOOL ToolBar::OnInsertButton(int index, const TBBUTTON* button)
{
    if (!button)
        return FALSE;
    // Held to the range at both ends: with 4 buttons, -1 inserts at 0 and 9 appends at 4. The
    // negative case is removed before the cast, which would otherwise turn it into a huge
    // position.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), m_buttons.size());
    m_buttons.insert(m_buttons.begin() + static_cast<std::ptrdiff_t>(at), FromTbButton(*button));
    SyncTools();
    Invalidate();
    return TRUE;
}

BOOL ToolBar::OnDeleteButton(int index)
{
    if (!Valid(index))
        return FALSE;
    // The tool must go before the button is erased, because its command is read from the button.
    // The buttons behind it then move left, so SyncTools sends their new rectangles.
    if (m_tooltips) {
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.hwnd = m_hwnd;
        info.uId = static_cast<UINT_PTR>(m_buttons[static_cast<size_t>(index)].command);
        SendMessageA(m_tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_buttons.erase(m_buttons.begin() + index);
    SyncTools();
    Invalidate();
    return TRUE;
}

BOOL ToolBar::OnGetButton(int index, TBBUTTON* out) const
{
    if (!out || !Valid(index))
        return FALSE;
    const ToolButton& b = m_buttons[static_cast<size_t>(index)];
    *out = TBBUTTON {};
    out->iBitmap = b.image;
    out->idCommand = b.command;
    out->fsState = b.state;
    out->fsStyle = b.style;
    out->dwData = b.data;
    out->iString = b.string;
    return TRUE;
}

BOOL ToolBar::OnHideButton(int command, WORD hide)
{
    const bool done = SetStateBit(command, TBSTATE_HIDDEN, hide != 0);
    // Unlike the other state bits, this one moves the buttons to the right of it, so the tooltip
    // needs the new rectangles.
    SyncTools();
    return done;
}

int ToolBar::OnGetState(int command) const
{
    const int index = IndexOfCommand(command);
    // A state is a BYTE, from 0 to 255, so -1 cannot be mistaken for one.
    return index >= 0 ? m_buttons[static_cast<size_t>(index)].state : -1;
}

BOOL ToolBar::OnSetState(int command, WORD state)
{
    const int index = IndexOfCommand(command);
    if (index < 0)
        return FALSE;
    // Replaces the whole state, so a bit the caller leaves out is cleared; only the low byte of
    // the word is kept.
    m_buttons[static_cast<size_t>(index)].state = static_cast<BYTE>(state);
    Invalidate(FALSE);
    return TRUE;
}

BOOL ToolBar::OnGetItemRect(int index, RECT* rc) const
{
    if (!rc || !Valid(index))
        return FALSE;
    *rc = ButtonRect(index);
    return TRUE;
}

BOOL ToolBar::OnSetBitmapSize(WPARAM, WordPair size)
{
    // The floor of 1 keeps the sizes positive. Buttons grow to fit but do not shrink: from the
    // defaults, pictures of 24 by 24 make them 31 by 31, and going back to 16 by 15 leaves them
    // so.
    m_bitmapSize = { std::max<LONG>(1, size.low), std::max<LONG>(1, size.high) };
    m_buttonSize = { std::max<LONG>(m_buttonSize.cx, m_bitmapSize.cx + 7),
        std::max<LONG>(m_buttonSize.cy, m_bitmapSize.cy + 7) };
    return TRUE;
}

BOOL ToolBar::OnSetButtonSize(WPARAM, WordPair size)
{
    m_buttonSize = { std::max<LONG>(1, size.low), std::max<LONG>(1, size.high) };
    SyncTools();
    return TRUE;
}

void ToolBar::OnAutoSize()
{
    const HWND parent = GetParent(m_hwnd);
    RECT rc {};
    if (parent)
        GetClientRect(parent, &rc);
    // One row of buttons with a margin above and below: 22 + 2 * 2 = 26 for the default size. The
    // width is that of the parent's client area, or 0 without a parent.
    const int height = m_buttonSize.cy + 2 * kTopMargin;
    SetWindowPos(m_hwnd, nullptr, 0, 0, gdi::Width(rc), height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolBar::OnSetToolTips(HWND tooltips)
{
    m_tooltips = tooltips;
    SyncTools();
}

HWND ToolBar::OnSetParent(HWND notify)
{
    // Read before the change, and through NotifyTarget, so the caller gets the parent if no window
    // had been set. Passing null makes commands go to the parent again.
    const HWND old = NotifyTarget();
    m_notify = notify;
    return old;
}

int ToolBar::OnGetButtonInfo(int command, TBBUTTONINFOA* info) const
{
    if (!info || info->cbSize != sizeof(TBBUTTONINFOA))
        return -1;
    const int index = IndexOfCommand(command);
    if (index < 0)
        return -1;
    const ToolButton& b = m_buttons[static_cast<size_t>(index)];
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = b.data;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.command;
    // The width as laid out, so a button without its own width reports the common one.
    if (info->dwMask & TBIF_SIZE)
        info->cx = static_cast<WORD>(gdi::Width(ButtonRect(index)));
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
        info->pszText[0] = '\0';
    return index;
}

int ToolBar::OnSetButtonInfo(int command, const TBBUTTONINFOA* info)
{
    if (!info || info->cbSize != sizeof(TBBUTTONINFOA))
        return -1;
    const int index = IndexOfCommand(command);
    if (index < 0)
        return -1;
    ToolButton& b = m_buttons[static_cast<size_t>(index)];
    if (info->dwMask & TBIF_IMAGE)
        b.image = info->iImage;
    if (info->dwMask & TBIF_STATE)
        b.state = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        b.style = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        b.data = info->lParam;
    // From here on the button is found under its new command; the code goes on with the reference
    // it already has and does not look it up again.
    if (info->dwMask & TBIF_COMMAND)
        b.command = info->idCommand;
    // Zero gives the button back the common width, as ButtonRect uses this value only when it is
    // positive.
    if (info->dwMask & TBIF_SIZE)
        b.width = info->cx;
    Invalidate();
    SyncTools();
    return TRUE;
}

LRESULT ToolBar::OnNotify(WPARAM id, NMHDR* header)
{
    // The header is passed by pointer, so text the receiver writes into it for TTN_NEEDTEXT
    // reaches the tooltip that asked.
    return SendMessageA(NotifyTarget(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(header));
}

void ToolBar::RelayToToolTips()
{
    if (!m_tooltips)
        return;
    // The tooltip wants the complete message, while the handlers get just its unpacked arguments,
    // so it is fetched again here.
    MSG relayed = GetCurrentMessage();
    SendMessageA(m_tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void ToolBar::OnMouseMove(UINT, POINT pt)
{
    RelayToToolTips();
    // Relaying can end in the parent's code through the tooltip's notifications, so the toolbar
    // may be gone by now.
    if (IsDestroyed() || m_pressed < 0)
        return;
    const bool inside = ButtonAt(pt) == m_pressed;
    // Repaints only when the pointer crosses the held button's border, not at each move.
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        Invalidate(FALSE);
    }
}

void ToolBar::OnLButtonDown(UINT, POINT pt)
{
    RelayToToolTips();
    if (IsDestroyed())
        return;
    const int at = ButtonAt(pt);
    if (at < 0 || !(m_buttons[static_cast<size_t>(at)].state & TBSTATE_ENABLED))
        return;
    m_pressed = at;
    m_pressedInside = true;
    // With the capture, the moves and the release arrive here even when the pointer is outside the
    // window, so OnLButtonUp can end the press.
    SetCapture(m_hwnd);
    Invalidate(FALSE);
}

void ToolBar::OnLButtonUp(UINT, POINT pt)
{
    RelayToToolTips();
    if (IsDestroyed() || m_pressed < 0)
        return;
    const int pressed = m_pressed;
    const bool inside = ButtonAt(pt) == pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds no press to cancel. The local copy still names the button to click.
    m_pressed = -1;
    ReleaseCapture();
    if (inside && Valid(pressed))
        Clicked(pressed);
    else
        Invalidate(FALSE);
}

void ToolBar::OnCaptureChanged(HWND)
{
    // The capture was lost during a press, so the press is dropped and no command is sent.
    if (m_pressed < 0)
        return;
    m_pressed = -1;
    Invalidate(FALSE);
}

} // namespace

// The class stays inside the unnamed namespace; this function is how code in other source files
// reaches it.
LRESULT CALLBACK ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ToolBar::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
