// The items of tree views and list views from scripts: read and picked by their text, as a user
// finds them on the screen.
#pragma once

#include <win32/CommCtrl.h>
#include <win32/ListView.h>
#include <win32/TreeView.h>

#include <string>
#include <string_view>

namespace testkit {

// The item TVM_GETNEXTITEM answers for `code` (TVGN_ROOT, TVGN_NEXT, TVGN_CHILD...).
inline HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

inline std::string TreeText(HWND tree, HTREEITEM item)
{
    char text[256] {};
    TVITEMA tvi {};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = text;
    tvi.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    return text;
}

// The text of a row's cell in a list view; column 0 is the item's own label.
inline std::string ListViewText(HWND list, int row, int column = 0)
{
    char text[256] {};
    LVITEMA item {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Focuses and selects the rows labelled `label`, and no others.
inline void PickListViewRow(HWND list, std::string_view label)
{
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        const UINT state = ListViewText(list, row) == label ? LVIS_FOCUSED | LVIS_SELECTED : 0;
        ListView_SetItemState(list, row, state, LVIS_FOCUSED | LVIS_SELECTED);
    }
}

} // namespace testkit
