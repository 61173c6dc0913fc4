// BSTRs: UTF-16 text with its length in bytes stored in the four bytes before it and a 16-bit
// NUL after it, in memory of the C library's heap.
#include <win32/OleAuto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLengthPrefix = sizeof(uint32_t);
// The longest text whose byte length, prefix and terminator still fit the 32-bit prefix.
constexpr UINT kMaxCharacters = (0x7FFFFFFFu - kLengthPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR);

size_t Length(const OLECHAR* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    if (ui > kMaxCharacters)
        return nullptr;
    const uint32_t bytes = ui * sizeof(OLECHAR);
    auto* block = static_cast<std::byte*>(std::malloc(kLengthPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, kLengthPrefix);
    auto* text = reinterpret_cast<OLECHAR*>(block + kLengthPrefix);
    if (strIn)
        std::memcpy(text, strIn, bytes);
    else
        std::memset(text, 0, bytes);
    text[ui] = 0;
    return text;
}

BSTR WINAPI SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    const size_t length = Length(psz);
    return length > kMaxCharacters ? nullptr : SysAllocStringLen(psz, static_cast<UINT>(length));
}

void WINAPI SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(reinterpret_cast<std::byte*>(bstrString) - kLengthPrefix);
}

UINT WINAPI SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const std::byte*>(bstr) - kLengthPrefix, kLengthPrefix);
    return bytes;
}

UINT WINAPI SysStringLen(BSTR pbstr)
{
    return SysStringByteLen(pbstr) / sizeof(OLECHAR);
}
