// The date-time picker's fields: format parsing, field text and keyboard edits.
#include "DateTimeFields.h"

#include "CalendarDate.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace comctl {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = { "January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December" };
constexpr std::array<std::string_view, 7> kDayNames
    = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

FieldKind KindOfLetter(char c)
{
    switch (c) {
    case 'y':
        return FieldKind::Year;
    case 'M':
        return FieldKind::Month;
    case 'd':
        return FieldKind::Day;
    case 'h':
        return FieldKind::Hour12;
    case 'H':
        return FieldKind::Hour24;
    case 'm':
        return FieldKind::Minute;
    case 's':
        return FieldKind::Second;
    case 't':
        return FieldKind::AmPm;
    }
    return FieldKind::Literal;
}

void AppendLiteral(std::vector<FieldSegment>& out, std::string_view text)
{
    if (out.empty() || out.back().kind != FieldKind::Literal)
        out.push_back({ FieldKind::Literal, 0, {} });
    out.back().literal.append(text);
}

std::string Number(int value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

// The range a field's typed number must fall in, and how many digits it takes at most.
struct FieldLimits {
    int low;
    int high;
    int digits;
};
FieldLimits LimitsOf(FieldKind kind, int letters, const SYSTEMTIME& st)
{
    switch (kind) {
    case FieldKind::Year:
        return letters <= 2 ? FieldLimits { 0, 99, 2 } : FieldLimits { kFirstYear, kLastYear, 4 };
    case FieldKind::Month:
        return { 1, 12, 2 };
    case FieldKind::Day:
        return { 1, DaysInMonth(st.wYear, st.wMonth), 2 };
    case FieldKind::Hour12:
        return { 1, 12, 2 };
    case FieldKind::Hour24:
        return { 0, 23, 2 };
    case FieldKind::Minute:
    case FieldKind::Second:
        return { 0, 59, 2 };
    default:
        return { 0, 0, 0 };
    }
}

// A two-digit year typed names one of the hundred years from 1930 to 2029.
int TwoDigitYear(int value)
{
    return value >= 30 ? 1900 + value : 2000 + value;
}

SYSTEMTIME WithField(FieldKind kind, int letters, SYSTEMTIME st, int value)
{
    switch (kind) {
    case FieldKind::Year:
        return WithMonth(st, letters <= 2 ? TwoDigitYear(value) : value, st.wMonth);
    case FieldKind::Month:
        return WithMonth(st, st.wYear, value);
    case FieldKind::Day:
        st.wDay = static_cast<WORD>(value);
        break;
    case FieldKind::Hour12:
        st.wHour = static_cast<WORD>(value % 12 + (st.wHour >= 12 ? 12 : 0));
        break;
    case FieldKind::Hour24:
        st.wHour = static_cast<WORD>(value);
        break;
    case FieldKind::Minute:
        st.wMinute = static_cast<WORD>(value);
        break;
    case FieldKind::Second:
        st.wSecond = static_cast<WORD>(value);
        break;
    default:
        break;
    }
    return Normalized(st);
}

int Wrap(int value, int low, int count)
{
    return low + ((value - low) % count + count) % count;
}

} // namespace

std::vector<FieldSegment> ParseFieldFormat(std::string_view format)
{
    std::vector<FieldSegment> out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'' && i + 1 < format.size() && format[i + 1] == '\'') {
            AppendLiteral(out, "'"); // two quotes in a row stand for one
            i += 2;
            continue;
        }
        if (c == '\'') {
            // Quoted text, in which two quotes in a row also stand for one.
            size_t j = i + 1;
            std::string text;
            while (j < format.size()) {
                if (format[j] == '\'' && j + 1 < format.size() && format[j + 1] == '\'') {
                    text += '\'';
                    j += 2;
                } else if (format[j] == '\'') {
                    ++j;
                    break;
                } else {
                    text += format[j++];
                }
            }
            AppendLiteral(out, text);
            i = j;
            continue;
        }
        const FieldKind kind = KindOfLetter(c);
        if (kind == FieldKind::Literal) {
            AppendLiteral(out, format.substr(i, 1));
            ++i;
            continue;
        }
        size_t j = i;
        while (j < format.size() && format[j] == c)
            ++j;
        const int letters = static_cast<int>(j - i);
        out.push_back({ kind == FieldKind::Day && letters >= 3 ? FieldKind::Weekday : kind, letters, {} });
        i = j;
    }
    return out;
}

