// Label editing in the list view: an edit control over the label, begun with
// LVN_BEGINLABELEDIT (which the parent may refuse) and ended by Enter, Escape or the focus
// leaving (LabelEdit.h), with LVN_ENDLABELEDIT deciding whether the new text is kept.
#include "ListView.h"

#include "LabelEdit.h"

#include <win32/Controls.h>
#include <win32/Keyboard.h>

#include <platform/ControlKit.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <utility>

namespace comctl {

namespace {

constexpr int kEditLength = 260;

} // namespace

HWND ListView::OnEditLabel(int index)
{
    EndEdit(index == -1 ? EditEnd::Drop : EditEnd::Keep);
    if (IsDestroyed() || !m_model.Valid(index))
        return nullptr;
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    EnsureVisible(index);
    const std::string text = ShownText(index, 0);
    if (IsDestroyed() || !m_model.Valid(index))
        return nullptr;
    NMLVDISPINFOA begin {};
    char buffer[kEditLength] {};
    text.copy(buffer, sizeof buffer - 1);
    begin.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    begin.item.iItem = index;
    begin.item.pszText = buffer;
    begin.item.cchTextMax = kEditLength;
    begin.item.lParam = m_model.Item(index).param;
    begin.item.state = m_model.Item(index).state;
    if (NotifyParent(begin.hdr, LVN_BEGINLABELEDITA) || IsDestroyed() || !m_model.Valid(index))
        return nullptr;
    const RECT label = Layout().LabelRect(index);
    const int height = user::FontLineHeight(m_font) + 4;
    const int top = View() == LVS_ICON ? label.top : label.top + (gdi::Height(label) - height) / 2;
    const RECT box { label.left, top, label.left + std::max<LONG>(gdi::Width(label), 40), top + height };
    // Known before the edit takes the focus, so that its ends find it.
    m_editing = index;
    m_edit = CreateLabelEdit(m_hwnd, box, text, m_font);
    if (!m_edit)
        m_editing = -1;
    Invalidate();
    return m_edit;
}

void ListView::EndEdit(EditEnd how)
{
    if (!m_edit)
        return;
    // Taken first, so the focus change the end brings does not end it again.
    const HWND edit = std::exchange(m_edit, nullptr);
    const int index = std::exchange(m_editing, -1);
    const std::string text = user::WindowText(edit);
    char buffer[kEditLength] {};
    text.copy(buffer, sizeof buffer - 1);
    NMLVDISPINFOA end {};
    end.item.mask = LVIF_TEXT;
    end.item.iItem = index;
    end.item.pszText = how == EditEnd::Keep ? buffer : nullptr;
    end.item.cchTextMax = kEditLength;
    end.item.lParam = m_model.Valid(index) ? m_model.Item(index).param : 0;
    const bool hadFocus = GetFocus() == edit;
    const bool accepted = NotifyParent(end.hdr, LVN_ENDLABELEDITA) != 0;
    if (!IsDestroyed() && accepted && how == EditEnd::Keep && m_model.Valid(index)) {
        ListViewItem& item = m_model.Item(index);
        if (item.callbacks[0]) {
            // The parent keeps callback labels: it is told the new text.
            NMLVDISPINFOA set = end;
            NotifyParent(set.hdr, LVN_SETDISPINFOA);
        } else {
            ListViewModel::SetText(item, 0, buffer);
        }
    }
    DestroyWindow(edit);
    if (IsDestroyed())
        return;
    if (hadFocus)
        SetFocus(m_hwnd);
    Invalidate();
}

} // namespace comctl
