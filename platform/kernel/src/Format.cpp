// wsprintfA and wvsprintfA: the platform's integer, character and string formatting subset.
#include <win32/Strings.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The platform's documented output limit, terminator included.
constexpr size_t kMaxOutput = 1024;

// Writes straight into the caller's buffer and counts what it wrote. The buffer's size is not
// known here, so the caller must have room for the whole result, up to 1,024 bytes.
class Output {
public:
    explicit Output(LPSTR buffer)
        : m_buffer(buffer)
    {
    }
    void Put(char c)
    {
        // Stops at 1,023 characters so that Finish still has a place for the terminator. Later
        // characters are dropped without an error.
        if (m_length < kMaxOutput - 1)
            m_buffer[m_length++] = c;
    }
    void Put(std::string_view text)
    {
        for (char c : text)
            Put(c);
    }
    void Repeat(char c, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(c);
    }
    // The length leaves out the terminator and counts only characters that were kept.
    int Finish()
    {
        m_buffer[m_length] = '\0';
        return static_cast<int>(m_length);
    }

private:
    LPSTR m_buffer;
    size_t m_length = 0;
};

struct Form {
    bool leftJustify = false;
    bool zeroPad = false;
    bool alternate = false;
    size_t width = 0;
    // Zero is a real precision: "%.0s" prints nothing, while "%s" prints the whole string.
    int precision = -1; // -1: none
};

// The width is a minimum, so a longer body is never cut. Padding here is with spaces even under
// the '0' flag, which only PutNumber heeds.
void PutPadded(Output& out, const Form& form, std::string_view body)
{
    const size_t padding = form.width > body.size() ? form.width - body.size() : 0;
    if (!form.leftJustify)
        out.Repeat(' ', padding);
    out.Put(body);
    if (form.leftJustify)
        out.Repeat(' ', padding);
}

// A number: sign or prefix, then zeros to the precision (or to the width under '0'), digits.
void PutNumber(Output& out, const Form& form, uint32_t magnitude, bool negative, unsigned base, bool upper)
{
    // Ample for 32 bits: at most 10 digits in base 10 and 8 in base 16.
    char digits[16];
    size_t count = 0;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Runs at least once, so zero gives the digit "0". Digits come out lowest first and are
    // printed backwards below.
    do {
        digits[count++] = alphabet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    std::string_view prefix = negative ? "-" : "";
    // Replaces the sign, which loses nothing: base 16 is only asked for with unsigned values.
    if (form.alternate && base == 16)
        prefix = upper ? "0X" : "0x";
    // "%.5d" of 42 has 2 digits and gets 3 zeros: 00042.
    size_t zeros
        = form.precision > 0 && static_cast<size_t>(form.precision) > count ? form.precision - count : 0;
    // A '-' flag or a precision switches zero padding off. "%06d" of -42 uses 3 places for sign
    // and digits, so 3 zeros go between them: -00042. The width is then filled and no spaces
    // follow.
    if (form.zeroPad && !form.leftJustify && form.precision < 0) {
        const size_t used = prefix.size() + count;
        zeros = form.width > used ? form.width - used : 0;
    }
    const size_t length = prefix.size() + zeros + count;
    const size_t padding = form.width > length ? form.width - length : 0;
    if (!form.leftJustify)
        out.Repeat(' ', padding);
    out.Put(prefix);
    out.Repeat('0', zeros);
    while (count > 0)
        out.Put(digits[--count]);
    if (form.leftJustify)
        out.Repeat(' ', padding);
}

// Moves the caller's pointer past the digits. With no digits the answer is 0, so "%.d" means
// precision 0.
size_t ReadCount(LPCSTR& p)
{
    size_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // The value stops growing once it reaches 1,024, so it is at most 10,239 and cannot
        // overflow; the remaining digits are still skipped.
        if (value < kMaxOutput) // wider fields cannot show anyway
            value = value * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    return value;
}

} // namespace

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist)
{
    if (!lpOut)
        return 0;
    Output out(lpOut);
    if (!lpFmt)
        return out.Finish();
    for (LPCSTR p = lpFmt; *p != '\0';) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        Form form;
        // Flags may come in any order and repeat. In "%08x" the 0 is taken here as a flag, which
        // leaves 8 as the width.
        for (;; ++p) {
            if (*p == '-')
                form.leftJustify = true;
            else if (*p == '0')
                form.zeroPad = true;
            else if (*p == '#')
                form.alternate = true;
            else
                break;
        }
        form.width = ReadCount(p);
        if (*p == '.') {
            ++p;
            form.precision = static_cast<int>(ReadCount(p));
        }
        // 'l' means 32 bits here as on the platform; 'h' narrows to 16.
        bool isShort = false;
        if (*p == 'l') {
            ++p;
        } else if (*p == 'h') {
            isShort = true;
            ++p;
        }
        const char type = *p;
        // The format ended inside a conversion; going on would step past its terminator.
        if (type == '\0')
            break;
        ++p;
        switch (type) {
        case 'd':
        case 'i': {
            // A short argument is promoted to int when passed, so 32 bits are fetched first and
            // narrowed afterwards.
            int32_t value = va_arg(arglist, int32_t);
            if (isShort)
                value = static_cast<int16_t>(value);
            // Negated as unsigned because -2147483648 has no positive int32_t; this way it gives
            // 2147483648.
            const uint32_t magnitude
                = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            PutNumber(out, form, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint32_t value = va_arg(arglist, uint32_t);
            if (isShort)
                value = static_cast<uint16_t>(value);
            PutNumber(out, form, value, false, type == 'u' ? 10 : 16, type == 'X');
            break;
        }
        case 'c': {
            // A zero character is stored and counted like any other, so the returned length can
            // exceed what strlen finds.
            const char c = static_cast<char>(va_arg(arglist, int));
            PutPadded(out, form, std::string_view(&c, 1));
            break;
        }
        case 's': {
            const char* text = va_arg(arglist, const char*);
            if (!text)
                text = "(null)";
            // With a precision, no more than that many bytes are read, so the text needs no
            // terminator within them.
            const size_t length = form.precision >= 0 ? strnlen(text, static_cast<size_t>(form.precision))
                                                      : std::strlen(text);
            PutPadded(out, form, std::string_view(text, length));
            break;
        }
        default:
            // '%%' and unknown types print the character itself.
            out.Put(type);
            break;
        }
    }
    return out.Finish();
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...)
{
    va_list arglist;
    va_start(arglist, lpFmt);
    const int length = wvsprintfA(lpOut, lpFmt, arglist);
    va_end(arglist);
    return length;
}
