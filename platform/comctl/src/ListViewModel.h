// The list view's items and columns apart from the window: insertion (sorted by label when the
// style asks), item data, states, searching and sorting.
#pragma once

#include <win32/CommCtrl.h>

#include <optional>
#include <string>
#include <vector>

namespace comctl {

struct ListViewItem {
    std::vector<std::string> texts { std::string() }; // the label, then one per subitem
    std::vector<bool> callbacks { false }; // beside each text: it comes from LVN_GETDISPINFO
    int image = 0; // I_IMAGECALLBACK: asked for
    UINT state = 0;
    LPARAM param = 0;
};

struct ListViewColumn {
    std::string text;
    int width = 60;
    int format = LVCFMT_LEFT;
    int subItem = 0;
};

enum class SortOrder { None, Ascending, Descending };

class ListViewModel {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Sets a subitem's text, or makes it a callback; adds the subitems before it.
    static void SetText(ListViewItem& item, int subItem, LPCSTR text);

    ListViewItem& Item(int index) { return m_items[static_cast<size_t>(index)]; }
    const ListViewItem& Item(int index) const { return m_items[static_cast<size_t>(index)]; }

    // Inserts before `index` (past the end appends), or in label order; answers where it went.
    int Insert(int index, ListViewItem item, SortOrder order);
    ListViewItem Remove(int index);
    void Clear() { m_items.clear(); }
    // Stable sort by the caller's comparison of item data.
    void Sort(PFNLVCOMPARE compare, LPARAM lParamSort);

    // The next item after `start` (-1: from the first) whose state holds every bit of `state`.
    int Next(int start, UINT state) const;
    // The first item after `start` matching the search, wrapping when asked; -1 when none.
    int Find(int start, const LVFINDINFOA& find) const;
    int SelectedCount() const;

    std::vector<ListViewColumn>& Columns() { return m_columns; }
    const std::vector<ListViewColumn>& Columns() const { return m_columns; }
    int InsertColumn(int index, ListViewColumn column);

private:
    std::vector<ListViewItem> m_items;
    std::vector<ListViewColumn> m_columns;
};

} // namespace comctl
