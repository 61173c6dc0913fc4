// Painting the list view in the classic look: the column header as a row of buttons, images
// blended when selected or cut, labels highlighted when selected and framed when focused.
#include "ListView.h"

#include <win32/SystemMetrics.h>

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace comctl {

namespace {

constexpr int kTextMargin = 2; // inside a label's highlight
constexpr int kHeaderTextMargin = 6;

UINT AlignmentOf(int format)
{
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    }
    return DT_LEFT;
}

void FillColor(HDC hdc, const RECT& rc, COLORREF color)
{
    const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(hdc, &rc, brush.Get());
}

} // namespace

COLORREF ListView::Background() const
{
    return m_bkColor == CLR_DEFAULT || m_bkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bkColor;
}

void ListView::OnDraw(HDC hdc, const RECT& client)
{
    FillColor(hdc, client, Background());
    SetBkMode(hdc, TRANSPARENT);
    const ListViewLayout layout = Layout();
    const int first = m_scroll * layout.Across();
    const int last = std::min(m_model.Count(), (m_scroll + layout.LinesPerPage() + 1) * layout.Across());
    for (int i = first; i < last && !IsDestroyed() && i < m_model.Count(); ++i) {
        DrawItem(hdc, layout, i);
        if (View() == LVS_REPORT)
            DrawSubItems(hdc, layout, i);
    }
    if (View() == LVS_REPORT && layout.HeaderHeight() > 0 && !IsDestroyed())
        DrawHeader(hdc, layout, client);
}

void ListView::DrawHeader(HDC hdc, const ListViewLayout& layout, const RECT& client)
{
    int left = 0;
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (const ListViewColumn& column : m_model.Columns()) {
        const RECT rc { left, 0, left + column.width, layout.HeaderHeight() };
        user::DrawButtonFace(hdc, rc, false);
        RECT text = user::Inflate(rc, -kHeaderTextMargin, 0);
        DrawTextA(hdc, column.text.c_str(), static_cast<int>(column.text.size()), &text,
            AlignmentOf(column.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        left = rc.right;
    }
    if (left < client.right)
        user::DrawButtonFace(hdc, { left, 0, client.right, layout.HeaderHeight() }, false);
}

void ListView::DrawItem(HDC hdc, const ListViewLayout& layout, int index)
{
    const Shown shown = ShownItem(index, 0);
    if (IsDestroyed())
        return;
    const bool selected = (shown.state & LVIS_SELECTED) && (m_focused || (GetStyle() & LVS_SHOWSELALWAYS));
    const bool highlighted = selected || (shown.state & LVIS_DROPHILITED);
    const bool strong = highlighted && (m_focused || (shown.state & LVIS_DROPHILITED));
    HIMAGELIST images = ImagesOfView();
    if (images && shown.image >= 0) {
        const RECT icon = layout.IconRect(index);
        UINT style = ILD_TRANSPARENT;
        COLORREF blend = CLR_DEFAULT;
        if (shown.state & LVIS_CUT) {
            style |= ILD_BLEND50; // cut items are ghosted toward the background
            blend = Background();
        } else if (strong) {
            style |= ILD_SELECTED;
        }
        ImageList_DrawEx(images, shown.image, hdc, icon.left, icon.top, 0, 0, CLR_NONE, blend, style);
    }
    const RECT label = layout.LabelRect(index);
    RECT text = label;
    const UINT format = View() == LVS_ICON
        ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS
        : DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (View() == LVS_ICON) {
        RECT measured { label.left, label.top, label.right, label.top };
        DrawTextA(
            hdc, shown.text.c_str(), static_cast<int>(shown.text.size()), &measured, format | DT_CALCRECT);
        const int width = std::min(gdi::Width(measured), gdi::Width(label));
        const int left = label.left + (gdi::Width(label) - width) / 2;
        text = { left, label.top, left + width, std::min(measured.bottom, label.bottom) };
    } else {
        const int width = TextWidth(shown.text);
        text.right = std::min(label.right, label.left + width + 2 * kTextMargin);
    }
    RECT box = View() == LVS_ICON ? user::Inflate(text, kTextMargin, 0) : text;
    if (highlighted) {
        user::FillSysColor(hdc, box, strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        SetTextColor(hdc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    } else {
        if (m_textBkColor != CLR_DEFAULT && m_textBkColor != CLR_NONE)
            FillColor(hdc, box, m_textBkColor);
        SetTextColor(hdc, m_textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_textColor);
    }
    RECT inner = View() == LVS_ICON ? text : user::Inflate(text, -kTextMargin, 0);
    DrawTextA(hdc, shown.text.c_str(), static_cast<int>(shown.text.size()), &inner, format);
    if (m_focused && (shown.state & LVIS_FOCUSED) && m_editing != index)
        DrawFocusRect(hdc, &box);
}

void ListView::DrawSubItems(HDC hdc, const ListViewLayout& layout, int index)
{
    const auto& columns = m_model.Columns();
    SetTextColor(hdc, m_textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_textColor);
    int left = columns.empty() ? 0 : columns.front().width;
    for (size_t c = 1; c < columns.size() && !IsDestroyed(); ++c) {
        const ListViewColumn& column = columns[c];
        const std::string text = ShownText(index, column.subItem);
        RECT rc = user::Inflate(layout.SubItemRect(index, left, column.width), -kHeaderTextMargin, 0);
        DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc,
            AlignmentOf(column.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        left += column.width;
    }
}

} // namespace comctl
