// Choosing a source in the acquisition dialogs' source tree by its name, as a user would click it.
#pragma once

#include <windows.h>

#include <win32/TreeView.h>

#include <string>

namespace host {

namespace sourcetree {

inline BOOL CALLBACK SelectItemNamed(HWND child, LPARAM label)
{
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (std::string(className) != WC_TREEVIEWA)
        return TRUE;
    const std::string wanted = reinterpret_cast<const char*>(label);
    for (HTREEITEM item = TreeView_GetNextItem(child, nullptr, TVGN_ROOT); item;
         item = TreeView_GetNextItem(child, item, TVGN_NEXT)) {
        char text[64] = {};
        TVITEMA data {};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = sizeof text;
        if (SendMessageA(child, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data))
            && std::string(text).starts_with(wanted))
            SendMessageA(child, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    return FALSE;
}

} // namespace sourcetree

// Selects the item of `dialog`'s source tree whose label starts with `label`.
inline void SelectSourceNamed(HWND dialog, const char* label)
{
    EnumChildWindows(dialog, sourcetree::SelectItemNamed, reinterpret_cast<LPARAM>(label));
}

} // namespace host
