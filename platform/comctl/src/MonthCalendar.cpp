// The month calendar: one month as a grid of days under a title with arrows to the months
// before and after, the selected day and today marked, picked by click or arrow keys. It is
// also the date-time picker's drop-down, where it takes clicks without taking the focus.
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
#include <optional>
#include <string>

namespace comctl {

using namespace user;

namespace {

constexpr int kCalendarMargin = 4;
constexpr int kRows = 6;
constexpr int kColumns = 7;
constexpr const char* kWeekdayHeads[kColumns] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr const char* kMonthTitles[12] = { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };

// The sizes the font asks for.
struct CalendarMetrics {
    int cellWidth;
    int cellHeight;
    int titleHeight;
    int headHeight;
    int todayHeight;
};

CalendarMetrics MetricsFor(HFONT font)
{
    const TextMeasureDC dc(font);
    SIZE widest {};
    GetTextExtentPoint32A(dc.Get(), "Wed", 3, &widest);
    const int line = FontLineHeight(font);
    return { widest.cx + 8, line + 3, line + 10, line + 5, line + 6 };
}

// Where each part lies: painting and the mouse both read it.
struct CalendarLayout {
    RECT title;
    RECT prev;
    RECT next;
    RECT head; // the weekday names, with a line under them
    RECT grid;
    RECT today; // empty with MCS_NOTODAY
    int cellWidth;
    int cellHeight;
};

SIZE MinimumSize(const CalendarMetrics& m, bool showToday)
{
    return { kColumns * m.cellWidth + 2 * kCalendarMargin,
        m.titleHeight + kCalendarMargin + m.headHeight + kRows * m.cellHeight
            + (showToday ? m.todayHeight : 0) + kCalendarMargin };
}

CalendarLayout LayoutCalendar(const CalendarMetrics& m, const RECT& client, bool showToday)
{
    CalendarLayout out {};
    out.cellWidth = m.cellWidth;
    out.cellHeight = m.cellHeight;
    out.title = { client.left + 2, client.top + 2, client.right - 2, client.top + 2 + m.titleHeight };
    const int button = m.titleHeight - 6;
    out.prev
        = { out.title.left + 3, out.title.top + 3, out.title.left + 3 + button + 4, out.title.bottom - 3 };
    out.next
        = { out.title.right - 3 - button - 4, out.title.top + 3, out.title.right - 3, out.title.bottom - 3 };
    const int gridWidth = kColumns * m.cellWidth;
    const int left = client.left + std::max(kCalendarMargin, (gdi::Width(client) - gridWidth) / 2);
    const int headTop = out.title.bottom + kCalendarMargin;
    out.head = { left, headTop, left + gridWidth, headTop + m.headHeight };
    out.grid = { left, out.head.bottom, left + gridWidth, out.head.bottom + kRows * m.cellHeight };
    if (showToday)
        out.today = { left, out.grid.bottom, left + gridWidth, out.grid.bottom + m.todayHeight };
    return out;
}

class MonthCalendar : public ControlWindow<MonthCalendar> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    int OnCreate(LPCREATESTRUCTA);
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS; }
    BOOL OnGetCurSel(WPARAM, SYSTEMTIME* st) const;
    BOOL OnSetCurSel(WPARAM, const SYSTEMTIME* st);
    BOOL OnGetMinReqRect(WPARAM, RECT* rc) const;
    void OnSetToday(WPARAM, const SYSTEMTIME* st);
    BOOL OnGetToday(WPARAM, SYSTEMTIME* st) const;
    BOOL OnSetRange(DWORD flags, const SYSTEMTIME* range);
    DWORD OnGetRange(WPARAM, SYSTEMTIME* range) const;
    UINT OnHitTest(WPARAM, MCHITTESTINFO* info) const;
    void OnLButtonDown(UINT, POINT pt);
    void OnKeyDown(UINT vk, UINT, UINT);
    int OnMouseActivate(HWND, UINT, UINT);
    void OnSetFont(HFONT font, BOOL bRedraw);

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_CREATE,         &MonthCalendar::OnCreate>,
        On<WM_GETDLGCODE,     &MonthCalendar::OnGetDlgCode>,
        On<MCM_GETCURSEL,     &MonthCalendar::OnGetCurSel>,
        On<MCM_SETCURSEL,     &MonthCalendar::OnSetCurSel>,
        On<MCM_GETMINREQRECT, &MonthCalendar::OnGetMinReqRect>,
        On<MCM_SETTODAY,      &MonthCalendar::OnSetToday>,
        On<MCM_GETTODAY,      &MonthCalendar::OnGetToday>,
        On<MCM_SETRANGE,      &MonthCalendar::OnSetRange>,
        On<MCM_GETRANGE,      &MonthCalendar::OnGetRange>,
        On<MCM_HITTEST,       &MonthCalendar::OnHitTest>,
        On<WM_LBUTTONDOWN,    &MonthCalendar::OnLButtonDown>,
        On<WM_KEYDOWN,        &MonthCalendar::OnKeyDown>,
        On<WM_MOUSEACTIVATE,  &MonthCalendar::OnMouseActivate>,
        On<WM_SETFONT,        &MonthCalendar::OnSetFont>,
        On<WM_GETFONT,        &MonthCalendar::OnGetFont>,
        On<WM_SETFOCUS,       &MonthCalendar::OnSetFocus>,
        On<WM_KILLFOCUS,      &MonthCalendar::OnKillFocus>,
        On<WM_ENABLE,         &MonthCalendar::OnEnable>,
        On<WM_ERASEBKGND,     &MonthCalendar::OnEraseBkgnd>,
        On<WM_PAINT,          &MonthCalendar::OnPaint>>;
    // clang-format on

private:
    bool IsDropDown() const { return !(GetStyle() & WS_CHILD); }
    bool ShowsToday() const { return !(GetStyle() & MCS_NOTODAY); }
    CalendarLayout Layout() const { return LayoutCalendar(m_metrics, ClientRect(), ShowsToday()); }
    SYSTEMTIME Today() const { return m_todaySet ? m_today : LocalNow(); }
    // The day shown in the first cell of the grid: the Sunday on or before the 1st.
    // The day in grid cell `cell` (0 at the top left); none before the first or after the last
    // day the calendar shows.
    std::optional<SYSTEMTIME> ShownDay(int cell) const;
    bool InRange(const SYSTEMTIME& day) const;
    // What lies under the point (MCHT_*), and the day for the grid.
    UINT HitTest(POINT pt, SYSTEMTIME& day) const;
    void Show(int year, int month);
    // A day picked by the user: selected (MCN_SELCHANGE when it changes), then MCN_SELECT for
    // a click.
    void Pick(const SYSTEMTIME& day, bool click);
    void Notify(UINT code);
    void DrawTitle(HDC hdc, const CalendarLayout& layout);
    void DrawDays(HDC hdc, const CalendarLayout& layout);

