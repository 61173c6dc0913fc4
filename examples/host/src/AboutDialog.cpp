// A dialog without a class-library window of its own: the Help button is subclassed onto item 9
// when the dialog starts and gets the clicks from the dialog's WM_COMMAND, since no framework
// window reflects them to it.
#include "AboutDialog.h"

#include "HostIds.h"

#include <zqhelp/HelpButton.h>

namespace host {

namespace {

DHelpButton* HelpButtonOf(HWND dialog)
{
    return reinterpret_cast<DHelpButton*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* help = new DHelpButton("zqabout");
        if (!help->SubclassDlgItem(IDC_ABOUT_HELP, CWnd::FromHandle(dialog))) {
            delete help;
            return TRUE;
        }
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(help));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDC_ABOUT_HELP:
            if (DHelpButton* help = HelpButtonOf(dialog))
                help->OnButtonClick();
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        // The button's window went before the dialog's last message; its viewer went with it.
        delete HelpButtonOf(dialog);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        break;
    }
    return FALSE;
}

} // namespace

INT_PTR RunAboutDialog(HWND owner)
{
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc, 0);
}

} // namespace host
