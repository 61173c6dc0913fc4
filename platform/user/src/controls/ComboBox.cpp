// The combo box class: a selection field (static or an edit) over a list box, shown below it
// as a drop-down or always, with the CB_* messages and the CBN_* notifications.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

constexpr int kEditId = 1001; // the id the edit of a combo box has always had
constexpr int kListId = 1000;
constexpr int kBorder = 2; // the sunken edge around the field

struct ComboState {
    HFONT font = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    int fieldHeight = 0; // CB_GETITEMHEIGHT(-1): the selection field inside the edge
    int listHeight = 100; // the drop-down list, from the height the combo was made with
    bool dropped = false;
    bool extendedUI = false;
    bool focused = false;
};

ControlStates<ComboState> g_combos;

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
DWORD KindOf(HWND hwnd)
{
    return StyleOf(hwnd) & 3;
}
bool IsDropList(HWND hwnd)
{
    return KindOf(hwnd) == CBS_DROPDOWNLIST;
}
bool IsSimple(HWND hwnd)
{
    return KindOf(hwnd) == CBS_SIMPLE;
}

LRESULT ToList(const ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return s.list ? SendMessageA(s.list, msg, wParam, lParam) : CB_ERR;
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT FieldRect(HWND hwnd, const ComboState& s)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return { 0, 0, rc.right, s.fieldHeight + 2 * kBorder };
}

RECT ButtonRect(HWND hwnd, const ComboState& s)
{
    const RECT field = FieldRect(hwnd, s);
    return { field.right - kBorder - ButtonWidth(), kBorder, field.right - kBorder, field.bottom - kBorder };
}