    CalendarMetrics m_metrics {};
    SYSTEMTIME m_selected {};
    SYSTEMTIME m_today {};
    bool m_todaySet = false;
    int m_shownYear = kFirstYear;
    int m_shownMonth = 1;
    DWORD m_rangeFlags = 0;
    SYSTEMTIME m_range[2] {};
};

int MonthCalendar::OnCreate(LPCREATESTRUCTA)
{
    m_metrics = MetricsFor(m_font);
    m_selected = LocalNow();
    m_selected.wHour = m_selected.wMinute = m_selected.wSecond = 0;
    Show(m_selected.wYear, m_selected.wMonth);
    return 0;
}

void MonthCalendar::OnSetFont(HFONT font, BOOL bRedraw)
{
    m_metrics = MetricsFor(font);
    ControlWindow::OnSetFont(font, bRedraw);
}

BOOL MonthCalendar::OnGetCurSel(WPARAM, SYSTEMTIME* st) const
{
    if (!st)
        return FALSE;
    *st = m_selected;
    return TRUE;
}

BOOL MonthCalendar::OnSetCurSel(WPARAM, const SYSTEMTIME* st)
{
    if (!st || !IsValidTime(*st) || !InRange(*st))
        return FALSE;
    m_selected = Normalized(*st);
    m_selected.wHour = m_selected.wMinute = m_selected.wSecond = 0;
    Show(m_selected.wYear, m_selected.wMonth);
    return TRUE;
}

