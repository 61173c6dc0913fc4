// The edit class (single line): typing, caret and selection, limits, read-only, password and
// number styles, and the EN_* notifications.
#include "controls/ControlClasses.h"
#include "controls/EditClipboard.h"
#include "controls/EditModel.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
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

class Edit : public ControlWindow<Edit> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }

    BOOL OnNcCreate(LPCREATESTRUCTA cs);
    UINT OnGetDlgCode() const { return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; }
    BOOL OnSetText(LPCSTR text);
    LRESULT OnGetText(size_t capacity, LPSTR buffer) const;
    LRESULT OnGetTextLength() const { return static_cast<LRESULT>(m_model.Text().size()); }
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(int start, int end);
    void OnReplaceSel(WPARAM, LPCSTR text) { Replace(text ? text : ""); }
    void OnLimitText(size_t limit) { m_model.SetLimit(limit ? std::min(limit, kMaxLimit) : kMaxLimit); }
    LRESULT OnGetLimitText() const { return static_cast<LRESULT>(m_model.Limit()); }
    BOOL OnGetModify() const { return m_modified; }
    void OnSetModify(BOOL modified) { m_modified = modified != FALSE; }
    BOOL OnSetReadOnly(BOOL readOnly);
    void OnSetPasswordChar(UINT ch);
    UINT OnGetPasswordChar() const { return static_cast<unsigned char>(m_passwordChar); }
    BOOL OnCanUndo() const { return m_model.CanUndo(); }
    BOOL OnUndo();
    void OnEmptyUndoBuffer() { m_model.ForgetUndo(); }
    void OnCopy() { CopySelection(ClipboardAction::Copy); }
    void OnCut() { CopySelection(ClipboardAction::Cut); }
    void OnPaste();
    void OnClear();
    int OnGetLineCount() const { return 1; }
    void OnChar(UINT ch, UINT, UINT);
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnLButtonDown(UINT nFlags, POINT pt);
    void OnMouseMove(UINT, POINT pt);
    void OnLButtonUp(UINT, POINT);
    void OnSetFocus(HWND hwndOld);
    void OnKillFocus(HWND hwndNew);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_NCCREATE,         &Edit::OnNcCreate>,
        On<WM_GETDLGCODE,       &Edit::OnGetDlgCode>,
        On<WM_SETTEXT,          &Edit::OnSetText>,
        On<WM_GETTEXT,          &Edit::OnGetText>,
        On<WM_GETTEXTLENGTH,    &Edit::OnGetTextLength>,
        On<EM_GETSEL,           &Edit::OnGetSel>,
        On<EM_SETSEL,           &Edit::OnSetSel>,
        On<EM_REPLACESEL,       &Edit::OnReplaceSel>,
        On<EM_LIMITTEXT,        &Edit::OnLimitText>,
        On<EM_GETLIMITTEXT,     &Edit::OnGetLimitText>,
        On<EM_GETMODIFY,        &Edit::OnGetModify>,
        On<EM_SETMODIFY,        &Edit::OnSetModify>,
        On<EM_SETREADONLY,      &Edit::OnSetReadOnly>,
        On<EM_SETPASSWORDCHAR,  &Edit::OnSetPasswordChar>,
        On<EM_GETPASSWORDCHAR,  &Edit::OnGetPasswordChar>,
        On<EM_CANUNDO,          &Edit::OnCanUndo>,
        On<EM_UNDO,             &Edit::OnUndo>,
        On<WM_UNDO,             &Edit::OnUndo>,
        On<EM_EMPTYUNDOBUFFER,  &Edit::OnEmptyUndoBuffer>,
        On<WM_COPY,             &Edit::OnCopy>,
        On<WM_CUT,              &Edit::OnCut>,
        On<WM_PASTE,            &Edit::OnPaste>,
        On<WM_CLEAR,            &Edit::OnClear>,
        On<EM_GETLINECOUNT,     &Edit::OnGetLineCount>,
        On<WM_CHAR,             &Edit::OnChar>,
        On<WM_KEYDOWN,          &Edit::OnKeyDown>,
        On<WM_LBUTTONDOWN,      &Edit::OnLButtonDown>,
        On<WM_MOUSEMOVE,        &Edit::OnMouseMove>,
        On<WM_LBUTTONUP,        &Edit::OnLButtonUp>,
        On<WM_SETFOCUS,         &Edit::OnSetFocus>,
        On<WM_KILLFOCUS,        &Edit::OnKillFocus>,
        On<WM_ENABLE,           &Edit::OnEnable>,
        On<WM_SETFONT,          &Edit::OnSetFont>,
        On<WM_GETFONT,          &Edit::OnGetFont>,
        On<WM_ERASEBKGND,       &Edit::OnEraseBkgnd>,
        On<WM_PAINT,            &Edit::OnPaint>>;
    // clang-format on

