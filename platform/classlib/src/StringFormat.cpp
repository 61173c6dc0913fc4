// CString::Format: printf forms with the integer sizes of the 32-bit platform, where `l` is 32
// bits. Each conversion is rebuilt for the C library with the argument fetched at its real type.
#include <classlib/String.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum class Size { Default, Short, Long, LongLong };

// Appends one conversion formatted by the C library; `form` holds flags, width and precision
// already resolved to numbers, `conversion` the C library's length and conversion letters.
template <class T>
void AppendFormatted(std::string& out, const std::string& form, const char* conversion, T value)
{
    std::string format = "%" + form + conversion;
    char small[128];
    int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    size_t start = out.size();
    out.resize(start + static_cast<size_t>(n) + 1);
    std::snprintf(out.data() + start, static_cast<size_t>(n) + 1, format.c_str(), value);
    out.resize(start + static_cast<size_t>(n));
}

// Copies a width or precision into `form`: digits, or a `*` taken from the arguments. A negative
// `*` precision means none, as in the C library, so it is dropped with its dot.
void ReadNumber(const char*& p, std::string& form, va_list& args, bool isPrecision)
{
    if (*p == '*') {
        ++p;
        int value = va_arg(args, int);
        if (isPrecision && value < 0) {
            form.erase(form.size() - 1); // drop the '.'
            return;
        }
        form += std::to_string(value);
        return;
    }
    while (*p >= '0' && *p <= '9')
        form += *p++;
}

} // namespace

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    std::string out;
    va_list args;
    va_copy(args, argList);
    for (const char* p = lpszFormat ? lpszFormat : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        std::string form;
        while (*p && std::strchr("-+ #0", *p))
            form += *p++;
        ReadNumber(p, form, args, false);
        if (*p == '.') {
            form += *p++;
            ReadNumber(p, form, args, true);
        }
        Size size = Size::Default;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            size = Size::LongLong;
            p += 3;
        } else if (p[0] == 'l' && p[1] == 'l') {
            size = Size::LongLong;
            p += 2;
        } else if (*p == 'l' || *p == 'L') {
            size = Size::Long;
            ++p;
        } else if (*p == 'h') {
            size = Size::Short;
            ++p;
        }
        const char conversion = *p ? *p++ : '\0';
        switch (conversion) {
        case 'd':
        case 'i':
            if (size == Size::LongLong)
                AppendFormatted(out, form, "lld", va_arg(args, long long));
            else if (size == Size::Short)
                AppendFormatted(out, form, "d", static_cast<int>(static_cast<short>(va_arg(args, int))));
            else
                AppendFormatted(out, form, "d", va_arg(args, int));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const char letter[2] = { conversion, '\0' };
            if (size == Size::LongLong) {
                AppendFormatted(
                    out, form, (std::string("ll") + letter).c_str(), va_arg(args, unsigned long long));
            } else {
                unsigned value = va_arg(args, unsigned);
                if (size == Size::Short)
                    value = static_cast<unsigned short>(value);
                AppendFormatted(out, form, letter, value);
            }
            break;
        }
        case 'c':
            AppendFormatted(out, form, "c", va_arg(args, int));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            const char letter[2] = { conversion, '\0' };
            AppendFormatted(out, form, letter, va_arg(args, double));
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            AppendFormatted(out, form, "s", text ? text : "(null)");
            break;
        }
        case 'p':
            AppendFormatted(out, form, "p", va_arg(args, void*));
            break;
        case 'n':
            // Writing through an argument pointer is not offered: formats may come from data.
            (void)va_arg(args, void*);
            break;
        default:
            // Not a conversion: kept as written.
            out.append(start, p);
            break;
        }
    }
    va_end(args);
    m_str = std::move(out);
}
