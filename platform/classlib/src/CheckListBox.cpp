// The check list box: per-item check and enabled state kept in step with the list box's items,
// classic check boxes drawn before the labels, and the mouse and space bar changing checks.
#include <classlib/CheckListBox.h>

#include <platform/ControlKit.h>
#include <windows.h>

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

constexpr int kCheckBoxSize = 13;
// Room between the item's edge, the box and the label.
constexpr int kCheckMargin = 1;
constexpr int kLabelGap = 2;

bool IsThreeState(UINT style)
{
    return style == BS_3STATE || style == BS_AUTO3STATE;
}

} // namespace

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        return FALSE;
    m_items.clear();
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    FitItemHeight();
    return TRUE;
}

void CCheckListBox::PreSubclassWindow()
{
    // A list box made elsewhere may already hold items; they start unchecked and enabled.
    m_items.assign(static_cast<size_t>(std::max(0, GetCount())), ItemState {});
}

void CCheckListBox::SetCheckStyle(UINT nStyle)
{
    if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || IsThreeState(nStyle))
        m_checkStyle = nStyle;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (!ValidIndex(nIndex) || nCheck < BST_UNCHECKED || nCheck > BST_INDETERMINATE)
        return;
    if (nCheck == BST_INDETERMINATE && !IsThreeState(m_checkStyle))
        return;
    m_items[static_cast<size_t>(nIndex)].check = nCheck;
    InvalidateCheck(nIndex);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    return ValidIndex(nIndex) ? m_items[static_cast<size_t>(nIndex)].check : BST_UNCHECKED;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    if (!ValidIndex(nIndex))
        return;
    m_items[static_cast<size_t>(nIndex)].enabled = bEnabled != FALSE;
    InvalidateCheck(nIndex);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    return ValidIndex(nIndex) && m_items[static_cast<size_t>(nIndex)].enabled;
}

CRect CCheckListBox::OnGetCheckPosition(CRect rectItem, CRect rectCheckBox)
{
    const int top = rectItem.top + (rectItem.Height() - rectCheckBox.Height()) / 2;
    return CRect(CPoint(rectItem.left + kCheckMargin, top), rectCheckBox.Size());
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    const int index = static_cast<int>(dis.itemID);
    if (!ValidIndex(index))
        return;
    HDC hdc = dis.hDC;
    const ItemState& item = m_items[static_cast<size_t>(index)];
    const CRect rectItem(dis.rcItem);
    const CRect box = OnGetCheckPosition(rectItem, CRect(0, 0, kCheckBoxSize, kCheckBoxSize));

    CRect column(rectItem.left, rectItem.top, box.right + kLabelGap, rectItem.bottom);
    user::FillSysColor(hdc, column, COLOR_WINDOW);
    const bool greyBox = !item.enabled || item.check == BST_INDETERMINATE;
    user::FillSysColor(hdc, box, greyBox ? COLOR_BTNFACE : COLOR_WINDOW);
    RECT edge = box;
    DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
    if (item.check != BST_UNCHECKED)
        user::DrawCheckMark(hdc, box, GetSysColor(greyBox ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));

    CRect label(column.right, rectItem.top, rectItem.right, rectItem.bottom);
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    user::FillSysColor(hdc, label, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    if (GetStyle() & LBS_HASSTRINGS) {
        CString text;
        GetText(index, text);
        const bool grey = !item.enabled || (dis.itemState & ODS_DISABLED);
        const COLORREF oldText = SetTextColor(hdc,
            GetSysColor(grey   ? COLOR_GRAYTEXT
                    : selected ? COLOR_HIGHLIGHTTEXT
                               : COLOR_WINDOWTEXT));
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        CRect textRect = label;
        textRect.left += kLabelGap;
        DrawTextA(hdc, text, text.GetLength(), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetBkMode(hdc, oldMode);
        SetTextColor(hdc, oldText);
    }
    if (dis.itemState & ODS_FOCUS)
        DrawFocusRect(hdc, &label);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = std::max<UINT>(lpMeasureItemStruct->itemHeight, MinimumItemHeight());
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (ClickChecksItem(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) && !m_hWnd)
            return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            ToggleFromKeyboard();
            return 0;
        }
        break;
    case WM_SETFONT: {
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        FitItemHeight();
        return result;
    }
    default:
        break;
    }
    const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
    TrackListChange(message, wParam, result);
    return result;
}

