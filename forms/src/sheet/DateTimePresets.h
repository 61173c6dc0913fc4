// The stored forms of date and time values in queries, the labels that name them, and the value
// a date or time box opens on. Set Value and Add Condition share them.
#pragma once

#include <classlib/OleDateTime.h>
#include <classlib/String.h>

namespace jvcgi32 {

// A 12-hour time takes "%I": "%H" with "%p" wrote "14:30:00 PM".
inline constexpr char kDateValueFormat[] = "%m/%d/%Y";
inline constexpr char kTimeValueFormat[] = "%I:%M:%S %p";
inline constexpr char kDateValueLabel[] = "mm/dd/yyyy";
inline constexpr char kTimeValueLabel[] = "hh:mm:ss AM/PM";

inline CString DateValueText(const COleDateTime& value)
{
    return value.Format(kDateValueFormat);
}

inline CString TimeValueText(const COleDateTime& value)
{
    return value.Format(kTimeValueFormat);
}

// The stored text read back when it is a possible date (or time), else now: a box opens on its
// preset rather than on a value that does not exist.
inline COleDateTime OpeningDate(const CString& stored)
{
    COleDateTime value;
    return value.ParseDateTime(stored, VAR_DATEVALUEONLY) ? value : COleDateTime::GetCurrentTime();
}

inline COleDateTime OpeningTime(const CString& stored)
{
    COleDateTime value;
    return value.ParseDateTime(stored, VAR_TIMEVALUEONLY) ? value : COleDateTime::GetCurrentTime();
}

} // namespace jvcgi32
