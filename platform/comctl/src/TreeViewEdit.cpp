// Label editing in the tree view: TVN_BEGINLABELEDIT may refuse, and TVN_ENDLABELEDIT decides
// whether the edited text is kept (callback labels are handed back with TVN_SETDISPINFO).
#include "TreeView.h"

#include <platform/ControlKit.h>

#include <algorithm>
#include <utility>

namespace comctl {

namespace {

// Edits one label at a time in an edit window placed over its row. Starting an edit first finishes
// the one in progress, selects the item, scrolls to it and lets the parent refuse, then records
// the window and item in m_edit and m_editing. Ending clears both, sends the text to the parent,
// stores it if accepted and destroys the window. Parent code run by a notification may destroy the
// tree or delete the item, so both are checked again before the item is used.
constexpr int kEditLength = 260;

} // namespace

HWND TreeView::OnEditLabel(WPARAM, HTREEITEM item)
{
    const TreeId id = IdOf(item);
    EndEdit(LabelEditEnd::Keep);
    if (IsDestroyed() || !m_model.Valid(id))
        return nullptr;
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    Select(id, Cause::Unknown);
    EnsureVisible(id);
    const std::string text = ShownItem(id, true).text;
    if (IsDestroyed() || !m_model.Valid(id))
        return nullptr;
    NMTVDISPINFOA begin {};
    char buffer[kEditLength] {};
    // The buffer starts zeroed and the copy stops one byte short, so text of 260 characters or
    // more is cut to 259 and stays terminated.
    text.copy(buffer, sizeof buffer - 1);
    FillItem(id, begin.item);
    begin.item.mask |= TVIF_TEXT;
    begin.item.pszText = buffer;
    begin.item.cchTextMax = kEditLength;
    if (NotifyParent(begin.hdr, TVN_BEGINLABELEDITA) || IsDestroyed() || !m_model.Valid(id))
        return nullptr;
    // Rows are read only now, because selecting, scrolling and the parent's answer may all have
    // changed which rows exist.
    const std::vector<TreeRow> rows = m_model.Rows();
    const int index = RowIndexOf(id, rows);
    if (index < 0)
        return nullptr;
    const TreeRowLayout l = LayoutRow(rows[static_cast<size_t>(index)], index);
    const RECT client = ClientRect();
    // The box is at least 20 pixels wider than the label and otherwise aims for 120, stopping at
    // the client edge. A label from 40 to 70 gives a right edge of 160 in a 300 pixel client, or
    // 100 in a 100 pixel one.
    const RECT box { l.label.left, l.label.top,
        std::max(l.label.right + 20, std::min(l.label.left + 120, client.right)), l.label.bottom + 2 };
    m_editing = id;
    m_edit = CreateLabelEdit(m_hwnd, box, text, m_font);
    if (!m_edit)
        m_editing = 0;
    Invalidate(FALSE);
    return m_edit;
}

BOOL TreeView::OnEndEditLabelNow(BOOL cancel, LPARAM)
{
    if (!m_edit)
        return FALSE;
    EndEdit(cancel ? LabelEditEnd::Drop : LabelEditEnd::Keep);
    return TRUE;
}

void TreeView::EndEdit(LabelEditEnd how)
{
    if (!m_edit)
        return;
    // Taken first, so the focus change the end brings does not end it again.
    const HWND edit = std::exchange(m_edit, nullptr);
    const TreeId id = std::exchange(m_editing, 0);
    const std::string text = user::WindowText(edit);
    char buffer[kEditLength] {};
    text.copy(buffer, sizeof buffer - 1);
    NMTVDISPINFOA end {};
    FillItem(id, end.item);
    end.item.mask |= TVIF_TEXT;
    // A null text tells the parent that the edit was cancelled.
    end.item.pszText = how == LabelEditEnd::Keep ? buffer : nullptr;
    end.item.cchTextMax = kEditLength;
    // Read before the notification and DestroyWindow, either of which can move the focus; it
    // returns to the tree only if the edit box held it.
    const bool hadFocus = GetFocus() == edit;
    const bool accepted = NotifyParent(end.hdr, TVN_ENDLABELEDITA) != 0;
    if (!IsDestroyed() && accepted && how == LabelEditEnd::Keep && m_model.Valid(id)) {
        TreeNode& node = *m_model.Find(id);
        if (node.textCallback) {
            NMTVDISPINFOA set = end;
            NotifyParent(set.hdr, TVN_SETDISPINFOA);
        } else {
            node.text = buffer;
        }
    }
    DestroyWindow(edit);
    if (IsDestroyed())
        return;
    if (hadFocus)
        SetFocus(m_hwnd);
    Invalidate(FALSE);
}

} // namespace comctl
