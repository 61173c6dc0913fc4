// The list box class: items drawn in rows or columns, owner-drawn items, scrolling, mouse and
// keyboard selection, and the LB_* messages over the list model.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>
#include "controls/ListBoxModel.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>

namespace user {

namespace {

struct ListBoxState {
    ListBoxModel model;
    HFONT font = nullptr;
    int itemHeight = 16;
    int columnWidth = 0; // multi-column lists; 0 until the font is known
    bool columnWidthSet = false;
    int top = 0;
    int horizontalExtent = 0;
    bool focused = false;
};

ControlStates<ListBoxState> g_lists;

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
bool HasStrings(DWORD style)
{
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}
bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool Notifies(HWND hwnd)
{
    return (StyleOf(hwnd) & LBS_NOTIFY) != 0;
}

// A list box inside a combo box: the combo keeps the focus and hears of every change.
bool IsComboList(HWND hwnd)
{
    char name[16] {};
    return GetClassNameA(GetParent(hwnd), name, sizeof name) > 0 && CompareNoCase(name, WC_COMBOBOXA) == 0;
}

int AverageCharWidth(HFONT font)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    ScopedFont scoped(hdc, font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    DeleteDC(hdc);
    return std::max<int>(1, tm.tmAveCharWidth);
}

// The default width of a column in a multi-column list: fifteen average characters of the
// list's font.
int DefaultColumnWidth(HFONT font)
{
    return 15 * AverageCharWidth(font);
}

int RowsPerPage(HWND hwnd, const ListBoxState& s)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, static_cast<int>(rc.bottom - rc.top) / std::max(1, s.itemHeight));
}

int ItemHeight(HWND hwnd, const ListBoxState& s, int index)
{
    if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && s.model.Valid(index) && s.model.Item(index).height > 0)
        return s.model.Item(index).height;
    return s.itemHeight;
}

bool IsMultiColumn(HWND hwnd)
{
    return (StyleOf(hwnd) & LBS_MULTICOLUMN) != 0;
}

RECT ItemRect(HWND hwnd, const ListBoxState& s, int index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsMultiColumn(hwnd)) {
        const int rows = RowsPerPage(hwnd, s);
        const int offset = index - s.top;
        const int column = offset >= 0 ? offset / rows : -1 - (-offset - 1) / rows;
        const int row = offset - column * rows;
        const int x = column * s.columnWidth;
        return { x, row * s.itemHeight, x + s.columnWidth, (row + 1) * s.itemHeight };
    }
    int y = 0;
    if (index >= s.top) {
        for (int i = s.top; i < index; ++i)
            y += ItemHeight(hwnd, s, i);
    } else {
        for (int i = index; i < s.top; ++i)
            y -= ItemHeight(hwnd, s, i);
    }
    return { 0, y, client.right, y + ItemHeight(hwnd, s, index) };
}

int ItemAt(HWND hwnd, const ListBoxState& s, POINT pt)
{
    for (int i = s.top; i < s.model.Count(); ++i) {
        const RECT rc = ItemRect(hwnd, s, i);
        if (Contains(rc, pt))
            return i;
        RECT client;
        GetClientRect(hwnd, &client);
        if (rc.top >= client.bottom && !IsMultiColumn(hwnd))
            break;
    }
    return -1;
}

void UpdateScrollBar(HWND hwnd, const ListBoxState& s)
{
    const DWORD style = StyleOf(hwnd);
    const bool vertical = !IsMultiColumn(hwnd);
    if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL)))
        return;
    const int rows = RowsPerPage(hwnd, s);
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    if (vertical) {
        si.nMax = std::max(0, s.model.Count() - 1);
        si.nPage = static_cast<UINT>(rows);
        si.nPos = s.top;
    } else {
        si.nMax = std::max(0, (s.model.Count() - 1) / rows);
        si.nPage = 1;
        si.nPos = s.top / rows;
    }
    SetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si, TRUE);
}

