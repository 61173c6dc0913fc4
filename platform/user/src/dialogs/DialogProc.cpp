// The default dialog procedure, the dialog class, the per-dialog state and the default button.
#include "dialogs/DialogState.h"

#include <platform/ControlKit.h>
#include "dialogs/DialogLoop.h"
#include "dialogs/DialogPlacement.h"

#include <pravane/user/WindowProcBoundary.h>
#include <win32/Cursors.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>
#include <win32/SystemMetrics.h>

#include <memory>
#include <unordered_map>

namespace user {

namespace {

// Messages whose answer is the dialog procedure's return value, not DWLP_MSGRESULT.
constexpr UINT kCompareItem = 0x0039;
constexpr UINT kVKeyToItem = 0x002E;
constexpr UINT kCharToItem = 0x002F;
constexpr UINT kQueryDragIcon = 0x0037;

std::unordered_map<HWND, std::unique_ptr<DialogState>> g_dialogs;

bool AnswersDirectly(UINT msg)
{
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case kCompareItem:
    case kVKeyToItem:
    case kCharToItem:
    case kQueryDragIcon:
    case WM_INITDIALOG:
        return true;
    }
    return false;
}

UINT DlgCodeOf(HWND control)
{
    return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
}
bool IsPushButton(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The push button under the focus looks like the default; with the focus elsewhere, the
// dialog's default button does.
void ShowDefaultButton(HWND hDlg, HWND focus)
{
    const DialogState* state = DialogStateOf(hDlg);
    if (!state)
        return;
    const bool focusIsPush = focus && GetParent(focus) == hDlg && IsPushButton(DlgCodeOf(focus));
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const UINT code = DlgCodeOf(child);
        if (!IsPushButton(code))
            continue;
        const bool want = focusIsPush ? child == focus : GetDlgCtrlID(child) == state->defId;
        if (want != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessageA(child, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

HWND DialogOfControl(HWND control)
{
    const HWND parent = GetParent(control);
    return parent && IsDialogWindow(parent) ? parent : nullptr;
}

void SetDefaultId(HWND hDlg, int id)
{
    DialogState* state = DialogStateOf(hDlg);
    if (!state)
        return;
    state->defId = id;
    ShowDefaultButton(hDlg, GetFocus());
}

void RestoreFocus(HWND hDlg)
{
    const DialogState* state = DialogStateOf(hDlg);
    HWND target = state ? state->savedFocus : nullptr;
    if (!target || !IsWindow(target) || !IsChild(hDlg, target))
        target = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (target)
        SetDialogFocus(hDlg, target);
}

LRESULT OnEraseBackground(HWND hDlg, HDC hdc)
{
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(hDlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hDlg)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT rc;
    GetClientRect(hDlg, &rc);
    FillRect(hdc, &rc, brush);
    return 1;
}

LRESULT DefaultDialogHandling(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = DialogStateOf(hDlg);
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_ERASEBKGND:
        return OnEraseBackground(hDlg, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (state && focus && IsChild(hDlg, focus))
                state->savedFocus = focus;
        } else {
            RestoreFocus(hDlg);
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(hDlg);
        return 0;
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            MessageBeep(0);
        else
            PostMessageA(
                hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return state && state->defId ? MAKELONG(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        SetDefaultId(hDlg, static_cast<int>(wParam));
        return TRUE;
    case DM_REPOSITION:
        RepositionDialog(hDlg);
        return 0;
    case WM_NEXTDLGCTL: {
        const HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                           : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
        if (target)
            SetDialogFocus(hDlg, target);
        return 0;
    }
    case WM_SETFONT:
        if (state)
            state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_NCDESTROY:
        if (state && state->loop)
            state->loop->End(0); // destroyed without EndDialog: the loop must not outlive it
        ForgetDialogState(hDlg);
        return DefWindowProcA(hDlg, msg, wParam, lParam);
    }
    return DefWindowProcA(hDlg, msg, wParam, lParam);
}

} // namespace

DialogState* DialogStateOf(HWND hDlg)
{
    if (!IsWindow(hDlg))
        return nullptr;
    auto& slot = g_dialogs[hDlg];
    if (!slot) {
        slot = std::make_unique<DialogState>();
        slot->baseUnits = DialogBaseUnitsOf(nullptr);
    }
    return slot.get();
}

void ForgetDialogState(HWND hDlg)
{
    const auto it = g_dialogs.find(hDlg);
    if (it == g_dialogs.end())
        return;
    g_dialogs.erase(it);
}

bool IsBuildingDialog(HWND hwnd)
{
    const auto it = g_dialogs.find(hwnd);
    return it != g_dialogs.end() && it->second->building;
}

bool IsDialogWindow(HWND hwnd)
{
    return hwnd && g_dialogs.contains(hwnd) && IsWindow(hwnd);
}

void SetDialogFocus(HWND hDlg, HWND control)
{
    if (!control)
        return;
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    ShowDefaultButton(DialogOfControl(control) ? GetParent(control) : hDlg, control);
}

void NoteFocusInDialog(HWND control)
{
    if (const HWND hDlg = DialogOfControl(control))
        ShowDefaultButton(hDlg, control);
}

} // namespace user

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(Msg, [&]() -> LRESULT {
        if (!IsWindow(hDlg))
            return 0;
        user::DialogStateOf(hDlg); // a window whose class calls DefDlgProc is a dialog from now on
        const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
        if (proc) {
            SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
            const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
            if (Msg == WM_INITDIALOG)
                return handled;
            if (handled)
                return user::AnswersDirectly(Msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
            if (!IsWindow(hDlg))
                return 0;
        }
        return user::DefaultDialogHandling(hDlg, Msg, wParam, lParam);
    });
}
