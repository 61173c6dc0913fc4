// The edit class (single line): typing, caret and selection, limits, read-only, password and
// number styles, and the EN_* notifications.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>
#include "controls/EditClipboard.h"
#include "controls/EditModel.h"
#include "controls/ListBoxModel.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/MessageBox.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace user {

namespace {

constexpr int kMargin = 2; // pixels between the border and the text
constexpr size_t kMaxLimit = 0x7FFFFFFE;

struct EditState {
    HFONT font = nullptr;
    EditModel model;
    char passwordChar = 0;
    size_t firstVisible = 0; // the first character shown (horizontal scrolling)
    bool focused = false;
    bool modified = false;
};

ControlStates<EditState> g_edits;

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

std::string Shown(const EditState& s)
{
    return s.passwordChar ? std::string(s.model.Text().size(), s.passwordChar) : s.model.Text();
}

// Pixel offsets of every character boundary of the shown text, from its first character.
std::vector<int> Boundaries(HWND hwnd, const EditState& s)
{
    const std::string text = Shown(s);
    std::vector<int> x(text.size() + 1, 0);
    if (text.empty())
        return x;
    HDC hdc = GetDC(hwnd);
    ScopedFont font(hdc, s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    std::vector<INT> dx(text.size());
    SIZE size {};
    GetTextExtentExPointA(hdc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, dx.data(), &size);
    ReleaseDC(hwnd, hdc);
    for (size_t i = 0; i < text.size(); ++i)
        x[i + 1] = dx[i];
    return x;
}

int TextAreaWidth(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max<int>(0, rc.right - rc.left - 2 * kMargin);
}

// Keeps the caret in view by moving the first visible character.
void ScrollToCaret(HWND hwnd, EditState& s)
{
    const std::vector<int> x = Boundaries(hwnd, s);
    const size_t caret = s.model.Caret();
    s.firstVisible = std::min(s.firstVisible, caret);
    const int width = TextAreaWidth(hwnd);
    while (s.firstVisible < caret && x[caret] - x[s.firstVisible] > width)
        ++s.firstVisible;
}

size_t PositionAt(HWND hwnd, const EditState& s, int clientX)
{
    const std::vector<int> x = Boundaries(hwnd, s);
    const int target = clientX - kMargin + x[s.firstVisible];
    for (size_t i = s.firstVisible; i + 1 < x.size(); ++i)
        if (target < (x[i] + x[i + 1]) / 2)
            return i;
    return x.size() - 1;
}

void SyncWindowText(HWND hwnd, const EditState& s)
{
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.model.Text().c_str()));
}

