// GetSystemMetrics and GetSysColor with the classic display's values, overridable for tests.
#include <win32/SystemMetrics.h>

#include <platform/GdiSurface.h>
#include <platform/SystemSettings.h>

#include "windows/WindowObject.h"

#include <array>
#include <map>

namespace {

constexpr std::array<COLORREF, 25> kClassicColors = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128), // COLOR_BACKGROUND
    RGB(0, 0, 128), // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0), // COLOR_WINDOWFRAME
    RGB(0, 0, 0), // COLOR_MENUTEXT
    RGB(0, 0, 0), // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128), // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0), // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0), // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0), // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};

std::array<COLORREF, kClassicColors.size()> g_colors = kClassicColors;
std::map<int, int> g_metricOverrides;

// GDI draws edges and system-colour fills in these colours; it asks here for them.
const bool g_colorsProvided
    = (gdi::SetSysColorProvider([](int index) -> COLORREF { return GetSysColor(index); }), true);

int ClassicMetric(int index)
{
    const SIZE screen = user::ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen.cy;
    case SM_CYFULLSCREEN:
        return screen.cy - 19;
    case SM_CXMAXIMIZED:
        return screen.cx + 8;
    case SM_CYMAXIMIZED:
        return screen.cy + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_MOUSEPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    }
    return 0;
}

} // namespace

namespace user {

bool SetSystemMetric(int index, int value)
{
    if (index < 0 || index > SM_CMONITORS)
        return false;
    g_metricOverrides[index] = value;
    return true;
}

bool SetSysColorValue(int index, COLORREF color)
{
    if (index < 0 || static_cast<size_t>(index) >= g_colors.size())
        return false;
    g_colors[static_cast<size_t>(index)] = color & 0xFFFFFF;
    return true;
}

void ResetSystemSettings()
{
    g_metricOverrides.clear();
    g_colors = kClassicColors;
}

} // namespace user

int WINAPI GetSystemMetrics(int nIndex)
{
    if (auto it = g_metricOverrides.find(nIndex); it != g_metricOverrides.end())
        return it->second;
    return ClassicMetric(nIndex);
}

DWORD WINAPI GetSysColor(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= g_colors.size())
        return 0;
    return g_colors[static_cast<size_t>(nIndex)];
}
