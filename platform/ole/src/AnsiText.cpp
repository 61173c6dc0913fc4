// BSTRs to and from ANSI text through the ANSI code page.
#include <pravane/ole/AnsiText.h>

#include <win32/CodePages.h>
#include <win32/OleAuto.h>

#include <climits>
#include <vector>

namespace ole {

BSTR BstrFromAnsi(std::string_view text)
{
    if (text.size() > INT_MAX)
        return nullptr;
    const int length = static_cast<int>(text.size());
    const int wide = length ? MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0) : 0;
    if (length && wide <= 0)
        return nullptr;
    BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
    if (result && wide)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, result, wide);
    return result;
}

std::string AnsiFromBstr(BSTR text)
{
    const UINT length = SysStringLen(text);
    if (!length || length > INT_MAX)
        return {};
    const int wide = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, wide, result.data(), bytes, nullptr, nullptr);
    return result;
}

bool ClsidFromAnsi(std::string_view text, CLSID& clsid)
{
    BSTR wide = BstrFromAnsi(text);
    const bool parsed = wide && SUCCEEDED(CLSIDFromString(wide, &clsid));
    SysFreeString(wide);
    return parsed;
}

} // namespace ole
