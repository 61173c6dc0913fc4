// Registering the common control classes: when the library loads, and again (doing nothing) on
// InitCommonControls, which programs call to make sure the library is there.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/SystemMetrics.h>

namespace comctl {

namespace {

bool RegisterCommonControlClasses()
{
    static const user::SystemClass kClasses[] = {
        { WC_TABCONTROLA, TabControlWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { UPDOWN_CLASSA, UpDownWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { TOOLBARCLASSNAMEA, ToolBarWndProc, CS_DBLCLKS, 32512, COLOR_BTNFACE, 0 },
        { TOOLTIPS_CLASSA, ToolTipsWndProc, CS_SAVEBITS, 32512, COLOR_INFOBK, 0 },
        { PROGRESS_CLASSA, ProgressWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { TRACKBAR_CLASSA, TrackbarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { WC_LISTVIEWA, ListViewWndProc, CS_DBLCLKS, 32512, -1, 0 },
        { WC_TREEVIEWA, TreeViewWndProc, CS_DBLCLKS, 32512, -1, 0 },
        { DATETIMEPICK_CLASSA, DateTimePickerWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
        { MONTHCAL_CLASSA, MonthCalendarWndProc, CS_HREDRAW | CS_VREDRAW, 32512, -1, 0 },
    };
    user::RegisterSystemClasses(kClasses);
    return true;
}

const bool g_registered = RegisterCommonControlClasses();

} // namespace

} // namespace comctl

void WINAPI InitCommonControls() { }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
