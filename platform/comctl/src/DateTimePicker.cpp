// The date-time picker: a moment shown as fields in a sunken box, edited field by field from
// the keyboard, with a button that drops down a month calendar (or, with DTS_UPDOWN, up-down
// buttons that step the selected field) and, with DTS_SHOWNONE, a check box that says
// whether there is a value at all. Each change by the user goes to the parent as
// DTN_DATETIMECHANGE.
#include "CommonControls.h"

#include "CalendarDate.h"
#include "DateTimeFields.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace comctl {

using namespace user;

namespace {

constexpr int kCheckBox = 13;

// Where the parts lie: painting and the mouse both read it.
struct PickerLayout {
    RECT check; // empty without DTS_SHOWNONE
    RECT text;
    RECT button; // the drop-down button; empty with DTS_UPDOWN
    RECT up; // the up-down halves; empty without DTS_UPDOWN
    RECT down;
};

class DateTimePicker : public ControlWindow<DateTimePicker> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    int OnCreate(LPCREATESTRUCTA);
    // The drop-down goes with the picker; the parent, going too, hears no DTN_CLOSEUP.
    void OnDestroy()
    {
        if (m_calendar)
            DestroyWindow(std::exchange(m_calendar, nullptr));
    }
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    LRESULT OnGetSystemTime(WPARAM, SYSTEMTIME* st) const;
    BOOL OnSetSystemTime(DWORD flag, const SYSTEMTIME* st);
    DWORD OnGetRange(WPARAM, SYSTEMTIME* range) const;
    BOOL OnSetRange(DWORD flags, const SYSTEMTIME* range);
    BOOL OnSetFormat(WPARAM, LPCSTR format);
    HWND OnGetMonthCal() const { return m_calendar; }
    int OnGetText(int cchMax, LPSTR buffer) const;
    int OnGetTextLength() const { return static_cast<int>(Text().size()); }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnSysKeyDown(UINT vk, LPARAM);
    void OnChar(UINT ch, UINT, UINT);
    void OnLButtonDown(UINT, POINT pt);
    LRESULT OnNotify(WPARAM, NMHDR* header);
    void OnKillFocus(HWND hwndNew);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_CREATE,         &DateTimePicker::OnCreate>,
        On<WM_DESTROY,        &DateTimePicker::OnDestroy>,
        On<WM_GETDLGCODE,     &DateTimePicker::OnGetDlgCode>,
        On<DTM_GETSYSTEMTIME, &DateTimePicker::OnGetSystemTime>,
        On<DTM_SETSYSTEMTIME, &DateTimePicker::OnSetSystemTime>,
        On<DTM_GETRANGE,      &DateTimePicker::OnGetRange>,
        On<DTM_SETRANGE,      &DateTimePicker::OnSetRange>,
        On<DTM_SETFORMATA,    &DateTimePicker::OnSetFormat>,
        On<DTM_GETMONTHCAL,   &DateTimePicker::OnGetMonthCal>,
        On<WM_GETTEXT,        &DateTimePicker::OnGetText>,
        On<WM_GETTEXTLENGTH,  &DateTimePicker::OnGetTextLength>,
        On<WM_KEYDOWN,        &DateTimePicker::OnKeyDown>,
        On<WM_SYSKEYDOWN,     &DateTimePicker::OnSysKeyDown>,
        On<WM_CHAR,           &DateTimePicker::OnChar>,
        On<WM_LBUTTONDOWN,    &DateTimePicker::OnLButtonDown>,
        On<WM_NOTIFY,         &DateTimePicker::OnNotify>,
        On<WM_SETFONT,        &DateTimePicker::OnSetFont>,
        On<WM_GETFONT,        &DateTimePicker::OnGetFont>,
        On<WM_SETFOCUS,       &DateTimePicker::OnSetFocus>,
        On<WM_KILLFOCUS,      &DateTimePicker::OnKillFocus>,
        On<WM_ENABLE,         &DateTimePicker::OnEnable>,
        On<WM_ERASEBKGND,     &DateTimePicker::OnEraseBkgnd>,
        On<WM_PAINT,          &DateTimePicker::OnPaint>>;
    // clang-format on

private:
    bool IsUpDown() const { return (GetStyle() & DTS_UPDOWN) != 0; }
    bool ShowsNone() const { return (GetStyle() & DTS_SHOWNONE) != 0; }
    std::string Text() const { return FormatTime(m_segments, m_time); }
    PickerLayout Layout(const RECT& client) const;
    // Each segment's rectangle along the text line, measured in the control's font.
    std::vector<RECT> SegmentRects(HDC hdc, const RECT& text) const;
    void UseFormat(std::string_view format);
    // Moves the selection to the next editable field in the direction (+1 or -1); false at the end.
    bool SelectField(int direction);
    // A change by the user: kept within the range, shown, and told to the parent.
    void Change(const SYSTEMTIME& st);
    void SetHasValue(bool hasValue);
    void NotifyChange();
    void DropDown();
    void CloseUp();

