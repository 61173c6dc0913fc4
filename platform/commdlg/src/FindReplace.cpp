// FindTextA and ReplaceTextA: the modeless Find and Replace dialogs. They search nothing
// themselves: each button tells the owner through the registered FINDMSGSTRING message, with the
// record's Flags saying what was asked and how, and the owner does the searching.
#include "CommDlgIds.h"
#include "ExtendedError.h"
#include "Templates.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/user/WindowProcBoundary.h>
#include <win32/CommDlg.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace commdlg {

namespace {

constexpr char kRecordProperty[] = "ComDlgFindRecord";
constexpr DWORD kAnswerFlags
    = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM | FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE;

FINDREPLACEA* RecordOf(HWND dialog)
{
    return static_cast<FINDREPLACEA*>(GetPropA(dialog, kRecordProperty));
}

// Each option control hides with its FR_HIDE flag and greys with its FR_NO flag.
void ApplyOptionFlags(HWND dialog, DWORD flags)
{
    struct Option {
        int id;
        DWORD hide, disable;
    };
    const Option options[] = {
        { chx1, FR_HIDEWHOLEWORD, FR_NOWHOLEWORD },
        { chx2, FR_HIDEMATCHCASE, FR_NOMATCHCASE },
        { grp1, FR_HIDEUPDOWN, FR_NOUPDOWN },
        { rad1, FR_HIDEUPDOWN, FR_NOUPDOWN },
        { rad2, FR_HIDEUPDOWN, FR_NOUPDOWN },
    };
    for (const Option& option : options) {
        HWND control = GetDlgItem(dialog, option.id);
        if (flags & option.hide)
            ShowWindow(control, SW_HIDE);
        else if (flags & option.disable)
            EnableWindow(control, FALSE);
    }
    if (!(flags & FR_SHOWHELP))
        ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
}

// Find Next and the replace buttons are there only with something to find.
void EnableActions(HWND dialog)
{
    const bool any = GetWindowTextLengthA(GetDlgItem(dialog, edt1)) > 0;
    for (int id : { IDOK, psh1, psh2 })
        if (HWND button = GetDlgItem(dialog, id))
            EnableWindow(button, any);
}

void OnInitDialog(HWND dialog, FINDREPLACEA* fr)
{
    SetPropA(dialog, kRecordProperty, fr);
    SetDlgItemTextA(dialog, edt1, fr->lpstrFindWhat);
    if (fr->lpstrReplaceWith)
        SetDlgItemTextA(dialog, edt2, fr->lpstrReplaceWith);
    CheckDlgButton(dialog, chx1, (fr->Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx2, (fr->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, rad1, rad2, (fr->Flags & FR_DOWN) ? rad2 : rad1);
    ApplyOptionFlags(dialog, fr->Flags);
    EnableActions(dialog);
    SendDlgItemMessageA(dialog, edt1, EM_SETSEL, 0, -1);
}

void ReadField(HWND dialog, int id, LPSTR buffer, WORD size)
{
    if (buffer && size > 0 && GetDlgItem(dialog, id))
        GetDlgItemTextA(dialog, id, buffer, size);
}

// Tells the owner what was asked, with the texts and options as the dialog shows them.
void TellOwner(HWND dialog, FINDREPLACEA& fr, DWORD request)
{
    ReadField(dialog, edt1, fr.lpstrFindWhat, fr.wFindWhatLen);
    ReadField(dialog, edt2, fr.lpstrReplaceWith, fr.wReplaceWithLen);
    DWORD flags = (fr.Flags & ~kAnswerFlags) | request;
    if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED)
        flags |= FR_WHOLEWORD;
    if (IsDlgButtonChecked(dialog, chx2) == BST_CHECKED)
        flags |= FR_MATCHCASE;
    // The Replace dialog has no direction: it always searches down.
    if (!GetDlgItem(dialog, rad2) || IsDlgButtonChecked(dialog, rad2) == BST_CHECKED)
        flags |= FR_DOWN;
    fr.Flags = flags;
    SendMessageA(fr.hwndOwner, RegisterWindowMessageA(FINDMSGSTRINGA), 0, reinterpret_cast<LPARAM>(&fr));
}

void OnCommand(HWND dialog, FINDREPLACEA& fr, int id, int code)
{
    switch (id) {
    case IDOK:
        TellOwner(dialog, fr, FR_FINDNEXT);
        break;
    case psh1:
        TellOwner(dialog, fr, FR_REPLACE);
        break;
    case psh2:
        TellOwner(dialog, fr, FR_REPLACEALL);
        break;
    case IDCANCEL:
        TellOwner(dialog, fr, FR_DIALOGTERM);
        DestroyWindow(dialog);
        break;
    case edt1:
        if (code == EN_CHANGE)
            EnableActions(dialog);
        break;
    }
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    FINDREPLACEA* fr = message == WM_INITDIALOG ? reinterpret_cast<FINDREPLACEA*>(lParam) : RecordOf(dialog);
    if (!fr)
        return FALSE;
    // As with the colour dialog, the hook sees every message first, WM_INITDIALOG after the
    // dialog's own setup, and a non-zero answer keeps the dialog's own handling away.
    const LPFRHOOKPROC hook = (fr->Flags & FR_ENABLEHOOK) ? fr->lpfnHook : nullptr;
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, fr);
        return hook ? static_cast<INT_PTR>(hook(dialog, message, wParam, lParam)) : TRUE;
    }
    if (hook) {
        if (const UINT_PTR answer = hook(dialog, message, wParam, lParam))
            return static_cast<INT_PTR>(answer);
        if (!IsWindow(dialog) || !RecordOf(dialog))
            return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        OnCommand(dialog, *fr, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        OnCommand(dialog, *fr, IDCANCEL, BN_CLICKED);
        return TRUE;
    case WM_DESTROY:
        RemovePropA(dialog, kRecordProperty);
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&]() -> LRESULT { return HandleMessage(dialog, message, wParam, lParam); });
}

