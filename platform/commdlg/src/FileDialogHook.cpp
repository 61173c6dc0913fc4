// The Open and Save dialog's Explorer-style hook: a child dialog made from the caller's template
// (or an empty one) whose procedure is the hook, placed under the standard controls or around
// them where the template's stc32 placeholder says; the notifications it is sent and the CDM_
// requests it may send to the dialog, its parent.
#include "CommDlgIds.h"
#include "ExtendedError.h"
#include "FileChoice.h"
#include "FileDialogState.h"
#include "Templates.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Modules.h>
#include <pravane/user/WindowProcBoundary.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace commdlg {

namespace {

INT_PTR CALLBACK HookChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(message, [&]() -> LRESULT {
        const FileDialogState* state = FileStateOf(GetParent(child));
        if (!state || !state->ofn->lpfnHook)
            return FALSE;
        return static_cast<LRESULT>(state->ofn->lpfnHook(child, message, wParam, lParam));
    });
}

RECT RectIn(HWND window, HWND parent)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// With a placeholder the standard controls move to its place and the child dialog covers the
// dialog from the top left; without one the child goes below them. The dialog grows to hold both.
void PlaceChild(HWND dialog, HWND child)
{
    RECT standard;
    GetClientRect(dialog, &standard);
    const RECT childRect = RectIn(child, child);
    const int childWidth = gdi::Width(childRect), childHeight = gdi::Height(childRect);
    POINT childAt { 0, standard.bottom };
    SIZE client { std::max<LONG>(standard.right, childWidth), standard.bottom + childHeight };
    if (HWND placeholder = GetDlgItem(child, stc32)) {
        const RECT place = RectIn(placeholder, child);
        for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            if (control == child)
                continue;
            const RECT at = RectIn(control, dialog);
            SetWindowPos(control, nullptr, at.left + place.left, at.top + place.top, 0, 0,
                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        childAt = POINT { 0, 0 };
        client = SIZE { std::max<LONG>(childWidth, place.left + standard.right),
            std::max<LONG>(childHeight, place.top + standard.bottom) };
    }
    SetWindowPos(child, HWND_BOTTOM, childAt.x, childAt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RECT frame { 0, 0, client.cx, client.cy };
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, gdi::Width(frame), gdi::Height(frame),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Text answers: copied when the buffer holds it with its terminator; the size it needs either way.
LRESULT AnswerText(const std::string& text, WPARAM size, LPARAM buffer)
{
    const size_t needed = text.size() + 1;
    if (buffer && size >= needed)
        std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), needed);
    return static_cast<LRESULT>(needed);
}

// The chosen path: one name joined to the folder, or the folder and the quoted names as they stand.
std::string FilePath(HWND dialog, const FileDialogState& state)
{
    const std::string typed = NameFieldText(dialog);
    const std::vector<std::string> names = ParseNameList(typed);
    if (names.size() == 1)
        return JoinPath(state.folder, names.front());
    return state.folder + (state.folder.ends_with('\\') ? "" : "\\") + typed;
}

} // namespace

std::string NameFieldText(HWND dialog)
{
    HWND field = GetDlgItem(dialog, edt1);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(field)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool CreateHookChild(HWND dialog, FileDialogState& state)
{
    const OPENFILENAMEA& ofn = *state.ofn;
    HINSTANCE module = kernel::ThisModule();
    LPCSTR name = MAKEINTRESOURCEA(IDD_FILECHILD);
    if (ofn.Flags & OFN_ENABLETEMPLATE) {
        module = ofn.hInstance;
        name = ofn.lpTemplateName;
    }
    LPCDLGTEMPLATEA childTemplate = FindTemplate(module, name);
    if (!childTemplate) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return false;
    }
    HWND child = CreateDialogIndirectParamA(
        module, childTemplate, dialog, HookChildProc, reinterpret_cast<LPARAM>(state.ofn));
    if (!child) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return false;
    }
    state.child = child;
    SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) | WS_CLIPSIBLINGS);
    PlaceChild(dialog, child);
    ShowWindow(child, SW_SHOWNA);
    return true;
}

LRESULT NotifyHook(HWND dialog, FileDialogState& state, UINT code)
{
    if (!state.child)
        return 0;
    OFNOTIFYA notify {};
    notify.hdr.hwndFrom = dialog;
    notify.hdr.code = code;
    notify.lpOFN = state.ofn;
    return SendMessageA(state.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

bool AnswerHookRequest(
    HWND dialog, FileDialogState& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case CDM_GETSPEC:
        result = AnswerText(NameFieldText(dialog), wParam, lParam);
        return true;
    case CDM_GETFILEPATH:
        result = AnswerText(FilePath(dialog, state), wParam, lParam);
        return true;
    case CDM_GETFOLDERPATH:
        result = AnswerText(state.folder, wParam, lParam);
        return true;
    case CDM_SETCONTROLTEXT:
        result = SetDlgItemTextA(dialog, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
        return true;
    case CDM_HIDECONTROL:
        result = ShowWindow(GetDlgItem(dialog, static_cast<int>(wParam)), SW_HIDE);
        return true;
    case CDM_SETDEFEXT:
        state.defaultExtension = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        result = TRUE;
        return true;
    }
    return false;
}

} // namespace commdlg