void SetTop(HWND hwnd, ListBoxState& s, int top)
{
    const int count = s.model.Count();
    const int rows = RowsPerPage(hwnd, s);
    top = IsMultiColumn(hwnd) ? top / rows * rows : std::min(top, std::max(0, count - rows));
    top = std::clamp(top, 0, std::max(0, count - 1));
    if (top == s.top)
        return;
    s.top = top;
    UpdateScrollBar(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListBoxState& s, int index)
{
    if (!s.model.Valid(index))
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    const int rows = RowsPerPage(hwnd, s);
    if (IsMultiColumn(hwnd)) {
        const int columns = std::max(1, static_cast<int>(client.right) / std::max(1, s.columnWidth));
        if (index < s.top)
            SetTop(hwnd, s, index);
        else if (index >= s.top + rows * columns)
            SetTop(hwnd, s, index - rows * (columns - 1));
        return;
    }
    if (index < s.top)
        SetTop(hwnd, s, index);
    else if (ItemRect(hwnd, s, index).bottom > client.bottom)
        SetTop(hwnd, s, index - rows + 1);
}

void Changed(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Measure(HWND hwnd, ListBoxState& s, int index)
{
    const DWORD style = StyleOf(hwnd);
    if (!(style & LBS_OWNERDRAWVARIABLE) || !s.model.Valid(index))
        return;
    MEASUREITEMSTRUCT mis { ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), 0,
        static_cast<UINT>(s.itemHeight), s.model.Item(index).data };
    SendMessageA(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (ListBoxState* again = g_lists.Find(hwnd); again && again->model.Valid(index))
        again->model.Item(index).height = std::max<int>(1, static_cast<int>(mis.itemHeight));
}

void DrawItem(HWND hwnd, const ListBoxState& s, HDC hdc, int index, RECT rc)
{
    const DWORD style = StyleOf(hwnd);
    const bool selected = s.model.IsSelected(index);
    const bool focus = s.focused && index == s.model.Caret();
    if (IsOwnerDraw(style)) {
        DRAWITEMSTRUCT dis {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0)
            | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        dis.itemData = s.model.Item(index).data;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (selected) {
        FillSysColor(hdc, rc, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    const std::string& text = s.model.Item(index).text;
    RECT textRect = rc;
    textRect.left += 2;
    SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (focus)
        DrawFocusRect(hdc, &rc);
}

void OnPaint(HWND hwnd, ListBoxState& s)
{
    ControlPaint paint(hwnd, s.font);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const RECT client = paint.Client();
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORLISTBOX);
    FillRect(hdc, &client, background);
    for (int i = s.top; i < s.model.Count(); ++i) {
        const RECT rc = ItemRect(hwnd, s, i);
        if (rc.left >= client.right || (!IsMultiColumn(hwnd) && rc.top >= client.bottom))
            break;
        DrawItem(hwnd, s, hdc, i, rc);
    }
    if (s.focused && s.model.Count() == 0) {
        RECT first { 0, 0, client.right, s.itemHeight };
        DrawFocusRect(hdc, &first);
    }
}

void NotifySelChange(HWND hwnd, bool changed)
{
    if (changed && (Notifies(hwnd) || IsComboList(hwnd)))
        NotifyParent(hwnd, LBN_SELCHANGE);
}

void OnKeyDown(HWND hwnd, ListBoxState& s, WPARAM vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int caret
        = std::max(s.model.Caret(), s.model.Mode() == SelectionMode::Single ? s.model.CurSel() : -1);
    const int rows = RowsPerPage(hwnd, s);
    int target = caret;
    switch (vk) {
    case VK_UP:
        target = caret - 1;
        break;
    case VK_DOWN:
        target = caret + 1;
        break;
    case VK_LEFT:
        target = IsMultiColumn(hwnd) ? caret - rows : caret - 1;
        break;
    case VK_RIGHT:
        target = IsMultiColumn(hwnd) ? caret + rows : caret + 1;
        break;
    case VK_PRIOR:
        target = caret - rows + 1;
        break;
    case VK_NEXT:
        target = caret + rows - 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = s.model.Count() - 1;
        break;
    case VK_SPACE:
        NotifySelChange(hwnd, s.model.ToggleCaret());
        Changed(hwnd);
        return;
    default:
        return;
    }
    if (caret < 0 && (vk == VK_UP || vk == VK_DOWN))
        target = 0;
    const bool changed = s.model.MoveCaret(target, shift, control);
    EnsureVisible(hwnd, s, s.model.Caret());
    Changed(hwnd);
    NotifySelChange(hwnd, changed);
}

void OnChar(HWND hwnd, ListBoxState& s, char ch)
{
    if (!HasStrings(StyleOf(hwnd)) || static_cast<unsigned char>(ch) < 0x20)
        return;
    const int found = s.model.FindPrefix(s.model.Caret(), std::string_view(&ch, 1));
    if (found < 0)
        return;
    const bool changed = s.model.MoveCaret(found, false, false);
    EnsureVisible(hwnd, s, found);
    Changed(hwnd);
    NotifySelChange(hwnd, changed);
}

void OnLButtonDown(HWND hwnd, WPARAM keys, POINT pt, bool doubleClick)
{
    if (!IsComboList(hwnd))
        SetFocus(hwnd);
    ListBoxState* again = g_lists.Find(hwnd);
    if (!again)
        return;
    const int index = ItemAt(hwnd, *again, pt);
    if (index < 0)
        return;
    const bool changed = again->model.ClickItem(index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
    Changed(hwnd);
    NotifySelChange(hwnd, changed);
    if (doubleClick && (Notifies(hwnd) || IsComboList(hwnd)) && g_lists.Find(hwnd))
        NotifyParent(hwnd, LBN_DBLCLK);
}

LRESULT CopyText(const ListBoxState& s, HWND hwnd, int index, LPSTR buffer)
{
    if (!s.model.Valid(index) || !buffer)
        return LB_ERR;
    if (!HasStrings(StyleOf(hwnd))) {
        const ULONG_PTR data = s.model.Item(index).data;
        std::memcpy(buffer, &data, sizeof data);
        return sizeof data;
    }
    const std::string& text = s.model.Item(index).text;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT AddOrInsert(HWND hwnd, ListBoxState& s, int index, LPARAM lParam, bool add)
{
    const DWORD style = StyleOf(hwnd);
    std::string text;
    ULONG_PTR data = 0;
    if (HasStrings(style))
        text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    else
        data = static_cast<ULONG_PTR>(lParam);
    const int at = add ? s.model.Add(std::move(text), data) : s.model.Insert(index, std::move(text), data);
    if (at < 0)
        return LB_ERR;
    Measure(hwnd, s, at);
    if (ListBoxState* again = g_lists.Find(hwnd)) {
        UpdateScrollBar(hwnd, *again);
        Changed(hwnd);
    }
    return at;
}

LRESULT OnMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
        return AddOrInsert(hwnd, s, -1, lParam, true);
    case LB_INSERTSTRING:
        return AddOrInsert(hwnd, s, index, lParam, false);
    case LB_DELETESTRING:
        if (!s.model.Delete(index))
            return LB_ERR;
        SetTop(hwnd, s, s.top);
        UpdateScrollBar(hwnd, s);
        Changed(hwnd);
        return s.model.Count();
    case LB_RESETCONTENT:
        s.model.Clear();
        s.top = 0;
        UpdateScrollBar(hwnd, s);
        Changed(hwnd);
        return 0;
    case LB_GETCOUNT:
        return s.model.Count();
    case LB_GETTEXT:
        return CopyText(s, hwnd, index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (!s.model.Valid(index))
            return LB_ERR;
        return HasStrings(StyleOf(hwnd)) ? static_cast<LRESULT>(s.model.Item(index).text.size())
                                         : sizeof(ULONG_PTR);
    case LB_GETITEMDATA:
        return s.model.Valid(index) ? static_cast<LRESULT>(s.model.Item(index).data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!s.model.Valid(index))
            return LB_ERR;
        s.model.Item(index).data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_SETCURSEL: {
        const bool ok = s.model.SetCurSel(index);
        if (ok)
            EnsureVisible(hwnd, s, index);
        Changed(hwnd);
        return ok ? index : LB_ERR;
    }
    case LB_GETCURSEL:
        if (s.model.IsMulti())
            return s.model.Caret() >= 0 ? s.model.Caret() : 0;
        return s.model.CurSel() >= 0 ? s.model.CurSel() : LB_ERR;
    case LB_SETSEL: {
        const int item = static_cast<int>(lParam);
        if (!s.model.SetSel(wParam != 0, item))
            return LB_ERR;
        if (item >= 0) {
            s.model.SetCaret(item);
            if (wParam)
                s.model.SetAnchor(item);
        }
        Changed(hwnd);
        return LB_OKAY;
    }
    case LB_GETSEL:
        return s.model.Valid(index) ? (s.model.IsSelected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return s.model.IsMulti() ? s.model.SelCount() : LB_ERR;
    case LB_GETSELITEMS: {
        if (!s.model.IsMulti() || !lParam)
            return LB_ERR;
        const std::vector<int> items = s.model.SelItems();
        const size_t n = std::min(items.size(), static_cast<size_t>(wParam));
        std::copy_n(items.begin(), n, reinterpret_cast<int*>(lParam));
        return static_cast<LRESULT>(n);
    }
    case LB_SELITEMRANGE:
        if (!s.model.SelectRange(wParam != 0, LOWORD(lParam), HIWORD(lParam)))
            return LB_ERR;
        Changed(hwnd);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        const int first = index;
        const int last = static_cast<int>(lParam);
        // A first index above the last clears the range instead.
        if (!s.model.SelectRange(first <= last, first, last))
            return LB_ERR;
        Changed(hwnd);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX:
        if (!s.model.Valid(index))
            return LB_ERR;
        s.model.SetCaret(index);
        EnsureVisible(hwnd, s, index);
        Changed(hwnd);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return s.model.Caret() >= 0 ? s.model.Caret()
                                    : (s.model.Mode() == SelectionMode::Single ? s.model.CurSel() : 0);
    case LB_SETANCHORINDEX:
        if (!s.model.Valid(index))
            return LB_ERR;
        s.model.SetAnchor(index);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return s.model.Anchor();
    case LB_SETTOPINDEX:
        if (!s.model.Valid(index) && !(index == 0 && s.model.Count() == 0))
            return LB_ERR;
        SetTop(hwnd, s, index);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return s.top;
    case LB_FINDSTRING:
        return HasStrings(StyleOf(hwnd)) && lParam
            ? s.model.FindPrefix(index, reinterpret_cast<LPCSTR>(lParam))
            : LB_ERR;
    case LB_FINDSTRINGEXACT:
        return HasStrings(StyleOf(hwnd)) && lParam
            ? s.model.FindExact(index, reinterpret_cast<LPCSTR>(lParam))
            : LB_ERR;
    case LB_SELECTSTRING: {
        if (!HasStrings(StyleOf(hwnd)) || !lParam)
            return LB_ERR;
        const int found = s.model.FindPrefix(index, reinterpret_cast<LPCSTR>(lParam));
        if (found < 0)
            return LB_ERR;
        if (s.model.IsMulti()) {
            s.model.SetSel(true, found);
            s.model.SetCaret(found);
        } else {
            s.model.SetCurSel(found);
        }
        EnsureVisible(hwnd, s, found);
        Changed(hwnd);
        return found;
    }
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && s.model.Valid(index))
            s.model.Item(index).height = LOWORD(lParam);
        else
            s.itemHeight = LOWORD(lParam);
        UpdateScrollBar(hwnd, s);
        Changed(hwnd);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return ItemHeight(hwnd, s, index);
    case LB_GETITEMRECT:
        if (!lParam || (!s.model.Valid(index) && index != 0))
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, index);
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        const POINT pt = PointOf(lParam);
        const int at = ItemAt(hwnd, s, pt);
        return at >= 0 ? MAKELONG(at, 0) : MAKELONG(std::max(0, s.model.Count() - 1), 1);
    }
    case LB_SETCOLUMNWIDTH:
        s.columnWidth = std::max(1, static_cast<int>(wParam));
        s.columnWidthSet = true;
        Changed(hwnd);
        return 0;
    case LB_SETHORIZONTALEXTENT:
        s.horizontalExtent = static_cast<int>(wParam);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s.horizontalExtent;
    case LB_INITSTORAGE:
        return s.model.Count() + static_cast<int>(wParam);
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const int rows = IsMultiColumn(hwnd) ? RowsPerPage(hwnd, s) : 1;
        const int page = IsMultiColumn(hwnd) ? rows : RowsPerPage(hwnd, s);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            SetTop(hwnd, s, s.top - rows);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, s, s.top + rows);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, s, s.top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, s, s.top + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetTop(hwnd, s, HIWORD(wParam) * rows);
            break;
        }
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, wParam);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, s, static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(hwnd, wParam, PointOf(lParam), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEACTIVATE:
        // A combo box's dropped list takes clicks without taking the activation.
        if (IsComboList(hwnd))
            return MA_NOACTIVATE;
        break;
    case WM_LBUTTONUP:
        if (IsComboList(hwnd))
            NotifyParent(hwnd, kComboListClicked);
        return 0;
    case WM_SETFOCUS:
        s.focused = true;
        Changed(hwnd);
        NoteFocusInDialog(hwnd);
        if (Notifies(hwnd))
            NotifyParent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Changed(hwnd);
        if (Notifies(hwnd))
            NotifyParent(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        UpdateScrollBar(hwnd, s);
        return 0;
    case WM_ENABLE:
        Changed(hwnd);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (!IsOwnerDraw(StyleOf(hwnd)))
            s.itemHeight = FontLineHeight(s.font);
        if (!s.columnWidthSet)
            s.columnWidth = DefaultColumnWidth(s.font);
        UpdateScrollBar(hwnd, s);
        if (lParam)
            Changed(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Init(HWND hwnd, ListBoxState& s, const CREATESTRUCTA& cs)
{
    const auto style = static_cast<DWORD>(cs.style);
    const SelectionMode mode = (style & LBS_NOSEL) ? SelectionMode::None
        : (style & LBS_EXTENDEDSEL)                ? SelectionMode::Extended
        : (style & LBS_MULTIPLESEL)                ? SelectionMode::Multiple
                                                   : SelectionMode::Single;
    s.model = ListBoxModel(mode, (style & LBS_SORT) != 0);
    s.itemHeight = FontLineHeight(nullptr);
    s.columnWidth = DefaultColumnWidth(nullptr);
    if (style & LBS_OWNERDRAWFIXED) {
        // A fixed owner-drawn list asks its owner once for the height of every item.
        MEASUREITEMSTRUCT mis { ODT_LISTBOX, static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)), 0, 0,
            static_cast<UINT>(s.itemHeight), 0 };
        SendMessageA(cs.hwndParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        if (ListBoxState* again = g_lists.Find(hwnd))
            again->itemHeight = std::max<int>(1, static_cast<int>(mis.itemHeight));
    }
}

} // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_NCCREATE && lParam) {
        Init(hwnd, g_lists.Create(hwnd), *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        g_lists.Erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListBoxState* s = g_lists.Find(hwnd);
    return s ? OnMessage(hwnd, *s, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
} catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
}

} // namespace user
