// The edit class: typing, caret and selection, limits, read-only, password and number styles,
// multi-line edits drawn line by line, and the EN_* notifications.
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

// Turns window messages into changes to an EditModel and paints the result with GDI. Typing,
// paste, delete, undo and EM_REPLACESEL change the model, then finish in Changed, which copies the
// text to the window, scrolls, repaints and notifies the parent. Painting, hit testing and
// scrolling share the pixel offsets from Boundaries, so they agree on where a character stands. A
// single-line edit scrolls by m_firstVisible, a multi-line one by m_firstLine and m_scrollX. A
// notified parent may destroy the window, so code that goes on after a notification tests
// IsDestroyed first.
constexpr int kMargin = 2; // pixels between the border and the text
// The limit used when a program asks for 0, and the ceiling for larger requests.
constexpr size_t kMaxLimit = 0x7FFFFFFE;

// Holds one control's model and view state. Read-only and overflow styles are read from the window
// at the time of use, whereas the character filter and the model's line mode are fixed in
// OnNcCreate and do not follow later style changes.
class Edit : public ControlWindow<Edit> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    bool IsMultiLine() const { return (GetStyle() & ES_MULTILINE) != 0; }

    BOOL OnNcCreate(LPCREATESTRUCTA cs);
    UINT OnGetDlgCode(WPARAM vk, LPMSG msg) const;
    BOOL OnSetText(LPCSTR text);
    LRESULT OnGetText(size_t capacity, LPSTR buffer) const;
    LRESULT OnGetTextLength() const { return static_cast<LRESULT>(m_model.Text().size()); }
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(int start, int end);
    // Makes no read-only test: OnChar and OnPaste do that before calling Replace, so a program can
    // still change a read-only edit. Null text counts as empty and so deletes the selection.
    void OnReplaceSel(WPARAM, LPCSTR text) { Replace(text ? text : ""); }
    // The limit takes effect when ReplaceSel inserts text; SetText does not look at it.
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
    int OnGetLineCount() const { return static_cast<int>(m_model.LineCount()); }
    LRESULT OnLineIndex(int line) const;
    LRESULT OnLineLength(int position) const;
    LRESULT OnLineFromChar(int position) const;
    LRESULT OnGetLine(int line, LPSTR buffer) const;
    LRESULT OnGetFirstVisibleLine() const;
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
        On<EM_LINEINDEX,        &Edit::OnLineIndex>,
        On<EM_LINELENGTH,       &Edit::OnLineLength>,
        On<EM_LINEFROMCHAR,     &Edit::OnLineFromChar>,
        On<EM_GETLINE,          &Edit::OnGetLine>,
        On<EM_GETFIRSTVISIBLELINE, &Edit::OnGetFirstVisibleLine>,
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
    // Pixel offsets of every character boundary of a shown text, from its first character: the
    // layout that painting and hit testing share.
    std::vector<int> Boundaries(std::string_view shown) const;
    std::vector<int> Boundaries() const { return Boundaries(Shown()); }
    int TextAreaWidth() const;
    int LineHeight() const;
    // Whole lines that fit the client area of a multi-line edit (at least one).
    size_t VisibleLines() const;
    // Keeps the caret in view by moving the first visible character (or line and pixel column).
    void ScrollToCaret();
    size_t PositionAt(POINT pt) const;
    // The position in `line` nearest to pixel x of the text (scrolling aside).
    size_t PositionInLine(size_t line, int textX) const;
    int CaretX() const;
    void DrawLines(HDC hdc, const RECT& client, int lineHeight);
    void DrawOneLine(HDC hdc, const RECT& client);
    void MoveLines(long delta, bool extend);
    void SyncWindowText();
    // After the model changed through the user or EM_REPLACESEL: redraw and tell the parent.
    void Changed();
    void Replace(std::string_view text);
    void CopySelection(ClipboardAction action);

    EditModel m_model;
    // Zero shows the text as it is; another value masks it on screen and blocks copying.
    char m_passwordChar = 0;
    // Must stay within the text because it indexes the Boundaries result; ScrollToCaret and
    // OnSetText bring it back in range after the text shrinks.
    size_t m_firstVisible = 0; // the first character shown (horizontal scrolling)
    size_t m_firstLine = 0; // multi-line: the first line shown
    int m_scrollX = 0; // multi-line: pixels scrolled off to the left
    // Set by Changed, cleared by OnSetText, and open to programs through EM_SETMODIFY.
    bool m_modified = false;
};