private:
    enum class ClipboardAction { Copy, Cut };

    std::string Shown() const;
    // Pixel offsets of every character boundary of the shown text, from its first character:
    // the layout that painting and hit testing share.
    std::vector<int> Boundaries() const;
    int TextAreaWidth() const;
    // Keeps the caret in view by moving the first visible character.
    void ScrollToCaret();
    size_t PositionAt(int clientX) const;
    void SyncWindowText();
    // After the model changed through the user or EM_REPLACESEL: redraw and tell the parent.
    void Changed();
    void Replace(std::string_view text);
    void CopySelection(ClipboardAction action);

    EditModel m_model;
    char m_passwordChar = 0;
    size_t m_firstVisible = 0; // the first character shown (horizontal scrolling)
    bool m_modified = false;
};

BOOL Edit::OnNcCreate(LPCREATESTRUCTA cs)
{
    const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
    if (style & ES_PASSWORD)
        m_passwordChar = '*';
    m_model.SetFilter(style & ES_NUMBER ? EditFilter::Digits
            : style & ES_UPPERCASE      ? EditFilter::Upper
            : style & ES_LOWERCASE      ? EditFilter::Lower
                                        : EditFilter::None);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        m_model.SetText(cs->lpszName);
    const auto result = static_cast<BOOL>(Default());
    SyncWindowText();
    return result;
}

std::string Edit::Shown() const
{
    return m_passwordChar ? std::string(m_model.Text().size(), m_passwordChar) : m_model.Text();
}

std::vector<int> Edit::Boundaries() const
{
    const std::string text = Shown();
    std::vector<int> x(text.size() + 1, 0);
    if (text.empty())
        return x;
    std::vector<INT> dx(text.size());
    SIZE size {};
    {
        const WindowDC dc(m_hwnd);
        const gdi::ScopedSelect font(dc.Get(), FontOrSystem(m_font));
        GetTextExtentExPointA(
            dc.Get(), text.c_str(), static_cast<int>(text.size()), 0, nullptr, dx.data(), &size);
    }
    for (size_t i = 0; i < text.size(); ++i)
        x[i + 1] = dx[i];
    return x;
}

int Edit::TextAreaWidth() const
{
    const RECT rc = ClientRect();
    return std::max<int>(0, gdi::Width(rc) - 2 * kMargin);
}

void Edit::ScrollToCaret()
{
    const std::vector<int> x = Boundaries();
    const size_t caret = m_model.Caret();
    m_firstVisible = std::min(m_firstVisible, caret);
    const int width = TextAreaWidth();
    while (m_firstVisible < caret && x[caret] - x[m_firstVisible] > width)
        ++m_firstVisible;
}

size_t Edit::PositionAt(int clientX) const
{
    const std::vector<int> x = Boundaries();
    const int target = clientX - kMargin + x[m_firstVisible];
    for (size_t i = m_firstVisible; i + 1 < x.size(); ++i)
        if (target < (x[i] + x[i + 1]) / 2)
            return i;
    return x.size() - 1;
}

