// BSTRs to and from ANSI text through the ANSI code page.
#include <pravane/ole/AnsiText.h>

#include <win32/CodePages.h>
#include <win32/OleAuto.h>

#include <climits>
#include <string>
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
    // A class id's text is ASCII, which every ANSI code page maps to itself: widened byte by
    // byte, it needs no code page, so that registering a control as its library loads sets
    // none up. Any other byte cannot be part of one.
    std::basic_string<OLECHAR> wide;
    wide.reserve(text.size());
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
        wide.push_back(static_cast<OLECHAR>(c));
    }
    return SUCCEEDED(CLSIDFromString(wide.c_str(), &clsid));
}

} // namespace ole