    std::vector<FieldSegment> m_segments;
    SYSTEMTIME m_time {};
    bool m_hasValue = true;
    DWORD m_rangeFlags = 0;
    SYSTEMTIME m_range[2] {};
    int m_field = -1; // the selected segment
    FieldEntry m_entry;
    HWND m_calendar = nullptr; // the drop-down, while it is shown
};

PickerLayout DateTimePicker::Layout(const RECT& client) const
{
    PickerLayout out {};
    const RECT inner = Inflate(client, -2, -2);
    const int buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT rest = inner;
    if (IsUpDown()) {
        const int middle = (inner.top + inner.bottom) / 2;
        out.up = { inner.right - buttonWidth, inner.top, inner.right, middle };
        out.down = { inner.right - buttonWidth, middle, inner.right, inner.bottom };
        rest.right = out.up.left;
    } else {
        out.button = { inner.right - buttonWidth, inner.top, inner.right, inner.bottom };
        rest.right = out.button.left;
    }
    if (ShowsNone()) {
        const int top = (rest.top + rest.bottom - kCheckBox) / 2;
        out.check = { rest.left + 2, top, rest.left + 2 + kCheckBox, top + kCheckBox };
        rest.left = out.check.right + 2;
    }
    out.text = { rest.left + 2, rest.top, rest.right - 2, rest.bottom };
    return out;
}

std::vector<RECT> DateTimePicker::SegmentRects(HDC hdc, const RECT& text) const
{
    std::vector<RECT> out;
    int total = 0;
    for (const FieldSegment& segment : m_segments) {
        const std::string piece = SegmentText(segment, m_time);
        SIZE size {};
        GetTextExtentPoint32A(hdc, piece.c_str(), static_cast<int>(piece.size()), &size);
        out.push_back({ total, text.top, total + size.cx, text.bottom });
        total += size.cx;
    }
    // DTS_RIGHTALIGN places the calendar, not the text: the fields start at the left.
    for (RECT& rc : out)
        rc = Offset(rc, text.left, 0);
    return out;
}

int DateTimePicker::OnCreate(LPCREATESTRUCTA)
{
    UseFormat({});
    m_time = LocalNow();
    return 0;
}

void DateTimePicker::UseFormat(std::string_view format)
{
    if (format.empty()) {
        const DWORD style = GetStyle();
        format = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? kTimeFormat
            : (style & DTS_LONGDATEFORMAT)                  ? kLongDateFormat
                                                            : kShortDateFormat;
    }
    m_segments = ParseFieldFormat(format);
    m_entry = {};
    m_field = -1;
    SelectField(1);
}

bool DateTimePicker::SelectField(int direction)
{
    m_entry = {};
    for (int i = m_field + direction; i >= 0 && i < static_cast<int>(m_segments.size()); i += direction) {
        if (IsEditable(m_segments[static_cast<size_t>(i)].kind)) {
            m_field = i;
            Invalidate();
            return true;
        }
    }
    return false;
}

LRESULT DateTimePicker::OnGetSystemTime(WPARAM, SYSTEMTIME* st) const
{
    if (!st)
        return GDT_ERROR;
    if (!m_hasValue)
        return GDT_NONE;
    *st = m_time;
    return GDT_VALID;
}

BOOL DateTimePicker::OnSetSystemTime(DWORD flag, const SYSTEMTIME* st)
{
    if (flag == GDT_NONE) {
        if (!ShowsNone())
            return FALSE;
        m_hasValue = false;
    } else {
        if (flag != GDT_VALID || !st || !IsValidTime(*st))
            return FALSE;
        m_time = ClampToRange(Normalized(*st), m_rangeFlags, m_range[0], m_range[1]);
        m_hasValue = true;
        if (m_calendar)
            SendMessageA(m_calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&m_time));
    }
    m_entry = {};
    Invalidate();
    return TRUE;
}

DWORD DateTimePicker::OnGetRange(WPARAM, SYSTEMTIME* range) const
{
    if (range) {
        range[0] = (m_rangeFlags & GDTR_MIN) ? m_range[0] : SYSTEMTIME {};
        range[1] = (m_rangeFlags & GDTR_MAX) ? m_range[1] : SYSTEMTIME {};
    }
    return m_rangeFlags;
}

