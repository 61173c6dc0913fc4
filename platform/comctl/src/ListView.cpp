// The list view's messages: items and columns, states with LVN_ITEMCHANGING/LVN_ITEMCHANGED,
// callbacks through LVN_GETDISPINFO; the keyboard, mouse and scrolling are in ListViewInput.cpp.
#include "ListView.h"

#include "CommonControls.h"

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Guards.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace comctl {

namespace {

constexpr int kCallbackTextLength = 260;

// Copies text into a caller's buffer of `capacity` characters, cut to fit and terminated.
void CopyOut(const std::string& text, LPSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

ListViewLayout ListView::Layout() const
{
    ListViewMetrics m;
    m.view = View();
    m.alignLeft = (GetStyle() & LVS_ALIGNLEFT) != 0;
    m.header = !(GetStyle() & LVS_NOCOLUMNHEADER);
    m.client = ClientRect();
    m.lineHeight = user::FontLineHeight(m_font);
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(m_small, &cx, &cy))
        m.smallIcon = { cx, cy };
    if (ImageList_GetIconSize(m_normal, &cx, &cy))
        m.largeIcon = { cx, cy };
    if (m.view == LVS_LIST || m.view == LVS_SMALLICON)
        for (int i = 0; i < m_model.Count(); ++i)
            m.widestLabel = std::max(m.widestLabel, TextWidth(m_model.Item(i).texts[0]));
    for (const ListViewColumn& column : m_model.Columns())
        m.columnsWidth += column.width;
    m.firstColumnWidth = m_model.Columns().empty() ? 0 : m_model.Columns().front().width;
    m.scroll = m_scroll;
    return ListViewLayout(m);
}

SortOrder ListView::InsertOrder() const
{
    if (GetStyle() & LVS_SORTASCENDING)
        return SortOrder::Ascending;
    if (GetStyle() & LVS_SORTDESCENDING)
        return SortOrder::Descending;
    return SortOrder::None;
}

int ListView::TextWidth(const std::string& text) const
{
    const user::TextMeasureDC hdc(m_font);
    SIZE size {};
    GetTextExtentPoint32A(hdc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

ListView::Shown ListView::ShownItem(int index, int subItem, UINT wanted)
{
    const ListViewItem& item = m_model.Item(index);
    const size_t at = static_cast<size_t>(subItem);
    Shown shown { at < item.texts.size() ? item.texts[at] : std::string(), subItem == 0 ? item.image : -1,
        item.state };
    NMLVDISPINFOA info {};
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.lParam = item.param;
    if ((wanted & LVIF_TEXT) && at < item.callbacks.size() && item.callbacks[at])
        info.item.mask |= LVIF_TEXT;
    if ((wanted & LVIF_IMAGE) && subItem == 0 && item.image == I_IMAGECALLBACK)
        info.item.mask |= LVIF_IMAGE;
    if ((wanted & LVIF_STATE) && subItem == 0 && m_callbackMask) {
        info.item.mask |= LVIF_STATE;
        info.item.stateMask = m_callbackMask;
    }
    if (!info.item.mask)
        return shown;
    char buffer[kCallbackTextLength] {};
    info.item.pszText = buffer;
    info.item.cchTextMax = kCallbackTextLength;
    NotifyParent(info.hdr, LVN_GETDISPINFOA);
    if (IsDestroyed() || !m_model.Valid(index))
        return shown;
    if (info.item.mask & LVIF_TEXT)
        shown.text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : "";
    if (info.item.mask & LVIF_IMAGE)
        shown.image = info.item.iImage;
    if (info.item.mask & LVIF_STATE)
        shown.state = (shown.state & ~m_callbackMask) | (info.item.state & m_callbackMask);
    if (info.item.mask & LVIF_DI_SETITEM) {
        ListViewItem& kept = m_model.Item(index);
        if (info.item.mask & LVIF_TEXT)
            ListViewModel::SetText(kept, subItem, shown.text.c_str());
        if (info.item.mask & LVIF_IMAGE)
            kept.image = shown.image;
    }
    return shown;
}

LRESULT ListView::NotifyItem(UINT code, int index, UINT newState, UINT oldState, POINT pt)
{
    NMLISTVIEW nm {};
    nm.iItem = index;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = (newState != oldState) ? LVIF_STATE : 0;
    nm.ptAction = pt;
    nm.lParam = m_model.Valid(index) ? m_model.Item(index).param : 0;
    return NotifyParent(nm.hdr, code);
}

void ListView::NotifySimple(UINT code)
{
    NMHDR header {};
    NotifyParent(header, code);
}

bool ListView::ChangeState(int index, UINT state, UINT mask)
{
    if (!m_model.Valid(index))
        return false;
    const UINT old = m_model.Item(index).state;
    const UINT wanted = (old & ~mask) | (state & mask);
    if (wanted == old)
        return true;
    if (NotifyItem(LVN_ITEMCHANGING, index, wanted, old) || IsDestroyed() || !m_model.Valid(index))
        return false;
    m_model.Item(index).state = wanted;
    OnRedrawItems(index, index);
    NotifyItem(LVN_ITEMCHANGED, index, wanted, old);
    return !IsDestroyed();
}

void ListView::DeselectAllBut(int keep)
{
    for (int i = m_model.Next(-1, LVIS_SELECTED); i >= 0 && !IsDestroyed();
         i = m_model.Next(i, LVIS_SELECTED))
        if (i != keep)
            ChangeState(i, 0, LVIS_SELECTED);
}

void ListView::MoveFocus(int index)
{
    const int old = m_model.Next(-1, LVIS_FOCUSED);
    if (old >= 0 && old != index)
        ChangeState(old, 0, LVIS_FOCUSED);
}

void ListView::SetItemState(int index, UINT state, UINT mask)
{
    // One selected item in single-selection lists, and one focused item in any.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
        DeselectAllBut(index);
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        MoveFocus(index);
    if (!IsDestroyed())
        ChangeState(index, state, mask);
}

HIMAGELIST ListView::OnGetImageList(int which) const
{
    return which == LVSIL_NORMAL ? m_normal
        : which == LVSIL_SMALL   ? m_small
        : which == LVSIL_STATE   ? m_state
                                 : nullptr;
}

HIMAGELIST ListView::OnSetImageList(int which, HIMAGELIST images)
{
    HIMAGELIST* slot = which == LVSIL_NORMAL ? &m_normal
        : which == LVSIL_SMALL               ? &m_small
        : which == LVSIL_STATE               ? &m_state
                                             : nullptr;
    if (!slot)
        return nullptr;
    HIMAGELIST old = std::exchange(*slot, images);
    UpdateScrollBars();
    Invalidate();
    return old;
}

BOOL ListView::OnGetItem(WPARAM, LVITEMA* item)
{
    if (!item || !m_model.Valid(item->iItem) || item->iSubItem < 0)
        return FALSE;
    const Shown shown = ShownItem(item->iItem, item->iSubItem, item->mask);
    if (IsDestroyed() || !m_model.Valid(item->iItem))
        return FALSE;
    const ListViewItem& kept = m_model.Item(item->iItem);
    if (item->mask & LVIF_TEXT)
        CopyOut(shown.text, item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE)
        item->iImage = shown.image;
    if (item->mask & LVIF_PARAM)
        item->lParam = kept.param;
    if (item->mask & LVIF_STATE)
        item->state = shown.state & item->stateMask;
    if (item->mask & LVIF_INDENT)
        item->iIndent = 0;
    return TRUE;
}

BOOL ListView::OnSetItem(WPARAM, const LVITEMA* item)
{
    if (!item || !m_model.Valid(item->iItem) || item->iSubItem < 0)
        return FALSE;
    ListViewItem& kept = m_model.Item(item->iItem);
    if (item->mask & LVIF_TEXT)
        ListViewModel::SetText(kept, item->iSubItem, item->pszText);
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE)
            kept.image = item->iImage;
        if (item->mask & LVIF_PARAM)
            kept.param = item->lParam;
    }
    OnRedrawItems(item->iItem, item->iItem);
    if (item->iSubItem == 0 && (item->mask & LVIF_STATE))
        SetItemState(item->iItem, item->state, item->stateMask);
    return !IsDestroyed();
}

int ListView::OnInsertItem(WPARAM, const LVITEMA* item)
{
    if (!item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    ListViewItem added;
    if (item->mask & LVIF_TEXT)
        ListViewModel::SetText(added, 0, item->pszText);
    if (item->mask & LVIF_IMAGE)
        added.image = item->iImage;
    if (item->mask & LVIF_PARAM)
        added.param = item->lParam;
    const UINT state = (item->mask & LVIF_STATE) ? item->state & item->stateMask : 0;
    const int index = m_model.Insert(item->iItem, std::move(added), InsertOrder());
    if (m_anchor >= index)
        ++m_anchor;
    // An open label edit stays with its item, wherever the new one went.
    if (m_editing >= index)
        ++m_editing;
    UpdateScrollBars();
    Invalidate();
    NotifyItem(LVN_INSERTITEM, index);
    if (state && !IsDestroyed())
        SetItemState(index, state, state);
    return IsDestroyed() ? -1 : index;
}

BOOL ListView::OnDeleteItem(int index)
{
    if (!m_model.Valid(index))
        return FALSE;
    if (m_editing == index)
        EndEdit(EditEnd::Drop);
    NotifyItem(LVN_DELETEITEM, index);
    if (IsDestroyed() || !m_model.Valid(index))
        return FALSE;
    m_model.Remove(index);
    if (m_anchor == index)
        m_anchor = -1;
    else if (m_anchor > index)
        --m_anchor;
    if (m_editing > index)
        --m_editing;
    ScrollTo(m_scroll);
    UpdateScrollBars();
    Invalidate();
    return TRUE;
}

BOOL ListView::OnDeleteAllItems()
{
    EndEdit(EditEnd::Drop);
    // A parent that answers TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM for each.
    NMLISTVIEW nm {};
    nm.iItem = -1;
    const bool quiet = NotifyParent(nm.hdr, LVN_DELETEALLITEMS) != 0;
    for (int i = m_model.Count() - 1; i >= 0 && !quiet && !IsDestroyed(); --i)
        if (m_model.Valid(i))
            NotifyItem(LVN_DELETEITEM, i);
    if (IsDestroyed())
        return FALSE;
    m_model.Clear();
    m_anchor = -1;
    m_scroll = 0;
    UpdateScrollBars();
    Invalidate();
    return TRUE;
}

BOOL ListView::OnSetCallbackMask(UINT mask)
{
    m_callbackMask = mask & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK);
    Invalidate();
    return TRUE;
}

int ListView::OnGetNextItem(int start, UINT flags) const
{
    const UINT state = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    if (!direction)
        return m_model.Next(start, state);
    const UINT vk = (flags & LVNI_ABOVE) ? VK_UP
        : (flags & LVNI_BELOW)           ? VK_DOWN
        : (flags & LVNI_TOLEFT)          ? VK_LEFT
                                         : VK_RIGHT;
    const ListViewLayout layout = Layout();
    for (int i = start;;) {
        const int next = layout.Neighbour(i, vk, m_model.Count());
        if (next == i || next < 0)
            return -1;
        if ((m_model.Item(next).state & state) == state)
            return next;
        i = next;
    }
}

int ListView::OnFindItem(int start, const LVFINDINFOA* find) const
{
    return find ? m_model.Find(start, *find) : -1;
}

BOOL ListView::OnGetItemRect(int index, RECT* rc) const
{
    if (!rc || !m_model.Valid(index))
        return FALSE;
    const ListViewLayout layout = Layout();
    switch (rc->left) {
    case LVIR_ICON:
        *rc = layout.IconRect(index);
        return TRUE;
    case LVIR_LABEL:
        *rc = layout.LabelRect(index);
        return TRUE;
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
        *rc = layout.Bounds(index);
        return TRUE;
    }
    return FALSE;
}

int ListView::OnGetStringWidth(WPARAM, LPCSTR text) const
{
    return text ? TextWidth(text) : 0;
}

int ListView::OnHitTest(WPARAM, LVHITTESTINFO* info) const
{
    if (!info)
        return -1;
    info->iItem = Layout().HitTest(info->pt, m_model.Count(), info->flags);
    info->iSubItem = 0;
    return info->iItem;
}

BOOL ListView::OnEnsureVisible(int index, BOOL)
{
    if (!m_model.Valid(index))
        return FALSE;
    EnsureVisible(index);
    return TRUE;
}

BOOL ListView::OnScroll(int dx, int dy)
{
    const ListViewLayout layout = Layout();
    const SIZE cell = layout.Cell();
    const int pixels = layout.FlowsInRows() ? dy : dx;
    const int step = layout.FlowsInRows() ? cell.cy : cell.cx;
    ScrollTo(m_scroll + pixels / std::max(1, static_cast<int>(step)));
    return TRUE;
}

BOOL ListView::OnRedrawItems(int, int)
{
    Invalidate(FALSE);
    return TRUE;
}

BOOL ListView::OnGetColumn(int index, LVCOLUMNA* column) const
{
    const auto& columns = m_model.Columns();
    if (!column || index < 0 || index >= static_cast<int>(columns.size()))
        return FALSE;
    const ListViewColumn& c = columns[static_cast<size_t>(index)];
    if (column->mask & LVCF_FMT)
        column->fmt = c.format;
    if (column->mask & LVCF_WIDTH)
        column->cx = c.width;
    if (column->mask & LVCF_TEXT)
        CopyOut(c.text, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = c.subItem;
    return TRUE;
}

BOOL ListView::OnSetColumn(int index, const LVCOLUMNA* column)
{
    auto& columns = m_model.Columns();
    if (!column || index < 0 || index >= static_cast<int>(columns.size()))
        return FALSE;
    ListViewColumn& c = columns[static_cast<size_t>(index)];
    if (column->mask & LVCF_FMT)
        c.format = column->fmt & LVCFMT_JUSTIFYMASK;
    if (column->mask & LVCF_WIDTH)
        c.width = std::max(0, column->cx);
    if ((column->mask & LVCF_TEXT) && column->pszText)
        c.text = column->pszText;
    if (column->mask & LVCF_SUBITEM)
        c.subItem = column->iSubItem;
    Invalidate();
    return TRUE;
}

int ListView::OnInsertColumn(int index, const LVCOLUMNA* column)
{
    if (!column || index < 0)
        return -1;
    ListViewColumn c;
    c.subItem = static_cast<int>(m_model.Columns().size());
    const int at = m_model.InsertColumn(index, c);
    OnSetColumn(at, column);
    // The first column is always left-aligned.
    if (at == 0)
        m_model.Columns().front().format = LVCFMT_LEFT;
    return at;
}

BOOL ListView::OnDeleteColumn(int index)
{
    auto& columns = m_model.Columns();
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return FALSE;
    columns.erase(columns.begin() + index);
    Invalidate();
    return TRUE;
}

int ListView::OnGetColumnWidth(int index) const
{
    const auto& columns = m_model.Columns();
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return 0;
    return columns[static_cast<size_t>(index)].width;
}

BOOL ListView::OnSetColumnWidth(int index, int width)
{
    LVCOLUMNA column {};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    return OnSetColumn(index, &column);
}

BOOL ListView::OnSetBkColor(WPARAM, COLORREF color)
{
    m_bkColor = color;
    Invalidate();
    return TRUE;
}

BOOL ListView::OnSetTextColor(WPARAM, COLORREF color)
{
    m_textColor = color;
    Invalidate();
    return TRUE;
}

BOOL ListView::OnSetTextBkColor(WPARAM, COLORREF color)
{
    m_textBkColor = color;
    Invalidate();
    return TRUE;
}

int ListView::OnGetTopIndex() const
{
    const ListViewLayout layout = Layout();
    return std::min(m_scroll * layout.Across(), std::max(0, m_model.Count() - 1));
}

int ListView::OnGetCountPerPage() const
{
    const ListViewLayout layout = Layout();
    return layout.LinesPerPage() * layout.Across();
}

BOOL ListView::OnSetItemState(int index, const LVITEMA* item)
{
    if (!item)
        return FALSE;
    if (index == -1) {
        for (int i = 0; i < m_model.Count() && !IsDestroyed(); ++i)
            SetItemState(i, item->state, item->stateMask);
        return !IsDestroyed();
    }
    if (!m_model.Valid(index))
        return FALSE;
    SetItemState(index, item->state, item->stateMask);
    return !IsDestroyed();
}

UINT ListView::OnGetItemState(int index, UINT mask) const
{
    return m_model.Valid(index) ? m_model.Item(index).state & mask : 0;
}

int ListView::OnGetItemText(int index, LVITEMA* item)
{
    if (!item || !m_model.Valid(index) || item->iSubItem < 0)
        return 0;
    const std::string text = ShownText(index, item->iSubItem);
    CopyOut(text, item->pszText, item->cchTextMax);
    return item->pszText && item->cchTextMax > 0 ? static_cast<int>(std::strlen(item->pszText)) : 0;
}

BOOL ListView::OnSetItemText(int index, const LVITEMA* item)
{
    if (!item || !m_model.Valid(index) || item->iSubItem < 0)
        return FALSE;
    ListViewModel::SetText(m_model.Item(index), item->iSubItem, item->pszText);
    Invalidate();
    return TRUE;
}

BOOL ListView::OnSortItems(LPARAM lParamSort, PFNLVCOMPARE compare)
{
    if (!compare)
        return FALSE;
    EndEdit(EditEnd::Drop);
    m_model.Sort(compare, lParamSort);
    m_anchor = -1;
    Invalidate();
    return TRUE;
}

void ListView::OnDestroy()
{
    EndEdit(EditEnd::Drop);
    if (!(GetStyle() & LVS_SHAREIMAGELISTS)) {
        // Without LVS_SHAREIMAGELISTS the control owns the lists it was given.
        for (HIMAGELIST list : { m_normal, m_small, m_state })
            if (list)
                ImageList_Destroy(list);
    }
    m_normal = m_small = m_state = nullptr;
}

LRESULT CALLBACK ListViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListView::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