// The filter is set before the first text so that SetText can already convert its case. SetText
// does not apply the digit filter, so an ES_NUMBER edit may start with other characters.
BOOL Edit::OnNcCreate(LPCREATESTRUCTA cs)
{
    const DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
    if (style & ES_PASSWORD)
        m_passwordChar = '*';
    // The first matching style wins: ES_NUMBER together with ES_UPPERCASE gives Digits.
    m_model.SetFilter(style & ES_NUMBER ? EditFilter::Digits
            : style & ES_UPPERCASE      ? EditFilter::Upper
            : style & ES_LOWERCASE      ? EditFilter::Lower
                                        : EditFilter::None);
    m_model.SetMultiLine((style & ES_MULTILINE) != 0);
    // A resource ordinal in lpszName is a small number, not a pointer, and must not be read as a
    // string.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        m_model.SetText(cs->lpszName);
    const auto result = static_cast<BOOL>(Default());
    // Comes after Default so that the window text ends up as the model holds it, for example in
    // upper case, rather than as the raw creation name.
    SyncWindowText();
    return result;
}

std::string Edit::Shown() const
{
    // The mask has one character for each one in the model, so model positions index the shown
    // text as well.
    return m_passwordChar ? std::string(m_model.Text().size(), m_passwordChar) : m_model.Text();
}

// Returns one entry more than there are characters, so the position after the last one is a valid
// index too. Two characters 7 and 8 pixels wide give {0, 7, 15}; an empty text gives {0}.
std::vector<int> Edit::Boundaries(std::string_view shown) const
{
    const std::string text(shown);
    std::vector<int> x(text.size() + 1, 0);
    if (text.empty())
        return x;
    std::vector<INT> dx(text.size());
    SIZE size {};
    {
        const WindowDC dc(m_hwnd);
        // Declared after the DC so that it is destroyed first: the old font is back in place
        // before the DC is released.
        const gdi::ScopedSelect font(dc.Get(), FontOrSystem(m_font));
        GetTextExtentExPointA(
            dc.Get(), text.c_str(), static_cast<int>(text.size()), 0, nullptr, dx.data(), &size);
    }
    // The extents are already running totals from the start of the text, so they are copied, not
    // summed.
    for (size_t i = 0; i < text.size(); ++i)
        x[i + 1] = dx[i];
    return x;
}

int Edit::TextAreaWidth() const
{
    const RECT rc = ClientRect();
    // A margin is taken off both sides; a window narrower than the two margins counts as width 0.
    return std::max<int>(0, gdi::Width(rc) - 2 * kMargin);
}

int Edit::LineHeight() const
{
    const WindowDC dc(m_hwnd);
    const gdi::ScopedSelect font(dc.Get(), FontOrSystem(m_font));
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.Get(), &tm);
    // At least 1, because VisibleLines and PositionAt divide by it.
    return std::max<int>(1, tm.tmHeight);
}

size_t Edit::VisibleLines() const
{
    const RECT rc = ClientRect();
    // With a height of 50 and lines of 16 this is (50 - 2) / 16 = 3. Partly visible lines do not
    // count.
    return static_cast<size_t>(std::max(1, (gdi::Height(rc) - kMargin) / LineHeight()));
}

// Measured from the start of the caret's line without scrolling, the same scale that
// PositionInLine takes.
int Edit::CaretX() const
{
    const EditLine line = m_model.Line(m_model.LineFromChar(m_model.Caret()));
    const std::string shown = Shown();
    // EM_SETSEL may put the caret inside a line break: it shows at the line's end.
    const size_t column = std::min(m_model.Caret(), line.End()) - line.start;
    return Boundaries(std::string_view(shown).substr(line.start, line.length))[column];
}