BOOL DateTimePicker::OnSetRange(DWORD flags, const SYSTEMTIME* range)
{
    flags &= GDTR_MIN | GDTR_MAX;
    if (flags && !range)
        return FALSE;
    if (((flags & GDTR_MIN) && !IsValidTime(range[0])) || ((flags & GDTR_MAX) && !IsValidTime(range[1])))
        return FALSE;
    if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && CompareTimes(range[0], range[1]) > 0)
        return FALSE;
    m_rangeFlags = flags;
    m_range[0] = (flags & GDTR_MIN) ? Normalized(range[0]) : SYSTEMTIME {};
    m_range[1] = (flags & GDTR_MAX) ? Normalized(range[1]) : SYSTEMTIME {};
    m_time = ClampToRange(m_time, m_rangeFlags, m_range[0], m_range[1]);
    if (m_calendar)
        SendMessageA(m_calendar, MCM_SETRANGE, m_rangeFlags, reinterpret_cast<LPARAM>(m_range));
    Invalidate();
    return TRUE;
}

BOOL DateTimePicker::OnSetFormat(WPARAM, LPCSTR format)
{
    UseFormat(format ? std::string_view(format) : std::string_view());
    return TRUE;
}

int DateTimePicker::OnGetText(int cchMax, LPSTR buffer) const
{
    if (!buffer || cchMax <= 0)
        return 0;
    const std::string text = Text();
    const size_t count = std::min(text.size(), static_cast<size_t>(cchMax - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

void DateTimePicker::NotifyChange()
{
    NMDATETIMECHANGE nm {};
    nm.dwFlags = m_hasValue ? GDT_VALID : GDT_NONE;
    if (m_hasValue)
        nm.st = m_time;
    NotifyParent(nm.nmhdr, DTN_DATETIMECHANGE);
}

void DateTimePicker::Change(const SYSTEMTIME& st)
{
    const SYSTEMTIME kept = ClampToRange(Normalized(st), m_rangeFlags, m_range[0], m_range[1]);
    if (CompareTimes(kept, m_time) == 0)
        return;
    m_time = kept;
    Invalidate();
    NotifyChange();
}

void DateTimePicker::SetHasValue(bool hasValue)
{
    if (hasValue == m_hasValue)
        return;
    m_hasValue = hasValue;
    m_entry = {};
    Invalidate();
    NotifyChange();
}

void DateTimePicker::DropDown()
{
    if (m_calendar || IsUpDown())
        return;
    // Owned by the picker so that the calendar's notifications come to it.
    const HWND calendar = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASSA, "",
        WS_POPUP | WS_BORDER, 0, 0, 0, 0, m_hwnd, nullptr, nullptr, nullptr);
    if (!calendar)
        return;
    SetWindowLongPtrA(calendar, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hwnd));
    m_calendar = calendar;
    SendMessageA(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SendMessageA(calendar, MCM_SETRANGE, m_rangeFlags, reinterpret_cast<LPARAM>(m_range));
    SendMessageA(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&m_time));
    Invalidate();
    NMHDR header {};
    NotifyParent(header, DTN_DROPDOWN);
    if (IsDestroyed() || m_calendar != calendar)
        return;
    RECT size {};
    SendMessageA(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    RECT rc {};
    GetWindowRect(m_hwnd, &rc);
    const int width = gdi::Width(size);
    const int left = (GetStyle() & DTS_RIGHTALIGN) ? rc.right - width : rc.left;
    SetWindowPos(
        calendar, HWND_TOP, left, rc.bottom, width, gdi::Height(size), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void DateTimePicker::CloseUp()
{
    const HWND calendar = std::exchange(m_calendar, nullptr);
    if (!calendar)
        return;
    DestroyWindow(calendar);
    Invalidate();
    NMHDR header {};
    NotifyParent(header, DTN_CLOSEUP);
}

LRESULT DateTimePicker::OnNotify(WPARAM, NMHDR* header)
{
    if (!header || !m_calendar || header->hwndFrom != m_calendar)
        return 0;
    if (header->code == MCN_SELCHANGE) {
        // The calendar picks the day; the time of day stays.
        const SYSTEMTIME& day = reinterpret_cast<const NMSELCHANGE*>(header)->stSelStart;
        SYSTEMTIME st = m_time;
        st.wYear = day.wYear;
        st.wMonth = day.wMonth;
        st.wDay = day.wDay;
        if (!m_hasValue) {
            m_time = st;
            SetHasValue(true);
        } else {
            Change(st);
        }
    } else if (header->code == MCN_SELECT) {
        CloseUp();
    }
    return 0;
}

void DateTimePicker::OnKeyDown(UINT vk, UINT, UINT)
{
    if (m_calendar) {
        switch (vk) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_F4:
            CloseUp();
            return;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            SendMessageA(m_calendar, WM_KEYDOWN, vk, 0);
            return;
        }
        return;
    }
    if (vk == VK_F4) {
        DropDown();
        return;
    }
    if (vk == VK_SPACE && ShowsNone()) {
        SetHasValue(!m_hasValue);
        return;
    }
    if (!m_hasValue || m_field < 0)
        return;
    switch (vk) {
    case VK_LEFT:
        SelectField(-1);
        return;
    case VK_RIGHT:
        SelectField(1);
        return;
    case VK_UP:
    case VK_DOWN:
        m_entry = {};
        Change(StepField(m_segments[static_cast<size_t>(m_field)].kind, m_time, vk == VK_UP ? 1 : -1));
        return;
    }
}

void DateTimePicker::OnSysKeyDown(UINT vk, LPARAM)
{
    // Alt+Down drops the calendar down, as in a drop-down list.
    if (vk == VK_DOWN)
        DropDown();
    else
        Default();
}

void DateTimePicker::OnChar(UINT ch, UINT, UINT)
{
    if (!m_hasValue || m_field < 0 || m_calendar)
        return;
    const FieldSegment& segment = m_segments[static_cast<size_t>(m_field)];
    if (segment.kind == FieldKind::AmPm) {
        Change(TypeAmPm(m_time, static_cast<char>(ch)));
        return;
    }
    if (ch < '0' || ch > '9')
        return;
    const DigitResult typed = TypeDigit(segment, m_entry, m_time, static_cast<int>(ch - '0'));
    if (typed.changed)
        Change(typed.time);
    if (typed.complete && !IsDestroyed())
        SelectField(1);
}

void DateTimePicker::OnLButtonDown(UINT, POINT pt)
{
    SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    const PickerLayout layout = Layout(ClientRect());
    if (Contains(layout.check, pt)) {
        SetHasValue(!m_hasValue);
    } else if (Contains(layout.button, pt)) {
        if (m_calendar)
            CloseUp();
        else
            DropDown();
    } else if ((Contains(layout.up, pt) || Contains(layout.down, pt)) && m_hasValue && m_field >= 0) {
        m_entry = {};
        Change(StepField(
            m_segments[static_cast<size_t>(m_field)].kind, m_time, Contains(layout.up, pt) ? 1 : -1));
    } else if (Contains(layout.text, pt) && m_hasValue) {
        const TextMeasureDC dc(m_font);
        const std::vector<RECT> rects = SegmentRects(dc.Get(), layout.text);
        for (size_t i = 0; i < rects.size(); ++i) {
            if (IsEditable(m_segments[i].kind) && pt.x >= rects[i].left && pt.x < rects[i].right) {
                m_field = static_cast<int>(i);
                m_entry = {};
                Invalidate();
            }
        }
    }
}

void DateTimePicker::OnKillFocus(HWND hwndNew)
{
    ControlWindow::OnKillFocus(hwndNew);
    m_entry = {};
    CloseUp();
}

void DateTimePicker::OnDraw(HDC hdc, const RECT& client)
{
    const bool enabled = IsEnabled();
    HBRUSH background = ControlColor(hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    if (IsDestroyed())
        return;
    RECT field = client;
    DrawEdge(hdc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &field, background);
    const PickerLayout layout = Layout(client);
    if (IsUpDown()) {
        DrawButtonFace(hdc, layout.up, false);
        DrawArrow(hdc, layout.up, ArrowDirection::Up, enabled);
        DrawButtonFace(hdc, layout.down, false);
        DrawArrow(hdc, layout.down, ArrowDirection::Down, enabled);
    } else {
        const bool pressed = m_calendar != nullptr;
        DrawButtonFace(hdc, layout.button, pressed);
        DrawArrow(hdc, pressed ? Offset(layout.button, 1, 1) : layout.button, ArrowDirection::Down, enabled);
    }
    if (ShowsNone()) {
        FillSysColor(hdc, layout.check, COLOR_WINDOW);
        RECT edge = layout.check;
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
        if (m_hasValue)
            DrawCheckMark(hdc, layout.check, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<RECT> rects = SegmentRects(hdc, layout.text);
    const COLORREF textColor = GetSysColor(enabled && m_hasValue ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (size_t i = 0; i < m_segments.size(); ++i) {
        RECT rc = rects[i];
        rc.right = std::min(rc.right, layout.text.right);
        if (rc.left >= rc.right)
            break;
        const std::string piece = SegmentText(m_segments[i], m_time);
        const bool selected = m_focused && m_hasValue && enabled && static_cast<int>(i) == m_field;
        if (selected) {
            const int height = FontLineHeight(m_font);
            const int top = (rc.top + rc.bottom - height) / 2;
            FillSysColor(hdc, { rc.left, top, rc.right, top + height }, COLOR_HIGHLIGHT);
        }
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
        DrawTextA(hdc, piece.c_str(), static_cast<int>(piece.size()), &rc,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

} // namespace

LRESULT CALLBACK DateTimePickerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DateTimePicker::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