BOOL MonthCalendar::OnGetMinReqRect(WPARAM, RECT* rc) const
{
    if (!rc)
        return FALSE;
    const SIZE size = MinimumSize(m_metrics, ShowsToday());
    *rc = { 0, 0, size.cx + 4, size.cy + 4 };
    return TRUE;
}

void MonthCalendar::OnSetToday(WPARAM, const SYSTEMTIME* st)
{
    // A null or impossible date goes back to the clock's.
    m_todaySet = st && IsValidTime(*st);
    if (m_todaySet)
        m_today = Normalized(*st);
    Invalidate();
}

BOOL MonthCalendar::OnGetToday(WPARAM, SYSTEMTIME* st) const
{
    if (!st)
        return FALSE;
    *st = Today();
    return TRUE;
}

BOOL MonthCalendar::OnSetRange(DWORD flags, const SYSTEMTIME* range)
{
    if (!range || ((flags & GDTR_MIN) && !IsValidTime(range[0]))
        || ((flags & GDTR_MAX) && !IsValidTime(range[1])))
        return FALSE;
    m_rangeFlags = flags & (GDTR_MIN | GDTR_MAX);
    m_range[0] = range[0];
    m_range[1] = range[1];
    Invalidate();
    return TRUE;
}

DWORD MonthCalendar::OnGetRange(WPARAM, SYSTEMTIME* range) const
{
    if (range) {
        range[0] = (m_rangeFlags & GDTR_MIN) ? m_range[0] : SYSTEMTIME {};
        range[1] = (m_rangeFlags & GDTR_MAX) ? m_range[1] : SYSTEMTIME {};
    }
    return m_rangeFlags;
}

std::optional<SYSTEMTIME> MonthCalendar::ShownDay(int cell) const
{
    SYSTEMTIME first {};
    first.wYear = static_cast<WORD>(m_shownYear);
    first.wMonth = static_cast<WORD>(m_shownMonth);
    first.wDay = 1;
    const int offset = cell - DayOfWeek(m_shownYear, m_shownMonth, 1);
    const SYSTEMTIME day = AddDays(first, offset);
    // AddDays stops at the ends of the shown years; a day it stopped at does not step back.
    if (CompareTimes(AddDays(day, -offset), first) != 0)
        return std::nullopt;
    return day;
}

bool MonthCalendar::InRange(const SYSTEMTIME& day) const
{
    // Days are compared by date alone: the range's times do not shut out its end days.
    SYSTEMTIME low = m_range[0], high = m_range[1], date = day;
    low.wHour = low.wMinute = low.wSecond = 0;
    high.wHour = high.wMinute = high.wSecond = 0;
    date.wHour = date.wMinute = date.wSecond = 0;
    return !((m_rangeFlags & GDTR_MIN) && CompareTimes(date, low) < 0)
        && !((m_rangeFlags & GDTR_MAX) && CompareTimes(date, high) > 0);
}

void MonthCalendar::Show(int year, int month)
{
    if (month < 1)
        --year, month = 12;
    else if (month > 12)
        ++year, month = 1;
    if (year < kFirstYear || year > kLastYear)
        return;
    m_shownYear = year;
    m_shownMonth = month;
    Invalidate();
}

void MonthCalendar::Notify(UINT code)
{
    NMSELCHANGE nm {};
    nm.stSelStart = nm.stSelEnd = m_selected;
    NotifyParent(nm.nmhdr, code);
}

