// Label editing in the list view: an edit control over the label, begun with
// LVN_BEGINLABELEDIT (which the parent may refuse) and ended by Enter, Escape or the focus
// leaving, with LVN_ENDLABELEDIT deciding whether the new text is kept.
#include "ListView.h"

#include <win32/Controls.h>
#include <win32/Keyboard.h>

#include <platform/ControlKit.h>

#include <algorithm>
#include <utility>

namespace comctl {

namespace {

constexpr int kEditLength = 260;

// The edit's own procedure sits in its user data while the list view's runs in front of it.
LRESULT CALLBACK LabelEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const auto owner = ListView::Pin(GetParent(hwnd));
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | CallWindowProcA(original, hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        if (owner && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            owner->EndEdit(wParam == VK_RETURN ? ListView::EditEnd::Keep : ListView::EditEnd::Drop);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProcA(original, hwnd, msg, wParam, lParam);
        if (owner)
            owner->EndEdit(ListView::EditEnd::Keep);
        return result;
    }
    }
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
}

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
    HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
        label.left, label.top + (label.bottom - label.top - height) / 2 * (View() != LVS_ICON),
        std::max<LONG>(label.right - label.left, 40), height, m_hwnd, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SetWindowLongPtrA(edit, GWLP_USERDATA,
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc)));
    m_edit = edit;
    m_editing = index;
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    Invalidate();
    return edit;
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
