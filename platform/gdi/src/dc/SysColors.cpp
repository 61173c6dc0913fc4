// The system colours as the window manager provides them.
#include "SysColors.h"

namespace gdi {
namespace {

SysColorProvider g_sysColors = nullptr;

// System colour indices run from 0 (COLOR_SCROLLBAR) to 30 (COLOR_MENUBAR).
constexpr ULONG kSysColorCount = 31;

} // namespace

void SetSysColorProvider(SysColorProvider provider)
{
    g_sysColors = provider;
}

std::optional<COLORREF> SysColorArgument(HBRUSH hbr)
{
    const ULONG value = HandleToULong(hbr);
    if (!g_sysColors || value < 1 || value > kSysColorCount)
        return std::nullopt;
    return g_sysColors(static_cast<int>(value - 1));
}

COLORREF SysColorOr(int index, COLORREF classic)
{
    return g_sysColors ? g_sysColors(index) : classic;
}

} // namespace gdi