void MonthCalendar::Pick(const SYSTEMTIME& day, bool click)
{
    if (!IsValidTime(day) || !InRange(day))
        return;
    const bool changed = CompareTimes(day, m_selected) != 0;
    m_selected = day;
    Show(day.wYear, day.wMonth);
    if (changed)
        Notify(MCN_SELCHANGE);
    if (click && !IsDestroyed())
        Notify(MCN_SELECT);
}

UINT MonthCalendar::HitTest(POINT pt, SYSTEMTIME& day) const
{
    const CalendarLayout layout = Layout();
    if (Contains(layout.prev, pt))
        return MCHT_TITLEBTNPREV;
    if (Contains(layout.next, pt))
        return MCHT_TITLEBTNNEXT;
    if (Contains(layout.title, pt))
        return MCHT_TITLE;
    if (Contains(layout.head, pt))
        return MCHT_CALENDARDAY;
    if (Contains(layout.grid, pt)) {
        const int column = (pt.x - layout.grid.left) / layout.cellWidth;
        const int row = (pt.y - layout.grid.top) / layout.cellHeight;
        const std::optional<SYSTEMTIME> shown = ShownDay(row * kColumns + column);
        if (!shown)
            return MCHT_CALENDARBK;
        day = *shown;
        if (day.wMonth == m_shownMonth)
            return MCHT_CALENDARDATE;
        const bool before = day.wYear * 12 + day.wMonth < m_shownYear * 12 + m_shownMonth;
        return before ? MCHT_CALENDARDATEPREV : MCHT_CALENDARDATENEXT;
    }
    if (Contains(layout.today, pt)) {
        day = Today();
        day.wHour = day.wMinute = day.wSecond = 0;
        return MCHT_TODAYLINK;
    }
    return Contains(ClientRect(), pt) ? MCHT_CALENDARBK : MCHT_NOWHERE;
}

UINT MonthCalendar::OnHitTest(WPARAM, MCHITTESTINFO* info) const
{
    if (!info || info->cbSize < sizeof(MCHITTESTINFO))
        return static_cast<UINT>(-1);
    info->st = {};
    info->uHit = HitTest(info->pt, info->st);
    return info->uHit;
}

void MonthCalendar::OnLButtonDown(UINT, POINT pt)
{
    if (!IsDropDown()) {
        SetFocus(m_hwnd);
        if (IsDestroyed())
            return;
    }
    SYSTEMTIME day {};
    const UINT hit = HitTest(pt, day);
    if (hit == MCHT_TITLEBTNPREV)
        Show(m_shownYear, m_shownMonth - 1);
    else if (hit == MCHT_TITLEBTNNEXT)
        Show(m_shownYear, m_shownMonth + 1);
    else if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE || hit == MCHT_TODAYLINK)
        Pick(day, true);
}

void MonthCalendar::OnKeyDown(UINT vk, UINT, UINT)
{
    switch (vk) {
    case VK_LEFT:
        return Pick(AddDays(m_selected, -1), false);
    case VK_RIGHT:
        return Pick(AddDays(m_selected, 1), false);
    case VK_UP:
        return Pick(AddDays(m_selected, -kColumns), false);
    case VK_DOWN:
        return Pick(AddDays(m_selected, kColumns), false);
    case VK_PRIOR:
        return Pick(StepField(FieldKind::Month, m_selected, -1), false);
    case VK_NEXT:
        return Pick(StepField(FieldKind::Month, m_selected, 1), false);
    }
}

int MonthCalendar::OnMouseActivate(HWND, UINT, UINT)
{
    // The picker's drop-down takes clicks and leaves the focus with the picker.
    return IsDropDown() ? MA_NOACTIVATE : static_cast<int>(Default());
}

