// Registering the dialog class and the classes of the standard controls.
#include "controls/ControlClasses.h"

#include "controls/ListBoxModel.h"

#include <platform/ControlKit.h>

#include <win32/Cursors.h>
#include <win32/SystemMetrics.h>

namespace user {

void RegisterSystemClasses(std::span<const SystemClass> classes)
{
    for (const SystemClass& entry : classes) {
        WNDCLASSA wc {};
        wc.style = entry.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = entry.proc;
        wc.cbWndExtra = entry.wndExtra;
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(entry.cursor));
        wc.hbrBackground = entry.background < 0
            ? nullptr
            : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
        wc.lpszClassName = entry.name;
        RegisterClassA(&wc);
    }
}

void RegisterControlClasses()
{
    static const SystemClass kClasses[] = {
        { WC_DIALOG, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, 32512, COLOR_BTNFACE, DLGWINDOWEXTRA },
        { WC_BUTTONA, ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, 32512, -1, 0 },
        { WC_STATICA, StaticWndProc, CS_DBLCLKS | CS_PARENTDC, 32512, -1, 0 },
        { WC_EDITA, EditWndProc, CS_DBLCLKS | CS_PARENTDC, 32513, -1, 0 },
        { WC_LISTBOXA, ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, 32512, -1, 0 },
        { WC_COMBOBOXA, ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { WC_SCROLLBARA, ScrollBarControlWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 32512,
            -1, 0 },
    };
    static const bool registered = (RegisterSystemClasses(kClasses), true);
    (void)registered;
}

bool IsComboBoxPart(HWND hwnd)
{
    char name[16] {};
    return GetClassNameA(GetParent(hwnd), name, sizeof name) > 0 && CompareNoCase(name, WC_COMBOBOXA) == 0;
}

} // namespace user