std::string SegmentText(const FieldSegment& segment, const SYSTEMTIME& st)
{
    const int width = std::min(segment.letters, 2);
    switch (segment.kind) {
    case FieldKind::Literal:
        return segment.literal;
    case FieldKind::Year:
        return segment.letters <= 2 ? Number(st.wYear % 100, 2) : Number(st.wYear, 4);
    case FieldKind::Month: {
        const std::string_view name = kMonthNames[(st.wMonth + 11) % 12];
        if (segment.letters >= 4)
            return std::string(name);
        return segment.letters == 3 ? std::string(name.substr(0, 3)) : Number(st.wMonth, width);
    }
    case FieldKind::Day:
        return Number(st.wDay, width);
    case FieldKind::Weekday: {
        const std::string_view name = kDayNames[DayOfWeek(st.wYear, st.wMonth, st.wDay)];
        return std::string(segment.letters >= 4 ? name : name.substr(0, 3));
    }
    case FieldKind::Hour12:
        return Number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, width);
    case FieldKind::Hour24:
        return Number(st.wHour, width);
    case FieldKind::Minute:
        return Number(st.wMinute, width);
    case FieldKind::Second:
        return Number(st.wSecond, width);
    case FieldKind::AmPm: {
        const std::string_view mark = st.wHour < 12 ? "AM" : "PM";
        return std::string(segment.letters >= 2 ? mark : mark.substr(0, 1));
    }
    }
    return {};
}

std::string FormatTime(const std::vector<FieldSegment>& segments, const SYSTEMTIME& st)
{
    std::string text;
    for (const FieldSegment& segment : segments)
        text += SegmentText(segment, st);
    return text;
}

bool IsEditable(FieldKind kind)
{
    return kind != FieldKind::Literal && kind != FieldKind::Weekday;
}

SYSTEMTIME StepField(FieldKind kind, const SYSTEMTIME& st, int delta)
{
    SYSTEMTIME out = st;
    switch (kind) {
    case FieldKind::Year:
        return WithMonth(st, st.wYear + delta, st.wMonth);
    case FieldKind::Month: {
        const int month = Wrap(st.wMonth + delta, 1, 12);
        return WithMonth(st, st.wYear, month);
    }
    case FieldKind::Day:
        out.wDay = static_cast<WORD>(Wrap(st.wDay + delta, 1, DaysInMonth(st.wYear, st.wMonth)));
        break;
    case FieldKind::Hour12:
    case FieldKind::Hour24:
        out.wHour = static_cast<WORD>(Wrap(st.wHour + delta, 0, 24));
        break;
    case FieldKind::Minute:
        out.wMinute = static_cast<WORD>(Wrap(st.wMinute + delta, 0, 60));
        break;
    case FieldKind::Second:
        out.wSecond = static_cast<WORD>(Wrap(st.wSecond + delta, 0, 60));
        break;
    case FieldKind::AmPm:
        if (delta % 2 != 0)
            out.wHour = static_cast<WORD>((st.wHour + 12) % 24);
        break;
    default:
        break;
    }
    return Normalized(out);
}

DigitResult TypeDigit(const FieldSegment& segment, FieldEntry& entry, const SYSTEMTIME& st, int digit)
{
    const FieldLimits limits = LimitsOf(segment.kind, segment.letters, st);
    DigitResult result { st, false, false };
    if (limits.digits == 0)
        return result;
    int value = entry.value * 10 + digit;
    int digits = entry.digits + 1;
    if (digits > limits.digits || value > limits.high) {
        value = digit;
        digits = 1;
    }
    result.complete = digits == limits.digits || value * 10 > limits.high;
    entry = result.complete ? FieldEntry {} : FieldEntry { value, digits };
    if (value >= limits.low && value <= limits.high) {
        result.time = WithField(segment.kind, segment.letters, st, value);
        result.changed = true;
    }
    return result;
}

SYSTEMTIME TypeAmPm(const SYSTEMTIME& st, char letter)
{
    SYSTEMTIME out = st;
    if ((letter == 'a' || letter == 'A') && st.wHour >= 12)
        out.wHour = static_cast<WORD>(st.wHour - 12);
    else if ((letter == 'p' || letter == 'P') && st.wHour < 12)
        out.wHour = static_cast<WORD>(st.wHour + 12);
    return out;
}

} // namespace comctl
