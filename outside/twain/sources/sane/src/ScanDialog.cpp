// The scan dialog: a modal dialog over the application's window.
#include "ScanDialog.h"

#include "SaneIds.h"

#include <pravane/kernel/Modules.h>

#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>
#include <win32/Messages.h>
#include <win32/Resources.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sanesource {

namespace {

// Edits a copy of the caller's scan choices in a modal dialog and writes it back only once it has
// been applied. RunScanDialog passes a DialogRun from its own stack as the creation parameter;
// ScanProc keeps that pointer in the dialog, lets Fill set the controls from it and hands it to
// Take on OK. A refused entry leaves the dialog open for another try.
struct PixelTypeName {
    TW_UINT16 type;
    const char* name;
};
constexpr PixelTypeName kModes[]
    = { { TWPT_BW, "Black and white" }, { TWPT_GRAY, "Gray" }, { TWPT_RGB, "Color" } };

// Both pointers are borrowed. They stay valid because DialogBoxParamA returns only after the
// dialog has ended.
struct DialogRun {
    ScanChoices* choices;
    const ApplyChoices* apply;
};

void Fill(HWND dialog, const ScanChoices& choices)
{
    SetDlgItemTextA(dialog, IDC_SANE_DEVICE, choices.device.c_str());
    for (const PixelTypeName& mode : kModes) {
        // CB_ADDSTRING returns where the string landed, so the item data and the selection stay
        // right even if the combo box sorts its entries.
        const LRESULT at = SendDlgItemMessageA(
            dialog, IDC_SANE_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode.name));
        SendDlgItemMessageA(dialog, IDC_SANE_MODE, CB_SETITEMDATA, at, mode.type);
        if (mode.type == choices.pixelType)
            SendDlgItemMessageA(dialog, IDC_SANE_MODE, CB_SETCURSEL, at, 0);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", choices.dotsPerInch);
    SetDlgItemTextA(dialog, IDC_SANE_RESOLUTION, text);
}

// The dialog's choices into `choices`; false, with a box saying why, when they make no scan.
bool Take(HWND dialog, const DialogRun& run)
{
    // Starting from the current choices keeps the device, and also the pixel type when no mode is
    // selected.
    ScanChoices chosen = *run.choices;
    const LRESULT at = SendDlgItemMessageA(dialog, IDC_SANE_MODE, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR)
        chosen.pixelType
            = static_cast<TW_UINT16>(SendDlgItemMessageA(dialog, IDC_SANE_MODE, CB_GETITEMDATA, at, 0));
    char text[32] = {};
    GetDlgItemTextA(dialog, IDC_SANE_RESOLUTION, text, sizeof text);
    char* end = nullptr;
    const double dpi = std::strtod(text, &end);
    std::string problem;
    // An empty field leaves end at text, "300dpi" stops at the 'd', and "inf" parses but is not
    // finite; each is refused.
    if (end == text || *end != '\0' || !std::isfinite(dpi) || dpi <= 0)
        problem = "The resolution is a number of dots per inch above 0.";
    else
        chosen.dotsPerInch = dpi;
    // The callback sees only choices whose resolution has passed the check above.
    if (problem.empty())
        problem = (*run.apply)(chosen);
    if (!problem.empty()) {
        MessageBoxA(dialog, problem.c_str(), "Scan", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    *run.choices = chosen;
    return true;
}

INT_PTR CALLBACK ScanProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Fill(dialog, *reinterpret_cast<const DialogRun*>(lParam)->choices);
        return TRUE;
    case WM_COMMAND: {
        // Null until WM_INITDIALOG has stored the pointer, hence the test before Take.
        const auto* run = reinterpret_cast<const DialogRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
        const WORD id = LOWORD(wParam);
        if (id == IDOK && run && Take(dialog, *run)) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

} // namespace

bool RunScanDialog(HWND parent, ScanChoices& choices, const ApplyChoices& apply)
{
    DialogRun run { &choices, &apply };
    // A dialog that could not be created returns 0 or -1, so that too comes back as false.
    return DialogBoxParamA(kernel::ThisModule(), MAKEINTRESOURCEA(IDD_SANESCAN), parent, ScanProc,
               reinterpret_cast<LPARAM>(&run))
        == IDOK;
}

} // namespace sanesource
