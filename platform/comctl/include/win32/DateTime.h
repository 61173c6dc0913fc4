// The date-time picker and the month calendar it drops down: their styles, messages, records
// and WM_NOTIFY codes.
#pragma once

#include <win32/SystemTime.h>
#include <win32/Dialogs.h>

// Month calendar
#define MONTHCAL_CLASSA "SysMonthCal32"
#define MONTHCAL_CLASS MONTHCAL_CLASSA

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)

// MCM_HITTEST: what lies under a point of the calendar, and the day there.
struct MCHITTESTINFO {
    UINT cbSize;
    POINT pt;
    UINT uHit;
    SYSTEMTIME st;
};
typedef MCHITTESTINFO* PMCHITTESTINFO;
#define MCHT_NOWHERE 0x00000000
#define MCHT_TITLE 0x00010000
#define MCHT_CALENDAR 0x00020000
#define MCHT_TODAYLINK 0x00030000
#define MCHT_NEXT 0x01000000 // a day of the month after, or the button to it
#define MCHT_PREV 0x02000000
#define MCHT_TITLEBTNNEXT (MCHT_TITLE | MCHT_NEXT | 0x0003)
#define MCHT_TITLEBTNPREV (MCHT_TITLE | MCHT_PREV | 0x0003)
#define MCHT_CALENDARBK MCHT_CALENDAR
#define MCHT_CALENDARDATE (MCHT_CALENDAR | 0x0001)
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002) // the weekday names

#define MCN_FIRST (0U - 750U)
#define MCN_SELCHANGE (MCN_FIRST + 1)
#define MCN_SELECT (MCN_FIRST + 4)

// MCN_SELCHANGE and MCN_SELECT: the selected day (both ends the same for a single selection).
struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
typedef NMSELCHANGE* LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT;
typedef NMSELECT* LPNMSELECT;

// Which ends of a range are set (DTM_SETRANGE, DTM_GETRANGE, MCM_SETRANGE, MCM_GETRANGE).
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

// Date-time picker
#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_TIMEFORMAT 0x0009 // times are edited with up-down buttons
#define DTS_RIGHTALIGN 0x0020 // the calendar drops down under the right edge

// Whether a date-time holds a value.
#define GDT_ERROR -1
#define GDT_VALID 0
#define GDT_NONE 1

#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATA (DTM_FIRST + 5)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETFORMAT DTM_SETFORMATA

#define DTN_FIRST (0U - 760U)
#define DTN_DATETIMECHANGE (DTN_FIRST + 1)
#define DTN_DROPDOWN (DTN_FIRST + 6)
#define DTN_CLOSEUP (DTN_FIRST + 7)

// DTN_DATETIMECHANGE: the new value, or GDT_NONE when the check box was cleared.
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    SYSTEMTIME st;
};
typedef NMDATETIMECHANGE* LPNMDATETIMECHANGE;

#define DateTime_GetSystemtime(hdp, pst)                                                                     \
    static_cast<DWORD>(SendMessageA((hdp), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pst)))
#define DateTime_SetSystemtime(hdp, gd, pst)                                                                 \
    static_cast<BOOL>(SendMessageA((hdp), DTM_SETSYSTEMTIME, (gd), reinterpret_cast<LPARAM>(pst)))
#define DateTime_GetMonthCal(hdp) reinterpret_cast<HWND>(SendMessageA((hdp), DTM_GETMONTHCAL, 0, 0))
