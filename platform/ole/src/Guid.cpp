// Class and interface ids: the well-known ones and the braced text form.
#include <win32/OleAuto.h>
#include <win32/Unknwn.h>

#include <optional>

const IID IID_NULL = { 0x00000000, 0x0000, 0x0000, { 0, 0, 0, 0, 0, 0, 0, 0 } };
const IID IID_IUnknown = { 0x00000000, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IDispatch = { 0x00020400, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IClassFactory = { 0x00000001, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

namespace {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": where each field's digits start, in text order.
constexpr int kTextLength = 38;
constexpr int kDashes[] = { 9, 14, 19, 24 };

std::optional<unsigned> HexDigit(OLECHAR c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// The value of `count` hexadecimal digits at `at`.
std::optional<uint32_t> HexField(LPCOLESTR text, int at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const auto digit = HexDigit(text[at + i]);
        if (!digit)
            return std::nullopt;
        value = value << 4 | *digit;
    }
    return value;
}

bool ParseGuid(LPCOLESTR text, GUID& guid)
{
    for (int i = 0; i < kTextLength; ++i) {
        if (!text[i])
            return false;
    }
    if (text[0] != '{' || text[kTextLength - 1] != '}' || text[kTextLength])
        return false;
    for (int dash : kDashes) {
        if (text[dash] != '-')
            return false;
    }
    const auto d1 = HexField(text, 1, 8);
    const auto d2 = HexField(text, 10, 4);
    const auto d3 = HexField(text, 15, 4);
    if (!d1 || !d2 || !d3)
        return false;
    GUID parsed { *d1, static_cast<WORD>(*d2), static_cast<WORD>(*d3), {} };
    // Data4: two bytes before the last dash, six after it.
    constexpr int kData4At[] = { 20, 22, 25, 27, 29, 31, 33, 35 };
    for (int i = 0; i < 8; ++i) {
        const auto byte = HexField(text, kData4At[i], 2);
        if (!byte)
            return false;
        parsed.Data4[i] = static_cast<BYTE>(*byte);
    }
    guid = parsed;
    return true;
}

} // namespace

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    if (!lpsz || !ParseGuid(lpsz, *pclsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < kTextLength + 1)
        return 0;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int at = 0;
    const auto put = [&](uint32_t value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            lpsz[at++] = static_cast<OLECHAR>(kDigits[(value >> shift) & 0xF]);
    };
    lpsz[at++] = '{';
    put(rguid.Data1, 8);
    lpsz[at++] = '-';
    put(rguid.Data2, 4);
    lpsz[at++] = '-';
    put(rguid.Data3, 4);
    lpsz[at++] = '-';
    put(rguid.Data4[0], 2);
    put(rguid.Data4[1], 2);
    lpsz[at++] = '-';
    for (int i = 2; i < 8; ++i)
        put(rguid.Data4[i], 2);
    lpsz[at++] = '}';
    lpsz[at++] = 0;
    return at;
}
