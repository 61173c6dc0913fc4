// The sample property sheet: General, Layout and Colours pages from the host's resources; a
// change on any page enables Apply.
#include "SampleSheet.h"

#include "HostIds.h"

#include <pravane/user/WindowProcBoundary.h>
#include <win32/CommCtrl.h>

#include <array>

namespace host {

namespace {

// Shows a modal property sheet whose three pages share one dialog procedure. RunSampleSheet fills
// a record per template, and PropertySheetA then has PageProc called for whichever page has a
// message. An edit or button click there marks the page as changed on its parent, the sheet.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    return user::WindowProcBoundary(message, [&]() -> LRESULT {
        if (message == WM_INITDIALOG) {
            CheckDlgButton(page, IDC_SHEET_MARGINS, BST_CHECKED);
            return TRUE;
        }
        const WORD code = HIWORD(wParam);
        if (message == WM_COMMAND && (code == EN_CHANGE || code == BN_CLICKED))
            PropSheet_Changed(GetParent(page), page);
        return FALSE;
    });
}

} // namespace

INT_PTR RunSampleSheet(HWND owner)
{
    const std::array<WORD, 3> pages { IDD_SHEET_GENERAL, IDD_SHEET_LAYOUT, IDD_SHEET_COLOURS };
    std::array<PROPSHEETPAGEA, 3> records {};
    for (size_t i = 0; i < pages.size(); ++i) {
        records[i].dwSize = sizeof records[i];
        records[i].hInstance = GetModuleHandleA(nullptr);
        records[i].pszTemplate = MAKEINTRESOURCEA(pages[i]);
        records[i].pfnDlgProc = PageProc;
    }
    PROPSHEETHEADERA header {};
    header.dwSize = sizeof header;
    // This flag makes the sheet read ppsp as an array of page records instead of page handles.
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleA(nullptr);
    header.pszCaption = "Page Properties";
    header.nPages = static_cast<UINT>(records.size());
    header.ppsp = records.data();
    // The call returns only once the sheet closes, so the local records outlive its use of them.
    return PropertySheetA(&header);
}

} // namespace host