std::string SelectedText(const ComboState& s)
{
    const int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    if (sel < 0)
        return {};
    const int length = static_cast<int>(ToList(s, LB_GETTEXTLEN, sel, 0));
    std::string text(static_cast<size_t>(std::max(length, 0)) + sizeof(ULONG_PTR), '\0');
    ToList(s, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

// The field shows the list's current item.
void ShowSelection(HWND hwnd, const ComboState& s)
{
    if (s.edit) {
        const std::string text = SelectedText(s);
        SetWindowTextA(s.edit, text.c_str());
        SendMessageA(s.edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ShowDropDown(HWND hwnd, ComboState& s, bool show)
{
    if (IsSimple(hwnd) || s.dropped == show || !s.list)
        return;
    if (show) {
        NotifyParent(hwnd, CBN_DROPDOWN);
        ComboState* again = g_combos.Find(hwnd);
        if (!again)
            return;
        RECT rc;
        GetWindowRect(hwnd, &rc);
        const int count = static_cast<int>(ToList(*again, LB_GETCOUNT, 0, 0));
        const int itemHeight = static_cast<int>(ToList(*again, LB_GETITEMHEIGHT, 0, 0));
        const int wanted = std::max(1, count) * std::max(1, itemHeight) + 2;
        const int height = (StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT) ? again->listHeight
                                                                  : std::min(wanted, again->listHeight);
        again->dropped = true;
        SetWindowPos(again->list, HWND_TOP, rc.left, rc.bottom, rc.right - rc.left,
            std::max(height, itemHeight + 2), SWP_SHOWWINDOW | SWP_NOACTIVATE);
        const int sel = static_cast<int>(ToList(*again, LB_GETCURSEL, 0, 0));
        if (sel >= 0)
            ToList(*again, LB_SETCARETINDEX, sel, 0);
    } else {
        s.dropped = false;
        ShowWindow(s.list, SW_HIDE);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_CLOSEUP);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void OnPaint(HWND hwnd, ComboState& s)
{
    ControlPaint paint(hwnd, s.font);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    RECT field = FieldRect(hwnd, s);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HBRUSH background = ControlColor(hwnd, hdc, s.edit || !enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    DrawEdge(hdc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &field, background);
    if (!IsSimple(hwnd)) {
        const RECT button = ButtonRect(hwnd, s);
        DrawButtonFace(hdc, button, s.dropped);
        DrawArrow(hdc, s.dropped ? Offset(button, 1, 1) : button, ArrowDirection::Down, enabled);
    }
    if (s.edit)
        return;
    RECT item { field.left, field.top, field.right - ButtonWidth(), field.bottom };
    const DWORD style = StyleOf(hwnd);
    const int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT dis {};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (s.focused && !s.dropped ? ODS_SELECTED | ODS_FOCUS : 0)
            | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = item;
        dis.itemData = sel >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, sel, 0)) : 0;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    const RECT inner = Inflate(item, -1, -1);
    if (s.focused && !s.dropped) {
        FillSysColor(hdc, inner, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    const std::string text = SelectedText(s);
    RECT textRect = Inflate(inner, -1, 0);
    DrawControlText(hdc, text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled);
    if (s.focused && !s.dropped)
        DrawFocusRect(hdc, &inner);
}

// Notifications from the list and the edit, turned into the combo's own.
void OnChildCommand(HWND hwnd, ComboState& s, WORD code, HWND from)
{
    if (from == s.list) {
        switch (code) {
        case LBN_SELCHANGE:
            ShowSelection(hwnd, s);
            NotifyParent(hwnd, CBN_SELCHANGE);
            return;
        case LBN_DBLCLK:
            if (IsSimple(hwnd))
                NotifyParent(hwnd, CBN_DBLCLK);
            return;
        case kComboListClicked:
            NotifyParent(hwnd, CBN_SELENDOK);
            if (ComboState* again = g_combos.Find(hwnd))
                ShowDropDown(hwnd, *again, false);
            return;
        }
        return;
    }
    if (from == s.edit) {
        switch (code) {
        case EN_CHANGE:
            NotifyParent(hwnd, CBN_EDITCHANGE);
            return;
        case EN_UPDATE:
            NotifyParent(hwnd, CBN_EDITUPDATE);
            return;
        case EN_SETFOCUS:
            s.focused = true;
            NoteFocusInDialog(hwnd);
            NotifyParent(hwnd, CBN_SETFOCUS);
            return;
        case EN_KILLFOCUS:
            if (GetFocus() == hwnd)
                return;
            s.focused = false;
            if (s.dropped)
                NotifyParent(hwnd, CBN_SELENDCANCEL);
            if (ComboState* again = g_combos.Find(hwnd))
                ShowDropDown(hwnd, *again, false);
            if (g_combos.Find(hwnd))
                NotifyParent(hwnd, CBN_KILLFOCUS);
            return;
        }
    }
}

void OnKeyDown(HWND hwnd, ComboState& s, WPARAM vk)
{
    switch (vk) {
    case VK_F4:
        if (!s.extendedUI)
            ShowDropDown(hwnd, s, !s.dropped);
        return;
    case VK_DOWN:
        if (s.extendedUI && !s.dropped) {
            ShowDropDown(hwnd, s, true);
            return;
        }
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        if (s.dropped) {
            NotifyParent(hwnd, vk == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
            if (ComboState* again = g_combos.Find(hwnd))
                ShowDropDown(hwnd, *again, false);
        }
        return;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        if (s.edit && (vk == VK_HOME || vk == VK_END))
            return;
        break;
    default:
        return;
    }
    ToList(s, WM_KEYDOWN, vk, 0);
}

LRESULT OnSetText(HWND hwnd, ComboState& s, LPCSTR text)
{
    if (s.edit)
        return SendMessageA(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // A drop-down list shows only its items: setting text selects the matching one.
    const int found = text ? static_cast<int>(ToList(
                          s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)))
                           : -1;
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    return found >= 0 ? TRUE : CB_ERR;
}

LRESULT OnMessage(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTMESSAGE : 0);
    case CB_ADDSTRING:
        return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return ToList(s, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return ToList(s, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT, 0, 0);
        if (s.edit)
            SetWindowTextA(s.edit, "");
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_SETCURSEL: {
        const LRESULT result = ToList(s, LB_SETCURSEL, wParam, 0);
        ShowSelection(hwnd, s);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT result = ToList(s, LB_SELECTSTRING, wParam, lParam);
        if (result >= 0)
            ShowSelection(hwnd, s);
        return result;
    }
    case CB_GETITEMHEIGHT:
        return static_cast<int>(wParam) == -1 ? s.fieldHeight : ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) != -1)
            return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
        if (lParam <= 0 || lParam > 255)
            return CB_ERR;
        s.fieldHeight = static_cast<int>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        ShowDropDown(hwnd, s, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped;
    case CB_SETEXTENDEDUI:
        s.extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s.extendedUI;
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam)
            return CB_ERR;
        GetWindowRect(hwnd, reinterpret_cast<RECT*>(lParam));
        reinterpret_cast<RECT*>(lParam)->bottom += s.listHeight;
        return CB_OKAY;
    case CB_LIMITTEXT:
        return s.edit ? SendMessageA(s.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL:
        return s.edit ? SendMessageA(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        return s.edit
            ? (SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lParam)))),
                TRUE)
            : CB_ERR;
    case WM_SETTEXT:
        DefWindowProcA(hwnd, msg, wParam, lParam);
        return OnSetText(hwnd, s, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (s.edit)
            return SendMessageA(s.edit, msg, wParam, lParam);
        const std::string text = SelectedText(s);
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        if (!lParam || wParam == 0)
            return 0;
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(text.data(), n, reinterpret_cast<LPSTR>(lParam));
        reinterpret_cast<LPSTR>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_COMMAND:
        OnChildCommand(hwnd, s, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // The list's owner-draw requests go to the combo's parent as the combo's own.
        const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
        if (msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            dis->CtlType = ODT_COMBOBOX;
            dis->CtlID = id;
        } else {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            mis->CtlType = ODT_COMBOBOX;
            mis->CtlID = id;
        }
        return SendMessageA(GetParent(hwnd), msg, id, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        ComboState* again = g_combos.Find(hwnd);
        if (!again)
            return 0;
        const POINT pt = PointOf(lParam);
        if (!IsSimple(hwnd) && (IsDropList(hwnd) || Contains(ButtonRect(hwnd, *again), pt)))
            ShowDropDown(hwnd, *again, !again->dropped);
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, wParam);
        return 0;
    case WM_CHAR:
        if (!s.edit)
            ToList(s, WM_CHAR, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        if (s.edit) {
            SetFocus(s.edit);
            return 0;
        }
        s.focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s.edit && reinterpret_cast<HWND>(wParam) == s.edit)
            return 0;
        s.focused = false;
        if (s.dropped)
            NotifyParent(hwnd, CBN_SELENDCANCEL); // leaving the open list drops its choice
        if (ComboState* again = g_combos.Find(hwnd)) {
            ShowDropDown(hwnd, *again, false);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        if (g_combos.Find(hwnd))
            NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        s.fieldHeight = FontLineHeight(s.font) + 2;
        for (HWND child : { s.edit, s.list })
            if (child)
                SendMessageA(child, WM_SETFONT, wParam, lParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SIZE:
        if (s.edit) {
            const RECT field = FieldRect(hwnd, s);
            const int right = field.right - kBorder - (IsSimple(hwnd) ? 0 : ButtonWidth());
            MoveWindow(s.edit, kBorder + 1, kBorder, std::max(0, right - kBorder - 1), s.fieldHeight, TRUE);
        }
        if (IsSimple(hwnd) && s.list) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            const int top = s.fieldHeight + 2 * kBorder;
            MoveWindow(s.list, 0, top, rc.right, std::max(0, static_cast<int>(rc.bottom) - top), TRUE);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    case WM_DESTROY:
        // The drop-down list is a popup of its own; it goes with the combo.
        if (s.list && !IsSimple(hwnd))
            DestroyWindow(s.list);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT OnCreate(HWND hwnd, ComboState& s, const CREATESTRUCTA& cs)
{
    const auto style = static_cast<DWORD>(cs.style);
    const DWORD kind = style & 3;
    s.fieldHeight = FontLineHeight(nullptr) + 2;
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT; // the list always scrolls
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    const HINSTANCE instance = cs.hInstance;
    if (kind == CBS_SIMPLE) {
        s.list = CreateWindowExA(0, WC_LISTBOXA, "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
    } else {
        // Owned by the combo so that the list's notifications come to it.
        s.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOXA, "", listStyle | WS_POPUP, 0,
            0, 0, 0, hwnd, nullptr, instance, nullptr);
        // A popup is owned by a top-level window; the combo takes its place as the owner.
        if (s.list)
            SetWindowLongPtrA(s.list, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd));
        s.listHeight = std::max(0, cs.cy - (s.fieldHeight + 2 * kBorder));
    }
    if (!s.list)
        return -1;
    if (kind != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        s.edit = CreateWindowExA(0, WC_EDITA, "", editStyle, 0, 0, 0, 0, hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
        if (!s.edit)
            return -1;
    }
    if (kind != CBS_SIMPLE)
        SetWindowPos(hwnd, nullptr, 0, 0, cs.cx, s.fieldHeight + 2 * kBorder,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

} // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_NCCREATE) {
        g_combos.Create(hwnd);
        // Scroll-bar styles are meant for the list; the combo itself shows none.
        const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        if (style & (WS_VSCROLL | WS_HSCROLL))
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    }
    if (msg == WM_NCDESTROY) {
        g_combos.Erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ComboState* s = g_combos.Find(hwnd);
    if (s && msg == WM_CREATE)
        return lParam ? OnCreate(hwnd, *s, *reinterpret_cast<const CREATESTRUCTA*>(lParam)) : -1;
    return s ? OnMessage(hwnd, *s, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
} catch (const std::bad_alloc&) {
    return CB_ERRSPACE;
}

} // namespace user
