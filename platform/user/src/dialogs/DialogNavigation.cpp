// Keyboard navigation in dialogs: Tab through tab stops, arrows within groups, mnemonics,
// Enter to the default button and Escape to Cancel.
#include <platform/ControlKit.h>
#include "dialogs/DialogState.h"

#include <pravane/kernel/ExportBoundary.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace user {

namespace {

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
DWORD ExStyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
}
// By the control's own style: a dialog still hidden (at WM_INITDIALOG) has reachable controls.
bool IsReachable(HWND hwnd)
{
    return (StyleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The controls of a dialog in tab order: z-order, with the controls of nested control
// parents (child dialogs used as pages) in place of their parent.
void CollectControls(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ExStyleOf(child) & WS_EX_CONTROLPARENT) {
            if (IsReachable(child))
                CollectControls(child, out);
        } else {
            out.push_back(child);
        }
    }
}

UINT DlgCode(HWND control, const MSG* msg)
{
    return static_cast<UINT>(
        SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

HWND FirstChildDialog(HWND control, HWND hDlg)
{
    const HWND parent = GetParent(control);
    return parent && IsDialogWindow(parent) ? parent : hDlg;
}

void Click(HWND hDlg, int id)
{
    const HWND control = GetDlgItem(hDlg, id);
    if (control && !IsWindowEnabled(control))
        return;
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void OnEnter(HWND hDlg, HWND focus, UINT focusCode)
{
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        Click(GetParent(focus), GetDlgCtrlID(focus));
        return;
    }
    const LRESULT def = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
    Click(hDlg, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

// Alt+letter, or a letter the focused control does not take: the control whose text marks it.
bool OnMnemonic(HWND hDlg, char typed)
{
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    std::vector<HWND> controls;
    CollectControls(hDlg, controls);
    const HWND focus = GetFocus();
    const auto focusAt = std::find(controls.begin(), controls.end(), focus);
    const size_t start = focusAt == controls.end() ? 0 : static_cast<size_t>(focusAt - controls.begin()) + 1;
    for (size_t n = 0; n < controls.size(); ++n) {
        const HWND control = controls[(start + n) % controls.size()];
        if (!IsReachable(control))
            continue;
        const UINT code = DlgCode(control, nullptr);
        if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX))
            continue;
        if (MnemonicOf(WindowText(control)) != wanted)
            continue;
        const DWORD kind = StyleOf(control) & BS_TYPEMASK;
        if ((code & DLGC_STATIC) || ((code & DLGC_BUTTON) && kind == BS_GROUPBOX)) {
            // A label gives the focus to the control after it.
            SetDialogFocus(hDlg, GetNextDlgTabItem(hDlg, control, FALSE));
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessageA(control, BM_CLICK, 0, 0);
        } else if (code & DLGC_BUTTON) {
            SetDialogFocus(hDlg, control);
            SendMessageA(control, BM_CLICK, 0, 0);
        } else {
            SetDialogFocus(hDlg, control);
        }
        return true;
    }
    return false;
}

bool OnKeyDown(HWND hDlg, const MSG& msg, UINT code)
{
    const HWND focus = GetFocus();
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        SetDialogFocus(hDlg, GetNextDlgTabItem(hDlg, focus, GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
        const HWND next = GetNextDlgGroupItem(FirstChildDialog(focus, hDlg), focus, back);
        if (!next || next == focus)
            return true;
        SetDialogFocus(hDlg, next);
        if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON)
            SendMessageA(next, BM_CLICK, 0, 0);
        return true;
    }
    case VK_RETURN:
        OnEnter(hDlg, focus, code);
        return true;
    case VK_ESCAPE:
        Click(hDlg, IDCANCEL);
        return true;
    }
    return false;
}

} // namespace

} // namespace user

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        if (!IsWindow(hDlg))
            return nullptr;
        std::vector<HWND> controls;
        user::CollectControls(hDlg, controls);
        if (controls.empty())
            return nullptr;
        // A window inside a control (a combo box's edit) stands for that control.
        while (hCtl && std::find(controls.begin(), controls.end(), hCtl) == controls.end()
            && IsChild(hDlg, hCtl))
            hCtl = GetParent(hCtl);
        const auto at = std::find(controls.begin(), controls.end(), hCtl);
        const size_t count = controls.size();
        // With no current control the search starts just outside the list.
        size_t index
            = at == controls.end() ? (bPrevious ? 0 : count - 1) : static_cast<size_t>(at - controls.begin());
        for (size_t n = 0; n < count; ++n) {
            index = bPrevious ? (index + count - 1) % count : (index + 1) % count;
            const HWND candidate = controls[index];
            if ((user::StyleOf(candidate) & WS_TABSTOP) && user::IsReachable(candidate))
                return candidate;
        }
        return hCtl;
    });
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        if (!IsWindow(hDlg))
            return nullptr;
        if (!hCtl || !IsChild(hDlg, hCtl))
            return GetNextDlgTabItem(hDlg, nullptr, bPrevious);
        // A window inside a control (a combo box's edit) stands for that control.
        while (GetParent(hCtl) != hDlg && !(user::ExStyleOf(GetParent(hCtl)) & WS_EX_CONTROLPARENT))
            hCtl = GetParent(hCtl);
        std::vector<HWND> siblings;
        for (HWND child = GetWindow(GetParent(hCtl), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            siblings.push_back(child);
        const size_t at
            = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), hCtl) - siblings.begin());
        // A group runs from a control with WS_GROUP up to the next one.
        size_t first = at;
        while (first > 0 && !(user::StyleOf(siblings[first]) & WS_GROUP))
            --first;
        size_t last = at + 1;
        while (last < siblings.size() && !(user::StyleOf(siblings[last]) & WS_GROUP))
            ++last;
        const size_t count = last - first;
        size_t index = at - first;
        for (size_t n = 0; n < count; ++n) {
            index = bPrevious ? (index + count - 1) % count : (index + 1) % count;
            const HWND candidate = siblings[first + index];
            if (user::IsReachable(candidate))
                return candidate;
        }
        return hCtl;
    });
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (!lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
            return FALSE;
        const MSG msg = *lpMsg;
        switch (msg.message) {
        case WM_KEYDOWN: {
            const UINT code = user::DlgCode(msg.hwnd, &msg);
            if (user::OnKeyDown(hDlg, msg, code))
                return TRUE;
            break;
        }
        case WM_CHAR: {
            const UINT code = user::DlgCode(msg.hwnd, &msg);
            if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
                && std::isalnum(static_cast<int>(msg.wParam & 0xFF))
                && user::OnMnemonic(hDlg, static_cast<char>(msg.wParam)))
                return TRUE;
            break;
        }
        case WM_SYSCHAR:
            if (std::isalnum(static_cast<int>(msg.wParam & 0xFF))
                && user::OnMnemonic(hDlg, static_cast<char>(msg.wParam)))
                return TRUE;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return TRUE;
    });
}
