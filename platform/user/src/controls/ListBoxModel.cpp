// List box items and selection rules.
#include "controls/ListBoxModel.h"

#include <algorithm>

namespace user {

namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Moves an index kept across a deletion at `removed`.
int AfterDelete(int index, int removed)
{
    if (index == removed)
        return -1;
    return index > removed ? index - 1 : index;
}

} // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Fold(a[i]));
        const auto cb = static_cast<unsigned char>(Fold(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ListBoxModel::Add(std::string text, ULONG_PTR data)
{
    if (!m_sorted)
        return Insert(-1, std::move(text), data);
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), text,
        [](const std::string& value, const ListItem& item) { return CompareNoCase(value, item.text) < 0; });
    return Insert(static_cast<int>(at - m_items.begin()), std::move(text), data);
}

int ListBoxModel::Insert(int index, std::string text, ULONG_PTR data)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    m_items.insert(m_items.begin() + index, ListItem { std::move(text), data, 0, false });
    for (int* kept : { &m_curSel, &m_caret, &m_anchor })
        if (*kept >= index)
            ++*kept;
    return index;
}

bool ListBoxModel::Delete(int index)
{
    if (!Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    m_curSel = AfterDelete(m_curSel, index);
    m_anchor = AfterDelete(m_anchor, index);
    // The caret stays on a neighbour so the keyboard keeps a place in the list.
    if (m_caret >= Count())
        m_caret = Count() - 1;
    else if (m_caret > index)
        --m_caret;
    return true;
}

void ListBoxModel::Clear()
{
    m_items.clear();
    m_curSel = m_caret = m_anchor = -1;
}

bool ListBoxModel::SetCurSel(int index)
{
    if (IsMulti() || m_mode == SelectionMode::None)
        return false;
    m_curSel = Valid(index) ? index : -1;
    if (m_curSel >= 0)
        m_caret = m_curSel;
    return Valid(index);
}

bool ListBoxModel::IsSelected(int index) const
{
    if (!Valid(index))
        return false;
    return IsMulti() ? Item(index).selected : index == m_curSel;
}

bool ListBoxModel::SetSel(bool select, int index)
{
    if (!IsMulti())
        return false;
    if (index == -1) {
        for (ListItem& item : m_items)
            item.selected = select;
        return true;
    }
    if (!Valid(index))
        return false;
    Item(index).selected = select;
    return true;
}

bool ListBoxModel::SelectRange(bool select, int first, int last)
{
    if (!IsMulti())
        return false;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    for (int i = first; i <= last; ++i)
        Item(i).selected = select;
    return true;
}

int ListBoxModel::SelCount() const
{
    if (!IsMulti())
        return -1;
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](const ListItem& i) { return i.selected; }));
}

std::vector<int> ListBoxModel::SelItems() const
{
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (Item(i).selected)
            out.push_back(i);
    return out;
}

bool ListBoxModel::SelectOnlyRange(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        const bool want = i >= first && i <= last;
        changed |= Item(i).selected != want;
        Item(i).selected = want;
    }
    return changed;
}

bool ListBoxModel::ClickItem(int index, bool shift, bool control)
{
    if (!Valid(index))
        return false;
    switch (m_mode) {
    case SelectionMode::None:
        m_caret = index;
        return false;
    case SelectionMode::Single: {
        const bool changed = m_curSel != index;
        m_curSel = m_caret = index;
        return changed;
    }
    case SelectionMode::Multiple:
        m_caret = m_anchor = index;
        Item(index).selected = !Item(index).selected;
        return true;
    case SelectionMode::Extended:
        break;
    }
    bool changed = false;
    if (shift && m_anchor >= 0) {
        if (control) {
            // Ctrl+Shift adds the range to what is selected.
            for (int i = std::min(m_anchor, index); i <= std::max(m_anchor, index); ++i) {
                changed |= !Item(i).selected;
                Item(i).selected = true;
            }
        } else {
            changed = SelectOnlyRange(m_anchor, index);
        }
    } else if (control) {
        Item(index).selected = !Item(index).selected;
        m_anchor = index;
        changed = true;
    } else {
        changed = SelectOnlyRange(index, index);
        m_anchor = index;
    }
    m_caret = index;
    return changed;
}

bool ListBoxModel::MoveCaret(int index, bool shift, bool control)
{
    if (Count() == 0)
        return false;
    index = std::clamp(index, 0, Count() - 1);
    switch (m_mode) {
    case SelectionMode::Single: {
        const bool changed = m_curSel != index;
        m_curSel = m_caret = index;
        return changed;
    }
    case SelectionMode::Extended:
        if (control && !shift) {
            m_caret = index; // Ctrl moves the caret alone
            return false;
        }
        if (shift && m_anchor >= 0) {
            m_caret = index;
            return SelectOnlyRange(m_anchor, index);
        }
        m_caret = m_anchor = index;
        return SelectOnlyRange(index, index);
    case SelectionMode::Multiple:
    case SelectionMode::None:
        m_caret = index;
        return false;
    }
    return false;
}

bool ListBoxModel::ToggleCaret()
{
    if (m_mode != SelectionMode::Multiple || !Valid(m_caret))
        return false;
    Item(m_caret).selected = !Item(m_caret).selected;
    return true;
}

int ListBoxModel::FindIf(int start, bool exact, std::string_view text) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    const int first = Valid(start) ? start + 1 : 0;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const std::string_view item = Item(i).text;
        const bool match = exact
            ? CompareNoCase(item, text) == 0
            : item.size() >= text.size() && CompareNoCase(item.substr(0, text.size()), text) == 0;
        if (match)
            return i;
    }
    return -1;
}

int ListBoxModel::FindPrefix(int start, std::string_view prefix) const
{
    return FindIf(start, false, prefix);
}
int ListBoxModel::FindExact(int start, std::string_view text) const
{
    return FindIf(start, true, text);
}

} // namespace user