void MonthCalendar::DrawTitle(HDC hdc, const CalendarLayout& layout)
{
    FillSysColor(hdc, layout.title, COLOR_ACTIVECAPTION);
    DrawButtonFace(hdc, layout.prev, false);
    DrawArrow(hdc, layout.prev, ArrowDirection::Left, true);
    DrawButtonFace(hdc, layout.next, false);
    DrawArrow(hdc, layout.next, ArrowDirection::Right, true);
    const std::string title = std::string(kMonthTitles[m_shownMonth - 1]) + " " + std::to_string(m_shownYear);
    RECT text = layout.title;
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextA(
        hdc, title.c_str(), static_cast<int>(title.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MonthCalendar::DrawDays(HDC hdc, const CalendarLayout& layout)
{
    const SYSTEMTIME today = Today();
    for (int i = 0; i < kRows * kColumns; ++i) {
        const std::optional<SYSTEMTIME> shown = ShownDay(i);
        if (!shown)
            continue;
        const SYSTEMTIME& day = *shown;
        const int x = layout.grid.left + (i % kColumns) * layout.cellWidth;
        const int y = layout.grid.top + (i / kColumns) * layout.cellHeight;
        RECT cell { x, y, x + layout.cellWidth, y + layout.cellHeight };
        const bool inMonth = day.wMonth == m_shownMonth;
        const bool selected = inMonth && CompareTimes(day, m_selected) == 0;
        COLORREF color = GetSysColor(inMonth && InRange(day) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (selected) {
            FillSysColor(hdc, Inflate(cell, -1, 0), COLOR_HIGHLIGHT);
            color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        const std::string number = std::to_string(day.wDay);
        SetTextColor(hdc, color);
        DrawTextA(hdc, number.c_str(), static_cast<int>(number.size()), &cell,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (inMonth && !(GetStyle() & MCS_NOTODAYCIRCLE) && day.wYear == today.wYear
            && day.wMonth == today.wMonth && day.wDay == today.wDay) {
            const gdi::GdiObject<HPEN> red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
            const gdi::ScopedSelect pen(hdc, red);
            const gdi::ScopedSelect brush(hdc, GetStockObject(NULL_BRUSH));
            Rectangle(hdc, cell.left, cell.top, cell.right, cell.bottom);
        }
    }
}

void MonthCalendar::OnDraw(HDC hdc, const RECT& client)
{
    FillSysColor(hdc, client, COLOR_WINDOW);
    const CalendarLayout layout = Layout();
    SetBkMode(hdc, TRANSPARENT);
    DrawTitle(hdc, layout);
    SetTextColor(hdc, GetSysColor(COLOR_ACTIVECAPTION));
    for (int column = 0; column < kColumns; ++column) {
        RECT head { layout.head.left + column * layout.cellWidth, layout.head.top,
            layout.head.left + (column + 1) * layout.cellWidth, layout.head.bottom - 2 };
        DrawTextA(hdc, kWeekdayHeads[column], -1, &head, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    FillSysColor(hdc, { layout.head.left, layout.head.bottom - 2, layout.head.right, layout.head.bottom - 1 },
        COLOR_BTNSHADOW);
    DrawDays(hdc, layout);
    if (ShowsToday()) {
        const RECT& line = layout.today;
        const int box = layout.cellHeight - 4;
        const int top = line.top + (gdi::Height(line) - box) / 2;
        if (!(GetStyle() & MCS_NOTODAYCIRCLE)) {
            const gdi::GdiObject<HPEN> red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
            const gdi::ScopedSelect pen(hdc, red);
            const gdi::ScopedSelect brush(hdc, GetStockObject(NULL_BRUSH));
            Rectangle(hdc, line.left + 4, top, line.left + 4 + box + 6, top + box);
        }
        const std::string text = "Today: " + FormatTime(ParseFieldFormat(kShortDateFormat), Today());
        RECT textRect { line.left + box + 16, line.top, line.right, line.bottom };
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (m_focused && !IsDropDown()) {
        RECT focus = Inflate(client, -1, -1);
        DrawFocusRect(hdc, &focus);
    }
}

} // namespace

LRESULT CALLBACK MonthCalendarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return MonthCalendar::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
