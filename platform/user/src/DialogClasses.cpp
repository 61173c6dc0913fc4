// Registering the dialog class and the classes of the standard and common controls.
#include "DialogControlKit.h"

#include <win32/Cursors.h>
#include <win32/SystemMetrics.h>

namespace user {

namespace {

// Registers the window classes of dialogs and controls from one table. InitCommonControls,
// InitCommonControlsEx and RegisterControlClasses lead to RegisterAll, which turns each ClassEntry
// into a WNDCLASSA. The table is gone through once per process, however many calls arrive and in
// whatever order.
struct ClassEntry {
    const char* name;
    WNDPROC proc;
    UINT style;
    int cursor;
    int background; // a system colour, or -1 for none
    int wndExtra;
};

void RegisterAll()
{
    const ClassEntry classes[] = {
        { WC_DIALOG, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, 32512, COLOR_BTNFACE, DLGWINDOWEXTRA },
        { WC_BUTTONA, ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, 32512, -1, 0 },
        { WC_STATICA, StaticWndProc, CS_DBLCLKS | CS_PARENTDC, 32512, -1, 0 },
        { WC_EDITA, EditWndProc, CS_DBLCLKS | CS_PARENTDC, 32513, -1, 0 },
        { WC_LISTBOXA, ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, 32512, -1, 0 },
        { WC_COMBOBOXA, ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { WC_SCROLLBARA, ScrollBarControlWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 32512,
            -1, 0 },
        { WC_TABCONTROLA, TabControlWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { UPDOWN_CLASSA, UpDownWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { TOOLBARCLASSNAMEA, ToolBarWndProc, CS_DBLCLKS, 32512, COLOR_BTNFACE, 0 },
        { TOOLTIPS_CLASSA, ToolTipsWndProc, CS_SAVEBITS, 32512, COLOR_INFOBK, 0 },
        { PROGRESS_CLASSA, ProgressWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { TRACKBAR_CLASSA, TrackbarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
    };
    for (const ClassEntry& entry : classes) {
        WNDCLASSA wc {};
        // CS_GLOBALCLASS lets other modules of the process create windows of the class, not just
        // the one that registers it.
        wc.style = entry.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = entry.proc;
        wc.cbWndExtra = entry.wndExtra;
        // A null instance selects the system's predefined cursors.
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(entry.cursor));
        // A system colour is passed as its index plus one in place of a brush, so that colour 0
        // differs from no brush; COLOR_BTNFACE, 15, becomes 16.
        wc.hbrBackground = entry.background < 0
            ? nullptr
            : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
        wc.lpszClassName = entry.name;
        RegisterClassA(&wc);
    }
}

} // namespace

void RegisterControlClasses()
{
    // The initialiser of a function-local static runs once; a second thread arriving meanwhile
    // waits for it to finish.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace user

void WINAPI InitCommonControls()
{
    user::RegisterControlClasses();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // The size must match exactly. dwICC is not consulted, so a valid call registers the full
    // table whichever classes it asks for.
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    user::RegisterControlClasses();
    return TRUE;
}
