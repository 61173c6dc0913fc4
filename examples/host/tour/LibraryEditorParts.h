// What the tour's library editor parts share: the editor's own part of the running file dialog,
// its commands, and a row chosen in one of its list views.
#pragma once

#include "LibEditorIds.h"

#include <win32/CommCtrl.h>
#include <windows.h>

namespace host {

// The child of the file dialog's frame that holds the library type combo; null without one.
inline HWND FindEditorPart(HWND frame)
{
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, IDC_LIBEDIT_TYPE))
            return child;
    return nullptr;
}

// WM_COMMAND from the part's control `id` with `code`, as the control sends it.
inline void SendEditorCommand(HWND part, int id, int code)
{
    SendMessageA(part, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(part, id)));
}

// Focuses and selects row `index` of the list view, and no other.
inline void SelectOnlyRow(HWND list, int index)
{
    LVITEMA item {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

} // namespace host
