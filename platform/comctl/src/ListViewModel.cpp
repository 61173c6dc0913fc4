// The list view's items and columns.
#include "ListViewModel.h"

#include <win32/Strings.h>

#include <algorithm>
#include <iterator>

namespace comctl {

namespace {

// Labels compare without regard to case, as the platform's own string comparison does.
int CompareLabels(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str());
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareLabels(text.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

int ListViewModel::Insert(int index, ListViewItem item, SortOrder order)
{
    if (order != SortOrder::None && !item.callbacks[0]) {
        // After the last item that sorts before it or equal, so equal labels keep insertion order.
        const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const ListViewItem& other) {
            const int c = CompareLabels(item.texts[0], other.texts[0]);
            return order == SortOrder::Ascending ? c < 0 : c > 0;
        });
        index = static_cast<int>(it - m_items.begin());
    }
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

void ListViewModel::SetText(ListViewItem& item, int subItem, LPCSTR text)
{
    const size_t at = static_cast<size_t>(subItem);
    if (item.texts.size() <= at) {
        item.texts.resize(at + 1);
        item.callbacks.resize(at + 1);
    }
    item.callbacks[at] = text == LPSTR_TEXTCALLBACKA;
    item.texts[at] = text && text != LPSTR_TEXTCALLBACKA ? text : "";
}

ListViewItem ListViewModel::Remove(int index)
{
    ListViewItem item = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    return item;
}

void ListViewModel::Sort(PFNLVCOMPARE compare, LPARAM lParamSort)
{
    std::stable_sort(m_items.begin(), m_items.end(), [&](const ListViewItem& a, const ListViewItem& b) {
        return compare(a.param, b.param, lParamSort) < 0;
    });
}

int ListViewModel::Next(int start, UINT state) const
{
    for (int i = std::max(start + 1, 0); i < Count(); ++i)
        if ((Item(i).state & state) == state)
            return i;
    return -1;
}

int ListViewModel::Find(int start, const LVFINDINFOA& find) const
{
    const auto matches = [&](const ListViewItem& item) {
        if (find.flags & LVFI_PARAM)
            return item.param == find.lParam;
        if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz)
            return false;
        const std::string wanted = find.psz;
        return (find.flags & LVFI_PARTIAL) ? StartsWithIgnoringCase(item.texts[0], wanted)
                                           : CompareLabels(item.texts[0], wanted) == 0;
    };
    const int first = std::max(start + 1, 0);
    for (int i = first; i < Count(); ++i)
        if (matches(Item(i)))
            return i;
    if (find.flags & LVFI_WRAP)
        for (int i = 0; i < std::min(first, Count()); ++i)
            if (matches(Item(i)))
                return i;
    return -1;
}

int ListViewModel::SelectedCount() const
{
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [](const ListViewItem& item) { return item.state & LVIS_SELECTED; }));
}

int ListViewModel::InsertColumn(int index, ListViewColumn column)
{
    index = std::clamp(index, 0, static_cast<int>(m_columns.size()));
    m_columns.insert(m_columns.begin() + index, std::move(column));
    return index;
}

} // namespace comctl
