// The source-selection dialog of MSG_USERSELECT.
#include "SelectDialog.h"

#include "TwainIds.h"

#include <pravane/kernel/Modules.h>

#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>
#include <win32/Messages.h>
#include <win32/Resources.h>

namespace twain {

namespace {

// Shows the source names in a modal dialog and turns the answer into a position in that list.
// RunSelectDialog keeps a SelectRun on its stack and passes its address through DialogBoxParamA to
// SelectProc, which fills the list on WM_INITDIALOG and ends the dialog with the selected index,
// or with -1.
struct SelectRun {
    const std::vector<std::string>* names;
    size_t current;
};

void FillList(HWND dialog, const SelectRun& run)
{
    for (const std::string& name : *run.names)
        SendDlgItemMessageA(dialog, IDC_SOURCE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageA(dialog, IDC_SOURCE_LIST, LB_SETCURSEL, run.current, 0);
}

INT_PTR CALLBACK SelectProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        FillList(dialog, *reinterpret_cast<const SelectRun*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        // A double click on a name counts as OK.
        const bool chosen = id == IDOK || (id == IDC_SOURCE_LIST && HIWORD(wParam) == LBN_DBLCLK);
        if (chosen) {
            const LRESULT index = SendDlgItemMessageA(dialog, IDC_SOURCE_LIST, LB_GETCURSEL, 0, 0);
            EndDialog(dialog, index == LB_ERR ? -1 : index);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, -1);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

std::optional<size_t> RunSelectDialog(HWND parent, const std::vector<std::string>& names, size_t current)
{
    SelectRun run { &names, current };
    const INT_PTR result = DialogBoxParamA(kernel::ThisModule(), MAKEINTRESOURCEA(IDD_SELECTSOURCE), parent,
        SelectProc, reinterpret_cast<LPARAM>(&run));
    // A negative result covers cancel, OK without a selection and a dialog that could not be
    // created; the upper bound keeps the position valid for names.
    if (result < 0 || static_cast<size_t>(result) >= names.size())
        return std::nullopt;
    return static_cast<size_t>(result);
}

} // namespace twain
