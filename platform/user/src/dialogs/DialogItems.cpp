// Reading and setting dialog items: text, numbers, check states and messages by control id.
#include <platform/ControlKit.h>

#include <pravane/kernel/ExportBoundary.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The number in an item's text: blanks around it, one leading '-' when signed, decimal digits,
// nothing else; a value out of the type's range is no number.
std::optional<long long> ParseItemNumber(std::string_view text, bool isSigned)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    size_t end = text.size();
    while (end > at && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (isSigned && at < end && text[at] == '-') {
        negative = true;
        ++at;
    }
    if (at == end)
        return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + end, magnitude);
    if (ec != std::errc() || ptr != text.data() + end)
        return std::nullopt;
    if (isSigned) {
        const unsigned long long limit = negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
        if (magnitude > limit)
            return std::nullopt;
        return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    }
    if (magnitude > UINT_MAX)
        return std::nullopt;
    return static_cast<long long>(magnitude);
}

} // namespace

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) {
        if (lpString && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(SendMessageA(
        item, WM_GETTEXT, static_cast<WPARAM>(std::max(cchMax, 0)), reinterpret_cast<LPARAM>(lpString)));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? static_cast<BOOL>(SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)))
                : FALSE;
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    return kernel::ExportBoundary(static_cast<UINT>(0), [&]() -> UINT {
        if (lpTranslated)
            *lpTranslated = FALSE;
        const HWND item = GetDlgItem(hDlg, nIDDlgItem);
        if (!item)
            return 0;
        const auto value = ParseItemNumber(user::WindowText(item), bSigned != FALSE);
        if (!value)
            return 0;
        if (lpTranslated)
            *lpTranslated = TRUE;
        return static_cast<UINT>(*value);
    });
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    char text[16];
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
    else
        std::snprintf(text, sizeof text, "%u", uValue);
    return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    const HWND item = GetDlgItem(hDlg, nIDButton);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    const HWND item = GetDlgItem(hDlg, nIDButton);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(hDlg))
        return FALSE;
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= nIDFirstButton && id <= nIDLastButton)
            SendMessageA(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}