void Edit::ScrollToCaret()
{
    if (IsMultiLine()) {
        const size_t line = m_model.LineFromChar(m_model.Caret());
        const size_t visible = VisibleLines();
        m_firstLine = std::min(m_firstLine, line);
        if (line >= m_firstLine + visible)
            m_firstLine = line + 1 - visible;
        const int x = CaretX();
        // The first step brings a caret left of the view to its left edge, the second one right of
        // it to the right edge. At a width of 200, a caret at 300 turns a scroll of 0 into 100.
        m_scrollX = std::min(m_scrollX, x);
        m_scrollX = std::max(m_scrollX, x - TextAreaWidth());
        return;
    }
    const std::vector<int> x = Boundaries();
    const size_t caret = m_model.Caret();
    // Also pulls the index back into the text after a deletion, before it is used on x below.
    m_firstVisible = std::min(m_firstVisible, caret);
    const int width = TextAreaWidth();
    // Drops characters from the left until the caret fits; the loop ends at the caret at the
    // latest, even when the width is 0.
    while (m_firstVisible < caret && x[caret] - x[m_firstVisible] > width)
        ++m_firstVisible;
}

size_t Edit::PositionInLine(size_t line, int textX) const
{
    const EditLine span = m_model.Line(line);
    const std::string shown = Shown();
    const std::vector<int> x = Boundaries(std::string_view(shown).substr(span.start, span.length));
    // A character's midpoint decides the side. With boundaries {0, 8, 16}, x = 3 gives column 0, x
    // = 5 gives column 1 and x = 13 falls through to the line's end.
    for (size_t i = 0; i + 1 < x.size(); ++i)
        if (textX < (x[i] + x[i + 1]) / 2)
            return span.start + i;
    return span.End();
}

size_t Edit::PositionAt(POINT pt) const
{
    if (IsMultiLine()) {
        // A point above the text, as in a drag out of the window, counts as the first shown row.
        const long row = std::max(0L, static_cast<long>(pt.y - kMargin)) / LineHeight();
        // A point below the text picks the last line. LineCount is at least 1, so the subtraction
        // cannot wrap.
        const size_t line = std::min(m_firstLine + static_cast<size_t>(row), m_model.LineCount() - 1);
        return PositionInLine(line, pt.x - kMargin + m_scrollX);
    }
    const std::vector<int> x = Boundaries();
    // Converts from client to text coordinates by undoing the shift that DrawOneLine applies.
    const int target = pt.x - kMargin + x[m_firstVisible];
    for (size_t i = m_firstVisible; i + 1 < x.size(); ++i)
        if (target < (x[i] + x[i + 1]) / 2)
            return i;
    return x.size() - 1;
}

void Edit::SyncWindowText()
{
    // Calls DefWindowProcA directly: sending WM_SETTEXT to the window would run OnSetText, which
    // resets the caret, the undo state and the modified flag.
    DefWindowProcA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_model.Text().c_str()));
}

void Edit::Changed()
{
    // Set before the parent is told, so a handler that reads or clears the flag in EN_UPDATE or
    // EN_CHANGE has the last word.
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
    // Overflow can be judged only on the finished text, so the whole model is kept to go back to,
    // with its selection and undo state.
    const EditModel before = m_model;
    const EditModel::ReplaceResult result = m_model.ReplaceSel(text);
    if (result.refused) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Without ES_AUTOHSCROLL a single line may not grow past the visible width, and without
    // ES_AUTOVSCROLL a multi-line edit may not grow past its visible lines.
    const DWORD style = GetStyle();
    // Measures the text as shown, so a password edit is judged by the width of its mask
    // characters.
    const bool overflows = style & ES_MULTILINE
        ? !(style & ES_AUTOVSCROLL) && m_model.LineCount() > VisibleLines()
        : !(style & ES_AUTOHSCROLL) && Boundaries().back() > TextAreaWidth();
    if (result.changed && overflows) {
        // The insertion is dropped whole, not shortened to fit. The window text was not yet
        // synchronised, so nothing else needs undoing.
        m_model = before;
        NotifyParent(EN_MAXTEXT);
        return;
    }
    if (result.changed)
        Changed();
    // Text cut at the limit sends EN_MAXTEXT after the change notices, and Changed may have let
    // the parent destroy the window.
    if (result.truncated && !IsDestroyed())
        NotifyParent(EN_MAXTEXT);
}

