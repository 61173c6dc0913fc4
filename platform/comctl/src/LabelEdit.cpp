// The label edit control: an ordinary edit whose procedure is wrapped to report its ends.
#include "LabelEdit.h"

#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>

#include <pravane/gdi/Rects.h>

namespace comctl {

namespace {

// The edit's own procedure sits in its user data while this one runs in front of it.
LRESULT CALLBACK LabelEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const auto end = [&](LabelEditEnd how) {
        SendMessageA(GetParent(hwnd), kEndLabelEdit, static_cast<WPARAM>(how), 0);
    };
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | CallWindowProcA(original, hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            end(wParam == VK_RETURN ? LabelEditEnd::Keep : LabelEditEnd::Drop);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProcA(original, hwnd, msg, wParam, lParam);
        end(LabelEditEnd::Keep);
        return result;
    }
    }
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
}

} // namespace

HWND CreateLabelEdit(HWND owner, RECT rc, const std::string& text, HFONT font)
{
    HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
        rc.left, rc.top, gdi::Width(rc), gdi::Height(rc), owner, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowLongPtrA(edit, GWLP_USERDATA,
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc)));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

} // namespace comctl