void Edit::SyncWindowText()
{
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_model.Text().c_str()));
}

void Edit::Changed()
{
    m_modified = true;
    SyncWindowText();
    ScrollToCaret();
    Invalidate();
    NotifyParent(EN_UPDATE);
    if (!IsDestroyed())
        NotifyParent(EN_CHANGE);
}

void Edit::Replace(std::string_view text)
{
    const EditModel before = m_model;
    const EditModel::ReplaceResult result = m_model.ReplaceSel(text);
    if (result.refused) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Without ES_AUTOHSCROLL the text may not grow past the visible width.
    if (result.changed && !(GetStyle() & ES_AUTOHSCROLL) && Boundaries().back() > TextAreaWidth()) {
        m_model = before;
        NotifyParent(EN_MAXTEXT);
        return;
    }
    if (result.changed)
        Changed();
    if (result.truncated && !IsDestroyed())
        NotifyParent(EN_MAXTEXT);
}

void Edit::OnChar(UINT ch, UINT, UINT)
{
    const char typed = static_cast<char>(ch);
    // Ctrl+C, Ctrl+X and Ctrl+V arrive as control characters.
    switch (typed) {
    case 0x03:
        SendMessageA(m_hwnd, WM_COPY, 0, 0);
        return;
    case 0x18:
        SendMessageA(m_hwnd, WM_CUT, 0, 0);
        return;
    case 0x16:
        SendMessageA(m_hwnd, WM_PASTE, 0, 0);
        return;
    }
    if (IsReadOnly())
        return;
    if (typed == '\b') {
        if (m_model.DeleteBack())
            Changed();
        return;
    }
    if (static_cast<unsigned char>(typed) < 0x20)
        return;
    Replace(std::string_view(&typed, 1));
}

void Edit::OnKeyDown(UINT vk, UINT, UINT)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const size_t caret = m_model.Caret();
    switch (vk) {
    case VK_LEFT:
        m_model.MoveTo(
            !shift && m_model.HasSelection() ? m_model.SelStart() : (caret ? caret - 1 : 0), shift);
        break;
    case VK_RIGHT:
        m_model.MoveTo(!shift && m_model.HasSelection() ? m_model.SelEnd() : caret + 1, shift);
        break;
    case VK_HOME:
        m_model.MoveTo(0, shift);
        break;
    case VK_END:
        m_model.MoveTo(m_model.Text().size(), shift);
        break;
    case VK_DELETE:
        if (!IsReadOnly() && m_model.DeleteForward())
            Changed();
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
    case VK_PRIOR:
    case VK_NEXT:
        // The edit of a combo box leaves the list keys to the combo.
        if (IsComboBoxPart(m_hwnd))
            SendMessageA(GetParent(m_hwnd), WM_KEYDOWN, vk, 0);
        return;
    default:
        return;
    }
    ScrollToCaret();
    Invalidate();
}

