// The date-time picker's text as fields: a format such as "M/d/yyyy" cut into fields and
// literal text, each field's text for a moment, and the field edits the keyboard makes.
#pragma once

#include <win32/SystemTime.h>

#include <string>
#include <string_view>
#include <vector>

namespace comctl {

enum class FieldKind { Literal, Year, Month, Day, Weekday, Hour12, Hour24, Minute, Second, AmPm };

struct FieldSegment {
    FieldKind kind = FieldKind::Literal;
    int letters = 0; // how many format letters: "MM" 2, "MMMM" 4
    std::string literal; // the text of a literal segment
};

// The formats the styles choose.
constexpr std::string_view kShortDateFormat = "M/d/yyyy";
constexpr std::string_view kLongDateFormat = "dddd, MMMM dd, yyyy";
constexpr std::string_view kTimeFormat = "h:mm:ss tt";

// Letters d, M, y, h, H, m, s and t make fields; text in single quotes ('' for a quote) and
// any other character is literal.
std::vector<FieldSegment> ParseFieldFormat(std::string_view format);
std::string SegmentText(const FieldSegment& segment, const SYSTEMTIME& st);
std::string FormatTime(const std::vector<FieldSegment>& segments, const SYSTEMTIME& st);
// Whether the keyboard edits the field; literals and the day of the week are not edited.
bool IsEditable(FieldKind kind);

// The moment with one field moved by delta, wrapping within the field as a clock does (the
// day within its month, the minutes within the hour) and the year counting on; a day past the
// end of a new month is cut to its last day.
SYSTEMTIME StepField(FieldKind kind, const SYSTEMTIME& st, int delta);

// Digits typed into a field: the number so far and how many digits made it.
struct FieldEntry {
    int value = 0;
    int digits = 0;
};
struct DigitResult {
    SYSTEMTIME time; // the moment with the typed number, when it makes one
    bool changed = false; // whether the typed number was put into the field
    bool complete = false; // no further digit fits: the next field comes
};
// Types a digit into the field, starting the number again when it would run past the field.
DigitResult TypeDigit(const FieldSegment& segment, FieldEntry& entry, const SYSTEMTIME& st, int digit);
// 'a' or 'p' typed into the AM/PM field.
SYSTEMTIME TypeAmPm(const SYSTEMTIME& st, char letter);

} // namespace comctl