// The record must name a live owner and room for the texts the dialog writes back.
DWORD CheckRecord(const FINDREPLACEA* fr, bool replace)
{
    if (!fr || fr->lStructSize != sizeof(FINDREPLACEA))
        return CDERR_STRUCTSIZE;
    if (!IsWindow(fr->hwndOwner))
        return CDERR_DIALOGFAILURE;
    if (!fr->lpstrFindWhat || fr->wFindWhatLen == 0)
        return FRERR_BUFFERLENGTHZERO;
    if (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen == 0))
        return FRERR_BUFFERLENGTHZERO;
    if ((fr->Flags & FR_ENABLEHOOK) && !fr->lpfnHook)
        return CDERR_NOHOOK;
    return 0;
}

HWND CreateFindDialog(LPFINDREPLACEA fr, bool replace)
{
    SetExtendedError(0);
    if (const DWORD error = CheckRecord(fr, replace)) {
        SetExtendedError(error);
        return nullptr;
    }
    HINSTANCE module = kernel::ThisModule();
    LPCSTR name = MAKEINTRESOURCEA(replace ? IDD_REPLACETEXT : IDD_FINDTEXT);
    if (fr->Flags & FR_ENABLETEMPLATE) {
        module = fr->hInstance;
        name = fr->lpTemplateName;
    }
    LPCDLGTEMPLATEA dialogTemplate = FindTemplate(module, name);
    if (!dialogTemplate) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return nullptr;
    }
    HWND dialog = CreateDialogIndirectParamA(
        module, dialogTemplate, fr->hwndOwner, FindDialogProc, reinterpret_cast<LPARAM>(fr));
    if (!dialog) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return nullptr;
    }
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}

} // namespace

} // namespace commdlg

HWND WINAPI FindTextA(LPFINDREPLACEA lpfr)
{
    return kernel::ExportBoundary<HWND>(nullptr, [&] { return commdlg::CreateFindDialog(lpfr, false); });
}

HWND WINAPI ReplaceTextA(LPFINDREPLACEA lpfr)
{
    return kernel::ExportBoundary<HWND>(nullptr, [&] { return commdlg::CreateFindDialog(lpfr, true); });
}