void Edit::OnDraw(HDC hdc, const RECT& client)
{
    const DWORD style = GetStyle();
    const bool enabled = IsEnabled();
    HBRUSH background
        = ControlColor(hdc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    if (IsDestroyed())
        return;
    FillRect(hdc, &client, background);
    if (!enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const std::string text = Shown();
    const std::vector<int> x = Boundaries();
    const int origin = kMargin - x[m_firstVisible];
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    const int top = (gdi::Height(client) - tm.tmHeight) / 2;
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, origin, top, text.c_str(), static_cast<int>(text.size()));
    const bool showSelection = m_focused || (style & ES_NOHIDESEL);
    if (showSelection && m_model.HasSelection()) {
        const size_t from = m_model.SelStart();
        const size_t to = m_model.SelEnd();
        RECT sel { origin + x[from], top, origin + x[to], top + tm.tmHeight };
        FillSysColor(hdc, sel, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(hdc, sel.left, top, text.c_str() + from, static_cast<int>(to - from));
    }
    if (m_focused) {
        // The caret: a one-pixel bar drawn by inversion at the caret position.
        const int cx = origin + x[m_model.Caret()];
        RECT caret { cx, top, cx + 1, top + tm.tmHeight };
        InvertRect(hdc, &caret);
    }
}

BOOL Edit::OnSetText(LPCSTR text)
{
    m_model.SetText(text ? text : "");
    m_firstVisible = 0;
    m_modified = false;
    SyncWindowText();
    Invalidate();
    NotifyParent(EN_UPDATE);
    if (!IsDestroyed())
        NotifyParent(EN_CHANGE);
    return TRUE;
}

LRESULT Edit::OnGetText(size_t capacity, LPSTR buffer) const
{
    if (!buffer || capacity == 0)
        return 0;
    const std::string& text = m_model.Text();
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT Edit::OnGetSel(DWORD* start, DWORD* end) const
{
    const auto from = static_cast<DWORD>(m_model.SelStart());
    const auto to = static_cast<DWORD>(m_model.SelEnd());
    if (start)
        *start = from;
    if (end)
        *end = to;
    return (from > 0xFFFF || to > 0xFFFF) ? -1 : MAKELONG(from, to);
}

void Edit::OnSetSel(int start, int end)
{
    m_model.SetSel(static_cast<long>(start), static_cast<long>(end));
    ScrollToCaret();
    Invalidate();
}

BOOL Edit::OnSetReadOnly(BOOL readOnly)
{
    const DWORD style = GetStyle();
    SetWindowLongA(
        m_hwnd, GWL_STYLE, static_cast<LONG>(readOnly ? style | ES_READONLY : style & ~ES_READONLY));
    Invalidate();
    return TRUE;
}

void Edit::OnSetPasswordChar(UINT ch)
{
    m_passwordChar = static_cast<char>(ch);
    Invalidate();
}

BOOL Edit::OnUndo()
{
    if (!m_model.Undo())
        return FALSE;
    Changed();
    return TRUE;
}

void Edit::CopySelection(ClipboardAction action)
{
    // A password never leaves its control.
    if (m_passwordChar || !m_model.HasSelection())
        return;
    const std::string& text = m_model.Text();
    const bool copied = PutClipboardText(
        m_hwnd, std::string_view(text).substr(m_model.SelStart(), m_model.SelEnd() - m_model.SelStart()));
    if (copied && action == ClipboardAction::Cut && !IsDestroyed() && !IsReadOnly() && m_model.DeleteBack())
        Changed();
}

void Edit::OnPaste()
{
    if (IsReadOnly())
        return;
    const auto text = ClipboardTextLine(m_hwnd);
    if (text && !IsDestroyed())
        Replace(*text);
}

void Edit::OnClear()
{
    if (!IsReadOnly() && m_model.HasSelection() && m_model.DeleteBack())
        Changed();
}

void Edit::OnLButtonDown(UINT nFlags, POINT pt)
{
    SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    m_model.MoveTo(PositionAt(pt.x), (nFlags & MK_SHIFT) != 0);
    SetCapture(m_hwnd);
    Invalidate();
}

void Edit::OnMouseMove(UINT, POINT pt)
{
    if (GetCapture() != m_hwnd)
        return;
    m_model.MoveTo(PositionAt(pt.x), true);
    ScrollToCaret();
    Invalidate();
}

void Edit::OnLButtonUp(UINT, POINT)
{
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void Edit::OnSetFocus(HWND hwndOld)
{
    ControlWindow::OnSetFocus(hwndOld);
    NotifyParent(EN_SETFOCUS);
}

void Edit::OnKillFocus(HWND hwndNew)
{
    ControlWindow::OnKillFocus(hwndNew);
    NotifyParent(EN_KILLFOCUS);
}

} // namespace

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Edit::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
