// Calendar arithmetic on SYSTEMTIME records, shared by the date-time picker and the month
// calendar: the proleptic Gregorian calendar over the years the controls show (1601 to 9999).
#pragma once

#include <win32/SystemTime.h>

namespace comctl {

constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 for Sunday.
int DayOfWeek(int year, int month, int day);
// Whether the date and time fields name a moment the controls can show (the day of the week
// and the milliseconds are not read).
bool IsValidTime(const SYSTEMTIME& st);
// Orders two moments by their date and time fields; the day of the week and milliseconds are
// ignored. Negative, zero or positive.
int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b);
// The same moment on the day `days` later (or earlier), kept within the shown years.
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days);
// The same moment in another month: the day is cut to the month's length.
SYSTEMTIME WithMonth(const SYSTEMTIME& st, int year, int month);
// Recomputes the day of the week and clears the milliseconds.
SYSTEMTIME Normalized(SYSTEMTIME st);
// The moment kept within [low, high] where each end applies (GDTR_MIN, GDTR_MAX).
SYSTEMTIME ClampToRange(const SYSTEMTIME& st, DWORD flags, const SYSTEMTIME& low, const SYSTEMTIME& high);
// The local date and time now.
SYSTEMTIME LocalNow();

} // namespace comctl