// After the model changed through the user or EM_REPLACESEL: redraw and tell the parent.
void Changed(HWND hwnd, EditState& s)
{
    s.modified = true;
    SyncWindowText(hwnd, s);
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void Replace(HWND hwnd, EditState& s, std::string_view text)
{
    const EditModel before = s.model;
    const EditModel::ReplaceResult result = s.model.ReplaceSel(text);
    if (result.refused) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Without ES_AUTOHSCROLL the text may not grow past the visible width.
    if (result.changed && !(StyleOf(hwnd) & ES_AUTOHSCROLL)
        && Boundaries(hwnd, s).back() > TextAreaWidth(hwnd)) {
        s.model = before;
        NotifyParent(hwnd, EN_MAXTEXT);
        return;
    }
    if (result.changed)
        Changed(hwnd, s);
    if (result.truncated && g_edits.Find(hwnd))
        NotifyParent(hwnd, EN_MAXTEXT);
}

void OnChar(HWND hwnd, EditState& s, char ch)
{
    // Ctrl+C, Ctrl+X and Ctrl+V arrive as control characters.
    switch (ch) {
    case 0x03:
        SendMessageA(hwnd, WM_COPY, 0, 0);
        return;
    case 0x18:
        SendMessageA(hwnd, WM_CUT, 0, 0);
        return;
    case 0x16:
        SendMessageA(hwnd, WM_PASTE, 0, 0);
        return;
    }
    if (StyleOf(hwnd) & ES_READONLY)
        return;
    if (ch == '\b') {
        if (s.model.DeleteBack())
            Changed(hwnd, s);
        return;
    }
    if (static_cast<unsigned char>(ch) < 0x20)
        return;
    Replace(hwnd, s, std::string_view(&ch, 1));
}

void OnKeyDown(HWND hwnd, EditState& s, WPARAM vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const size_t caret = s.model.Caret();
    switch (vk) {
    case VK_LEFT:
        s.model.MoveTo(
            !shift && s.model.HasSelection() ? s.model.SelStart() : (caret ? caret - 1 : 0), shift);
        break;
    case VK_RIGHT:
        s.model.MoveTo(!shift && s.model.HasSelection() ? s.model.SelEnd() : caret + 1, shift);
        break;
    case VK_HOME:
        s.model.MoveTo(0, shift);
        break;
    case VK_END:
        s.model.MoveTo(s.model.Text().size(), shift);
        break;
    case VK_DELETE:
        if (!(StyleOf(hwnd) & ES_READONLY) && s.model.DeleteForward())
            Changed(hwnd, s);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
    case VK_PRIOR:
    case VK_NEXT: {
        // The edit of a combo box leaves the list keys to the combo.
        char name[16] {};
        const HWND parent = GetParent(hwnd);
        if (GetClassNameA(parent, name, sizeof name) > 0 && CompareNoCase(name, WC_COMBOBOXA) == 0)
            SendMessageA(parent, WM_KEYDOWN, vk, 0);
        return;
    }
    default:
        return;
    }
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OnPaint(HWND hwnd, EditState& s)
{
    ControlPaint paint(hwnd, s.font);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const DWORD style = StyleOf(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HBRUSH background
        = ControlColor(hwnd, hdc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    const RECT rc = paint.Client();
    FillRect(hdc, &rc, background);
    if (!enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const std::string text = Shown(s);
    const std::vector<int> x = Boundaries(hwnd, s);
    const int origin = kMargin - x[s.firstVisible];
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    const int top = (rc.bottom - rc.top - tm.tmHeight) / 2;
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, origin, top, text.c_str(), static_cast<int>(text.size()));
    const bool showSelection = s.focused || (style & ES_NOHIDESEL);
    if (showSelection && s.model.HasSelection()) {
        const size_t from = s.model.SelStart();
        const size_t to = s.model.SelEnd();
        RECT sel { origin + x[from], top, origin + x[to], top + tm.tmHeight };
        FillSysColor(hdc, sel, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(hdc, sel.left, top, text.c_str() + from, static_cast<int>(to - from));
    }
    if (s.focused) {
        // The caret: a one-pixel bar drawn by inversion at the caret position.
        const int cx = origin + x[s.model.Caret()];
        RECT caret { cx, top, cx + 1, top + tm.tmHeight };
        InvertRect(hdc, &caret);
    }
}

LRESULT OnGetSel(const EditState& s, WPARAM wParam, LPARAM lParam)
{
    const auto start = static_cast<DWORD>(s.model.SelStart());
    const auto end = static_cast<DWORD>(s.model.SelEnd());
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = end;
    return (start > 0xFFFF || end > 0xFFFF) ? -1 : MAKELONG(start, end);
}

LRESULT OnMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        s.model.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        s.firstVisible = 0;
        s.modified = false;
        SyncWindowText(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        const std::string& text = s.model.Text();
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<LPSTR>(lParam), text.data(), n);
        reinterpret_cast<LPSTR>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.model.Text().size());
    case EM_GETSEL:
        return OnGetSel(s, wParam, lParam);
    case EM_SETSEL:
        s.model.SetSel(
            static_cast<long>(static_cast<int>(wParam)), static_cast<long>(static_cast<int>(lParam)));
        ScrollToCaret(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_REPLACESEL:
        Replace(hwnd, s, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return 0;
    case EM_LIMITTEXT:
        s.model.SetLimit(wParam ? std::min<size_t>(wParam, kMaxLimit) : kMaxLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.model.Limit());
    case EM_GETMODIFY:
        return s.modified;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = StyleOf(hwnd);
        SetWindowLongA(
            hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        s.passwordChar = static_cast<char>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(s.passwordChar);
    case EM_CANUNDO:
        return s.model.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        if (!s.model.Undo())
            return FALSE;
        Changed(hwnd, s);
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        s.model.ForgetUndo();
        return 0;
    case WM_COPY:
    case WM_CUT: {
        // A password never leaves its control.
        if (s.passwordChar || !s.model.HasSelection())
            return 0;
        const std::string& text = s.model.Text();
        const bool copied = PutClipboardText(
            hwnd, std::string_view(text).substr(s.model.SelStart(), s.model.SelEnd() - s.model.SelStart()));
        if (EditState* again = g_edits.Find(hwnd);
            again && copied && msg == WM_CUT && !(StyleOf(hwnd) & ES_READONLY) && again->model.DeleteBack())
            Changed(hwnd, *again);
        return 0;
    }
    case WM_PASTE:
        if (!(StyleOf(hwnd) & ES_READONLY))
            if (const auto text = ClipboardTextLine(hwnd))
                if (EditState* again = g_edits.Find(hwnd))
                    Replace(hwnd, *again, *text);
        return 0;
    case WM_CLEAR:
        if (!(StyleOf(hwnd) & ES_READONLY) && s.model.HasSelection() && s.model.DeleteBack())
            Changed(hwnd, s);
        return 0;
    case EM_GETLINECOUNT:
        return 1;
    case WM_CHAR:
        OnChar(hwnd, s, static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        if (EditState* again = g_edits.Find(hwnd)) {
            again->model.MoveTo(PositionAt(hwnd, *again, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            s.model.MoveTo(PositionAt(hwnd, s, GET_X_LPARAM(lParam)), true);
            ScrollToCaret(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        s.focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NoteFocusInDialog(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return AnswerFontMessage(hwnd, s.font, msg, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Init(EditState& s, const CREATESTRUCTA* cs)
{
    const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
    if (style & ES_PASSWORD)
        s.passwordChar = '*';
    s.model.SetFilter(style & ES_NUMBER ? EditFilter::Digits
            : style & ES_UPPERCASE      ? EditFilter::Upper
            : style & ES_LOWERCASE      ? EditFilter::Lower
                                        : EditFilter::None);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        s.model.SetText(cs->lpszName);
}

} // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_NCCREATE)
        Init(g_edits.Create(hwnd), reinterpret_cast<const CREATESTRUCTA*>(lParam));
    if (msg == WM_NCDESTROY) {
        g_edits.Erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    EditState* s = g_edits.Find(hwnd);
    if (msg == WM_NCCREATE) {
        const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (s)
            SyncWindowText(hwnd, *s);
        return result;
    }
    return s ? OnMessage(hwnd, *s, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace user
