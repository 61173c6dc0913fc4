// The items and selection of a list box, apart from its window: sorted insertion, single,
// multiple and extended selection with caret and anchor, and the string searches.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace user {

enum class SelectionMode { Single, Multiple, Extended, None };

// How list boxes compare strings without regard to case: ASCII letters fold to lower case and
// bytes then compare by value, so the order is the same on every machine and code page.
int CompareNoCase(std::string_view a, std::string_view b);

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
    int height = 0; // owner-drawn variable lists only
    bool selected = false;
};

class ListBoxModel {
public:
    explicit ListBoxModel(SelectionMode mode = SelectionMode::Single, bool sorted = false)
        : m_mode(mode)
        , m_sorted(sorted)
    {
    }

    SelectionMode Mode() const { return m_mode; }
    bool IsMulti() const { return m_mode == SelectionMode::Multiple || m_mode == SelectionMode::Extended; }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListItem& Item(int index) const { return m_items[static_cast<size_t>(index)]; }
    ListItem& Item(int index) { return m_items[static_cast<size_t>(index)]; }

    // Adds in sorted place (after equal strings) for sorted lists, else at the end.
    int Add(std::string text, ULONG_PTR data);
    // Inserts at index (-1: the end); never sorts. -1 when the index is out of range.
    int Insert(int index, std::string text, ULONG_PTR data);
    // Removes an item; the current, caret and anchor indexes follow. False when out of range.
    bool Delete(int index);
    void Clear();

    // The current item of a single-selection list (-1: none).
    int CurSel() const { return m_curSel; }
    // Selects one item of a single-selection list; -1 or out of range clears. False when out
    // of range (the selection is then cleared) or the list is multi-selection.
    bool SetCurSel(int index);
    bool IsSelected(int index) const;
    // Multi-selection: selects or clears one item or, with -1, all.
    bool SetSel(bool select, int index);
    // Multi-selection: selects or clears an inclusive range (either order).
    bool SelectRange(bool select, int first, int last);
    int SelCount() const;
    std::vector<int> SelItems() const;

    int Caret() const { return m_caret; }
    void SetCaret(int index) { m_caret = Valid(index) ? index : -1; }
    int Anchor() const { return m_anchor; }
    void SetAnchor(int index) { m_anchor = Valid(index) ? index : -1; }

    // What a click or a keyboard move to an item does in each mode; true when the selection
    // changed. shift and control are the modifier keys held.
    bool ClickItem(int index, bool shift, bool control);
    bool MoveCaret(int index, bool shift, bool control);
    // Space in a multiple-selection list toggles the caret item.
    bool ToggleCaret();

    // Searches after start (-1: from the first item), wrapping, for a prefix or whole string
    // without regard to case; -1 when none matches.
    int FindPrefix(int start, std::string_view prefix) const;
    int FindExact(int start, std::string_view text) const;

private:
    int FindIf(int start, bool exact, std::string_view text) const;
    // Extended selection: exactly the range from the anchor to index.
    bool SelectOnlyRange(int first, int last);

    SelectionMode m_mode;
    bool m_sorted;
    std::vector<ListItem> m_items;
    int m_curSel = -1;
    int m_caret = -1;
    int m_anchor = -1;
};

} // namespace user