void Edit::OnChar(UINT ch, UINT, UINT)
{
    const char typed = static_cast<char>(ch);
    // Ctrl+C, Ctrl+X and Ctrl+V arrive as control characters.
    switch (typed) {
    // These keys come before the read-only test so that copying still works in a read-only edit;
    // OnPaste and CopySelection make that test themselves.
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
    // Enter breaks the line where the edit wants it (else the dialog pressed its default
    // button); Ctrl+Enter, which arrives as '\n', always does.
    if (IsMultiLine() && (typed == '\n' || (typed == '\r' && (GetStyle() & ES_WANTRETURN)))) {
        // A typed break is stored as a pair, which the model steps over and deletes as one
        // position.
        Replace("\r\n");
        return;
    }
    if (typed == '\b') {
        if (m_model.DeleteBack())
            Changed();
        return;
    }
    // The cast matters where char is signed: 0xE9 would be negative and be dropped as a control
    // character. An Enter that was not taken above ends here.
    if (static_cast<unsigned char>(typed) < 0x20)
        return;
    Replace(std::string_view(&typed, 1));
}

UINT Edit::OnGetDlgCode(WPARAM vk, LPMSG msg) const
{
    // Arrow keys and characters are claimed for single-line edits too, so a dialog does not use
    // them for navigation.
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A multi-line edit with ES_WANTRETURN keeps Enter from the dialog.
    if (msg && vk == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)
        && (GetStyle() & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void Edit::MoveLines(long delta, bool extend)
{
    const size_t line = m_model.LineFromChar(m_model.Caret());
    const long last = static_cast<long>(m_model.LineCount()) - 1;
    const long target = std::clamp(static_cast<long>(line) + delta, 0L, last);
    // The column comes from the caret's present pixel offset, not from a remembered one, so
    // passing through a short line changes it.
    m_model.MoveTo(PositionInLine(static_cast<size_t>(target), CaretX()), extend);
}

void Edit::OnKeyDown(UINT vk, UINT, UINT)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool multiLine = IsMultiLine();
    const size_t caret = m_model.Caret();
    const EditLine line = m_model.Line(m_model.LineFromChar(caret));
    switch (vk) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its near edge instead of moving by a character:
        // from 2 to 5, Left goes to 2 and Right to 5.
        m_model.MoveTo(
            !shift && m_model.HasSelection() ? m_model.SelStart() : m_model.PreviousPosition(caret), shift);
        break;
    case VK_RIGHT:
        m_model.MoveTo(
            !shift && m_model.HasSelection() ? m_model.SelEnd() : m_model.NextPosition(caret), shift);
        break;
    case VK_HOME:
        // Home and End stay on the caret's line in a multi-line edit; Ctrl, or a single line, goes
        // to the ends of the text.
        m_model.MoveTo(multiLine && !control ? line.start : 0, shift);
        break;
    case VK_END:
        m_model.MoveTo(multiLine && !control ? line.End() : m_model.Text().size(), shift);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        if (multiLine) {
            const long page = static_cast<long>(VisibleLines());
            const long delta = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -page : page;
            MoveLines(delta, shift);
            break;
        }
        // The edit of a combo box leaves the list keys to the combo.
        if (IsComboBoxPart(m_hwnd))
            SendMessageA(GetParent(m_hwnd), WM_KEYDOWN, vk, 0);
        return;
    case VK_DELETE:
        // Returns instead of breaking out, since Changed already scrolls and repaints.
        if (!IsReadOnly() && m_model.DeleteForward())
            Changed();
        return;
    case VK_F4:
        // The edit of a combo box leaves the list keys to the combo.
        if (IsComboBoxPart(m_hwnd))
            SendMessageA(GetParent(m_hwnd), WM_KEYDOWN, vk, 0);
        return;
    default:
        return;
    }
    // Reached only by keys that moved the caret; the text is unchanged, so the parent gets no
    // notice.
    ScrollToCaret();
    Invalidate();
}

// Selects no font, so hdc must already carry the control's font; otherwise the text would not
// match the offsets from Boundaries.
void Edit::OnDraw(HDC hdc, const RECT& client)
{
    const DWORD style = GetStyle();
    const bool enabled = IsEnabled();
    HBRUSH background
        = ControlColor(hdc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // Asking for the colours can run the parent's code, which may destroy the control.
    if (IsDestroyed())
        return;
    FillRect(hdc, &client, background);
    // Comes after ControlColor so that grey replaces the text colour chosen there.
    if (!enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    if (style & ES_MULTILINE) {
        TEXTMETRICA tm {};
        GetTextMetricsA(hdc, &tm);
        DrawLines(hdc, client, std::max<int>(1, tm.tmHeight));
    } else {
        DrawOneLine(hdc, client);
    }
}

void Edit::DrawLines(HDC hdc, const RECT& client, int lineHeight)
{
    const std::string text = Shown();
    const bool showSelection = m_focused || (GetStyle() & ES_NOHIDESEL);
    // Kept because drawing a selection leaves the highlight colour in the DC; the loop puts this
    // one back for the next line.
    const COLORREF textColor = GetTextColor(hdc);
    const size_t caretLine = m_model.LineFromChar(m_model.Caret());
    const int origin = kMargin - m_scrollX;
    int top = kMargin;
    // Starts at the first shown line and stops below the client area, so a last line that fits
    // partly is still drawn.
    for (size_t n = m_firstLine; n < m_model.LineCount() && top < client.bottom; ++n, top += lineHeight) {
        const EditLine line = m_model.Line(n);
        const std::string_view shown = std::string_view(text).substr(line.start, line.length);
        const std::vector<int> x = Boundaries(shown);
        SetTextColor(hdc, textColor);
        TextOutA(hdc, origin, top, shown.data(), static_cast<int>(shown.size()));
        // Cuts the selection down to this line. For a line from 10 to 15, a selection from 12 to
        // 20 becomes 12 to 15; a line outside it gives from == to and draws no highlight.
        const size_t from = std::clamp(m_model.SelStart(), line.start, line.End());
        const size_t to = std::clamp(m_model.SelEnd(), line.start, line.End());
        if (showSelection && from < to) {
            RECT sel { origin + x[from - line.start], top, origin + x[to - line.start], top + lineHeight };
            FillSysColor(hdc, sel, COLOR_HIGHLIGHT);
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOutA(hdc, sel.left, top, shown.data() + (from - line.start), static_cast<int>(to - from));
        }
        if (m_focused && n == caretLine) {
            // Drawn after the highlight, because inversion works on the pixels already there.
            const int cx = origin + x[std::min(m_model.Caret(), line.End()) - line.start];
            RECT caret { cx, top, cx + 1, top + lineHeight };
            InvertRect(hdc, &caret);
        }
    }
}

void Edit::DrawOneLine(HDC hdc, const RECT& client)
{
    const std::string text = Shown();
    const std::vector<int> x = Boundaries();
    // Shifts the whole text left so that the first visible character starts at the margin.
    const int origin = kMargin - x[m_firstVisible];
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    // Centres the line vertically: a client height of 20 and a font height of 16 leave 2 pixels
    // above.
    const int top = (gdi::Height(client) - tm.tmHeight) / 2;
    TextOutA(hdc, origin, top, text.c_str(), static_cast<int>(text.size()));
    const bool showSelection = m_focused || (GetStyle() & ES_NOHIDESEL);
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

// Replaces everything without the limit and overflow tests of Replace. The scroll state is reset
// with the text, as old offsets could lie beyond the new end.
BOOL Edit::OnSetText(LPCSTR text)
{
    m_model.SetText(text ? text : "");
    m_firstVisible = 0;
    m_firstLine = 0;
    m_scrollX = 0;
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
    // The terminator takes one place of the capacity: "hello" with a capacity of 4 gives "hel" and
    // returns 3.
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
    // The result packs both positions into 16 bits each, so a position such as 70000 returns -1;
    // the pointers still receive the full values.
    return (from > 0xFFFF || to > 0xFFFF) ? -1 : MAKELONG(from, to);
}

void Edit::OnSetSel(int start, int end)
{
    // A start of 0 with an end of -1 selects the whole text; a negative start drops the selection
    // and leaves the caret in place.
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
    // Zero turns masking off. The shown text keeps its length, so the selection and m_firstVisible
    // remain valid.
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
    // Deletes only after the clipboard took the text, so a busy clipboard loses nothing. In a
    // read-only edit a cut is just a copy.
    if (copied && action == ClipboardAction::Cut && !IsDestroyed() && !IsReadOnly() && m_model.DeleteBack())
        Changed();
}

void Edit::OnPaste()
{
    if (IsReadOnly())
        return;
    // A single-line edit takes the text up to the first line break. Fetching it can run the
    // clipboard owner's code, hence the IsDestroyed test below.
    const auto text = ClipboardText(m_hwnd, IsMultiLine() ? PasteLines::All : PasteLines::First);
    if (text && !IsDestroyed())
        Replace(*text);
}

void Edit::OnClear()
{
    // The selection test is needed because DeleteBack without one removes the character before the
    // caret.
    if (!IsReadOnly() && m_model.HasSelection() && m_model.DeleteBack())
        Changed();
}

void Edit::OnLButtonDown(UINT nFlags, POINT pt)
{
    // Changing focus notifies the parent, which may destroy this window before the click is
    // handled.
    SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    // Shift keeps the anchor, so the click extends the selection. The capture taken next marks the
    // drag that OnMouseMove looks for.
    m_model.MoveTo(PositionAt(pt), (nFlags & MK_SHIFT) != 0);
    SetCapture(m_hwnd);
    Invalidate();
}

void Edit::OnMouseMove(UINT, POINT pt)
{
    if (GetCapture() != m_hwnd)
        return;
    // The anchor stays where the button went down while the caret follows the mouse.
    m_model.MoveTo(PositionAt(pt), true);
    ScrollToCaret();
    Invalidate();
}

void Edit::OnLButtonUp(UINT, POINT)
{
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

LRESULT Edit::OnLineIndex(int line) const
{
    // A negative line means the line that holds the caret.
    if (line < 0)
        return static_cast<LRESULT>(m_model.Line(m_model.LineFromChar(m_model.Caret())).start);
    if (static_cast<size_t>(line) >= m_model.LineCount())
        return -1;
    return static_cast<LRESULT>(m_model.Line(static_cast<size_t>(line)).start);
}

LRESULT Edit::OnLineLength(int position) const
{
    const size_t at = position < 0 ? m_model.Caret() : static_cast<size_t>(position);
    return static_cast<LRESULT>(m_model.Line(m_model.LineFromChar(at)).length);
}

LRESULT Edit::OnLineFromChar(int position) const
{
    // Here a negative position means the start of the selection, whereas OnLineLength uses the
    // caret; the two may lie on different lines.
    const size_t at = position < 0 ? m_model.SelStart() : static_cast<size_t>(position);
    return static_cast<LRESULT>(m_model.LineFromChar(at));
}

LRESULT Edit::OnGetLine(int line, LPSTR buffer) const
{
    // The buffer's first word says how many characters it takes; the copy has no terminator.
    if (!buffer || line < 0 || static_cast<size_t>(line) >= m_model.LineCount())
        return 0;
    // Read before the copy, which overwrites the same bytes, and through memcpy because the buffer
    // need not be aligned for a WORD.
    WORD capacity = 0;
    std::memcpy(&capacity, buffer, sizeof capacity);
    const EditLine span = m_model.Line(static_cast<size_t>(line));
    const size_t n = std::min<size_t>(span.length, capacity);
    std::memcpy(buffer, m_model.Text().data() + span.start, n);
    return static_cast<LRESULT>(n);
}

LRESULT Edit::OnGetFirstVisibleLine() const
{
    // For a single-line edit the answer is the index of the first visible character.
    return static_cast<LRESULT>(IsMultiLine() ? m_firstLine : m_firstVisible);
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

// Gives code outside this unit an entry point, since Edit itself sits in an unnamed namespace.
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Edit::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
