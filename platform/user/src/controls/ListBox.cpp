// The list box class: creation, and the LB_* messages over the list model.
#include "controls/ListBox.h"

#include "controls/ControlClasses.h"

#include <algorithm>
#include <cstring>

namespace user {

namespace {

int AverageCharWidth(HFONT font)
{
    const TextMeasureDC dc(font);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.Get(), &tm);
    return std::max<int>(1, tm.tmAveCharWidth);
}

// The default width of a column in a multi-column list: fifteen average characters of the
// list's font.
int DefaultColumnWidth(HFONT font)
{
    return 15 * AverageCharWidth(font);
}

} // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListBox::WindowProc(hwnd, msg, wParam, lParam);
}

bool ListBox::HasStrings() const
{
    return !IsOwnerDraw() || (GetStyle() & LBS_HASSTRINGS);
}

bool ListBox::IsOwnerDraw() const
{
    return (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

BOOL ListBox::OnNcCreate(LPCREATESTRUCTA cs)
{
    if (!cs)
        return static_cast<BOOL>(Default());
    const auto style = static_cast<DWORD>(cs->style);
    const SelectionMode mode = (style & LBS_NOSEL) ? SelectionMode::None
        : (style & LBS_EXTENDEDSEL)                ? SelectionMode::Extended
        : (style & LBS_MULTIPLESEL)                ? SelectionMode::Multiple
                                                   : SelectionMode::Single;
    m_model = ListBoxModel(mode, (style & LBS_SORT) != 0);
    m_itemHeight = FontLineHeight(nullptr);
    m_columnWidth = DefaultColumnWidth(nullptr);
    if (style & LBS_OWNERDRAWFIXED) {
        // A fixed owner-drawn list asks its owner once for the height of every item.
        MEASUREITEMSTRUCT mis { ODT_LISTBOX, static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs->hMenu)), 0, 0,
            static_cast<UINT>(m_itemHeight), 0 };
        SendMessageA(cs->hwndParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        m_itemHeight = std::max<int>(1, static_cast<int>(mis.itemHeight));
    }
    return static_cast<BOOL>(Default());
}

void ListBox::Measure(int index)
{
    if (!(GetStyle() & LBS_OWNERDRAWVARIABLE) || !m_model.Valid(index))
        return;
    MEASUREITEMSTRUCT mis { ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(m_hwnd)), static_cast<UINT>(index), 0,
        static_cast<UINT>(m_itemHeight), m_model.Item(index).data };
    SendMessageA(GetParent(m_hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // The owner may have changed the list while it measured.
    if (m_model.Valid(index))
        m_model.Item(index).height = std::max<int>(1, static_cast<int>(mis.itemHeight));
}

int ListBox::AddOrInsert(int index, LPARAM item, Placement placement)
{
    std::string text;
    ULONG_PTR data = 0;
    if (HasStrings())
        text = item ? reinterpret_cast<LPCSTR>(item) : "";
    else
        data = static_cast<ULONG_PTR>(item);
    const int at = placement == Placement::Add ? m_model.Add(std::move(text), data)
                                               : m_model.Insert(index, std::move(text), data);
    if (at < 0)
        return LB_ERR;
    Measure(at);
    if (IsDestroyed())
        return at;
    UpdateScrollBar();
    Invalidate();
    return at;
}

int ListBox::OnDeleteString(int index)
{
    if (!m_model.Delete(index))
        return LB_ERR;
    SetTop(m_top);
    UpdateScrollBar();
    Invalidate();
    return m_model.Count();
}

void ListBox::OnResetContent()
{
    m_model.Clear();
    m_top = 0;
    UpdateScrollBar();
    Invalidate();
}

LRESULT ListBox::OnGetText(int index, LPSTR buffer) const
{
    if (!m_model.Valid(index) || !buffer)
        return LB_ERR;
    if (!HasStrings()) {
        const ULONG_PTR data = m_model.Item(index).data;
        std::memcpy(buffer, &data, sizeof data);
        return sizeof data;
    }
    const std::string& text = m_model.Item(index).text;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::OnGetTextLen(int index) const
{
    if (!m_model.Valid(index))
        return LB_ERR;
    return HasStrings() ? static_cast<LRESULT>(m_model.Item(index).text.size()) : sizeof(ULONG_PTR);
}

LRESULT ListBox::OnGetItemData(int index) const
{
    return m_model.Valid(index) ? static_cast<LRESULT>(m_model.Item(index).data) : LB_ERR;
}

LRESULT ListBox::OnSetItemData(int index, ULONG_PTR data)
{
    if (!m_model.Valid(index))
        return LB_ERR;
    m_model.Item(index).data = data;
    return LB_OKAY;
}

int ListBox::OnSetCurSel(int index)
{
    const bool ok = m_model.SetCurSel(index);
    if (ok)
        EnsureVisible(index);
    Invalidate();
    return ok ? index : LB_ERR;
}

int ListBox::OnGetCurSel() const
{
    if (m_model.IsMulti())
        return m_model.Caret() >= 0 ? m_model.Caret() : 0;
    return m_model.CurSel() >= 0 ? m_model.CurSel() : LB_ERR;
}

int ListBox::OnSetSel(BOOL select, int index)
{
    if (!m_model.SetSel(select != FALSE, index))
        return LB_ERR;
    if (index >= 0) {
        m_model.SetCaret(index);
        if (select)
            m_model.SetAnchor(index);
    }
    Invalidate();
    return LB_OKAY;
}

int ListBox::OnGetSel(int index) const
{
    return m_model.Valid(index) ? (m_model.IsSelected(index) ? 1 : 0) : LB_ERR;
}

int ListBox::OnGetSelCount() const
{
    return m_model.IsMulti() ? m_model.SelCount() : LB_ERR;
}

LRESULT ListBox::OnGetSelItems(size_t capacity, int* items) const
{
    if (!m_model.IsMulti() || !items)
        return LB_ERR;
    const std::vector<int> selected = m_model.SelItems();
    const size_t n = std::min(selected.size(), capacity);
    std::copy_n(selected.begin(), n, items);
    return static_cast<LRESULT>(n);
}

int ListBox::OnSelItemRange(BOOL select, WordPair range)
{
    if (!m_model.SelectRange(select != FALSE, range.low, range.high))
        return LB_ERR;
    Invalidate();
    return LB_OKAY;
}

int ListBox::OnSelItemRangeEx(int first, int last)
{
    // A first index above the last clears the range instead.
    if (!m_model.SelectRange(first <= last, first, last))
        return LB_ERR;
    Invalidate();
    return LB_OKAY;
}

int ListBox::OnSetCaretIndex(int index)
{
    if (!m_model.Valid(index))
        return LB_ERR;
    m_model.SetCaret(index);
    EnsureVisible(index);
    Invalidate();
    return LB_OKAY;
}

int ListBox::OnGetCaretIndex() const
{
    if (m_model.Caret() >= 0)
        return m_model.Caret();
    return m_model.Mode() == SelectionMode::Single ? m_model.CurSel() : 0;
}

int ListBox::OnSetAnchorIndex(int index)
{
    if (!m_model.Valid(index))
        return LB_ERR;
    m_model.SetAnchor(index);
    return LB_OKAY;
}

int ListBox::OnSetTopIndex(int index)
{
    if (!m_model.Valid(index) && !(index == 0 && m_model.Count() == 0))
        return LB_ERR;
    SetTop(index);
    return LB_OKAY;
}

int ListBox::OnFindString(int start, LPCSTR text) const
{
    return HasStrings() && text ? m_model.FindPrefix(start, text) : LB_ERR;
}

int ListBox::OnFindStringExact(int start, LPCSTR text) const
{
    return HasStrings() && text ? m_model.FindExact(start, text) : LB_ERR;
}

int ListBox::OnSelectString(int start, LPCSTR text)
{
    if (!HasStrings() || !text)
        return LB_ERR;
    const int found = m_model.FindPrefix(start, text);
    if (found < 0)
        return LB_ERR;
    if (m_model.IsMulti()) {
        m_model.SetSel(true, found);
        m_model.SetCaret(found);
    } else {
        m_model.SetCurSel(found);
    }
    EnsureVisible(found);
    Invalidate();
    return found;
}

int ListBox::OnSetItemHeight(int index, WORD height)
{
    if (height == 0 || height > 255)
        return LB_ERR;
    if ((GetStyle() & LBS_OWNERDRAWVARIABLE) && m_model.Valid(index))
        m_model.Item(index).height = height;
    else
        m_itemHeight = height;
    UpdateScrollBar();
    Invalidate();
    return LB_OKAY;
}

int ListBox::OnGetItemRect(int index, RECT* rc) const
{
    if (!rc || (!m_model.Valid(index) && index != 0))
        return LB_ERR;
    *rc = ItemRect(index);
    return LB_OKAY;
}

LRESULT ListBox::OnItemFromPoint(WPARAM, POINT pt) const
{
    const int at = ItemAt(pt);
    return at >= 0 ? MAKELONG(at, 0) : MAKELONG(std::max(0, m_model.Count() - 1), 1);
}

void ListBox::OnSetColumnWidth(int width)
{
    m_columnWidth = std::max(1, width);
    m_columnWidthSet = true;
    Invalidate();
}

void ListBox::OnSetFont(HFONT font, BOOL bRedraw)
{
    m_font = font;
    if (!IsOwnerDraw())
        m_itemHeight = FontLineHeight(font);
    if (!m_columnWidthSet)
        m_columnWidth = DefaultColumnWidth(font);
    UpdateScrollBar();
    if (bRedraw)
        Invalidate();
}

} // namespace user
