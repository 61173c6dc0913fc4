// Character-unit comparison of code-page text, shared by lstrcmp and the run-time _mbs compares.
#include "TextCompare.h"

namespace kernel {

namespace {

struct Unit {
    unsigned value;
    size_t length;
};

Unit ReadUnit(const CodePage& page, const BYTE* text, size_t available)
{
    if (available >= 2 && page.CharLength(text, available) == 2)
        return { static_cast<unsigned>(text[0]) << 8 | text[1], 2 };
    return { text[0], 1 };
}

int Sign(long long difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

} // namespace

int CompareText(const CodePage& page, const BYTE* a, const BYTE* b, CaseRule rule, size_t limit)
{
    size_t i = 0;
    size_t j = 0;
    while (i < limit && j < limit) {
        Unit ua = ReadUnit(page, a + i, limit - i);
        Unit ub = ReadUnit(page, b + j, limit - j);
        if (rule == CaseRule::Fold) {
            if (ua.length == 1)
                ua.value = page.ToLower(static_cast<BYTE>(ua.value));
            if (ub.length == 1)
                ub.value = page.ToLower(static_cast<BYTE>(ub.value));
        }
        if (ua.value != ub.value)
            return Sign(static_cast<long long>(ua.value) - ub.value);
        if (ua.value == 0)
            return 0;
        i += ua.length;
        j += ub.length;
    }
    return 0;
}

int CompareCaseTie(const CodePage& page, const BYTE* a, const BYTE* b)
{
    for (size_t i = 0;;) {
        const Unit ua = ReadUnit(page, a + i, a[i] ? 2 : 1);
        const Unit ub = ReadUnit(page, b + i, b[i] ? 2 : 1);
        if (ua.value != ub.value) {
            if (ua.length == 1 && ub.length == 1) {
                if (page.IsLower(static_cast<BYTE>(ua.value)) && page.IsUpper(static_cast<BYTE>(ub.value)))
                    return -1;
                if (page.IsUpper(static_cast<BYTE>(ua.value)) && page.IsLower(static_cast<BYTE>(ub.value)))
                    return 1;
            }
            return Sign(static_cast<long long>(ua.value) - ub.value);
        }
        if (ua.value == 0)
            return 0;
        i += ua.length;
    }
}

} // namespace kernel