// Keeps the item states beside the list box's items as strings come and go.
void CCheckListBox::TrackListChange(UINT message, WPARAM wParam, LRESULT result)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        if (result >= 0 && result <= static_cast<LRESULT>(m_items.size()))
            m_items.insert(m_items.begin() + result, ItemState {});
        break;
    case LB_DELETESTRING:
        if (result >= 0 && ValidIndex(static_cast<int>(wParam)))
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(wParam));
        break;
    case LB_RESETCONTENT:
        m_items.clear();
        break;
    default:
        break;
    }
}

CRect CCheckListBox::CheckBoxRect(int index)
{
    CRect rectItem;
    if (GetItemRect(index, &rectItem) == LB_ERR)
        return CRect();
    return OnGetCheckPosition(rectItem, CRect(0, 0, kCheckBoxSize, kCheckBoxSize));
}

// A press on an enabled item's box steps its check and tells the parent; the list box still
// selects the item as usual afterwards. True when the parent was told.
bool CCheckListBox::ClickChecksItem(CPoint point)
{
    const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    if (HIWORD(hit) != 0)
        return false;
    const int index = LOWORD(hit);
    if (!IsEnabled(index) || !CheckBoxRect(index).PtInRect(point))
        return false;
    ChangeCheck(index, NextCheck(GetCheck(index)));
    return true;
}

// Space steps the caret item's check; with several items selected, each enabled selected item
// takes the caret item's new check too.
void CCheckListBox::ToggleFromKeyboard()
{
    const int caret = GetCaretIndex();
    if (!IsEnabled(caret))
        return;
    const int check = NextCheck(GetCheck(caret));
    const bool multiple = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    if (multiple && GetSel(caret) > 0) {
        for (int index = 0; index < static_cast<int>(m_items.size()) && m_hWnd; ++index) {
            if (index != caret && GetSel(index) > 0 && IsEnabled(index) && GetCheck(index) != check) {
                m_items[static_cast<size_t>(index)].check = check;
                InvalidateCheck(index);
            }
        }
    }
    ChangeCheck(caret, check);
}

int CCheckListBox::NextCheck(int check) const
{
    return (check + 1) % (IsThreeState(m_checkStyle) ? 3 : 2);
}

void CCheckListBox::ChangeCheck(int index, int check)
{
    m_items[static_cast<size_t>(index)].check = check;
    InvalidateCheck(index);
    if (CWnd* parent = GetParent())
        parent->SendMessage(
            WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::InvalidateCheck(int index)
{
    CRect rectItem;
    if (m_hWnd && GetItemRect(index, &rectItem) != LB_ERR)
        InvalidateRect(&rectItem, FALSE);
}

UINT CCheckListBox::MinimumItemHeight() const
{
    return kCheckBoxSize + 2 * kCheckMargin;
}

// A fixed-height list box measures its items when it is made, before this object hears of it,
// and not again when its font changes; the items are made tall enough for text and box here.
void CCheckListBox::FitItemHeight()
{
    if (!m_hWnd || !(GetStyle() & LBS_OWNERDRAWFIXED))
        return;
    const user::TextMeasureDC measure(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    TEXTMETRICA metrics {};
    const int textHeight = measure.Get() && GetTextMetricsA(measure.Get(), &metrics) ? metrics.tmHeight : 0;
    SetItemHeight(0, std::max<UINT>(MinimumItemHeight(), static_cast<UINT>(textHeight)));
}
