// The picker's icon list: its pictures and names, the selection told to the owner, and the
// closing notice.
#include <dingbat/DingbatWin.h>

#include "DingbatIcons.h"

#include <classlib/Dc.h>
#include <classlib/GdiObject.h>
#include <classlib/MessageMap.h>

namespace {

constexpr int kIconSize = 32;
constexpr COLORREF kBackground = RGB(255, 255, 255);

} // namespace

IMPLEMENT_DYNAMIC(DDingbatList, CListCtrl)

BEGIN_MESSAGE_MAP(DDingbatList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

DDingbatList::~DDingbatList() = default;

void DDingbatList::Prepare(CWnd* owner, int initialIndex)
{
    m_owner = owner ? owner->GetSafeHwnd() : nullptr;
    m_initialIndex = initialIndex;
}

BOOL DDingbatList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class library routes a control's messages to its object only once the control is
    // made, so the list is set up right after its creation rather than at its WM_CREATE.
    if (!CListCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if (SetUp())
        return TRUE;
    CListCtrl::DestroyWindow();
    m_icons.DeleteImageList();
    return FALSE;
}

bool DDingbatList::SetUp()
{
    if (!m_icons.Create(kIconSize, kIconSize, ILC_COLOR, dingbat::kIconCount, dingbat::kIconCount))
        return false;
    // The names in the lighter font list views show icon titles in, not the bold system font.
    SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    m_icons.SetBkColor(kBackground);
    if (!FillList())
        return false;

    SetFocus();
    // Only one of the icons can be chosen: an item state set for -1 would reach every item.
    if (dingbat::IsIcon(m_initialIndex))
        SetItemState(m_initialIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_notify.index = FocusedSelection();
    m_notify.icons = &m_icons;
    m_quiet = false;
    Notify();
    return true;
}

bool DDingbatList::FillList()
{
    // Picture i is icon 553 + i, so that it stays beside its name even when some other module
    // on the resource chain has icons just outside that range. The list has no masks: each icon
    // is laid on the list's white background, and a missing one leaves a blank picture.
    CWindowDC screen(nullptr);
    CDC canvas;
    CBitmap picture;
    if (!canvas.CreateCompatibleDC(&screen) || !picture.CreateCompatibleBitmap(&screen, kIconSize, kIconSize))
        return false;
    for (int i = 0; i < dingbat::kIconCount; ++i) {
        CBitmap* previous = canvas.SelectObject(&picture);
        canvas.FillSolidRect(0, 0, kIconSize, kIconSize, kBackground);
        if (HICON icon = dingbat::LoadDingbatIcon(i))
            DrawIcon(canvas.GetSafeHdc(), 0, 0, icon);
        canvas.SelectObject(previous);
        m_icons.Add(&picture, static_cast<CBitmap*>(nullptr));
    }
    SetImageList(&m_icons, LVSIL_NORMAL);
    for (int i = 0; i < dingbat::kIconCount; ++i) {
        std::string name = dingbat::NameString(static_cast<UINT>(i + 1));
        if (name.empty())
            name = dingbat::NameString(dingbat::kEmptyName);
        InsertItem(i, name.c_str(), i);
    }
    return true;
}

int DDingbatList::FocusedSelection() const
{
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
        if (GetItemState(i, LVIS_FOCUSED) & LVIS_FOCUSED)
            return i;
    }
    return -1;
}

void DDingbatList::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_quiet)
        return;
    m_notify.index = FocusedSelection();
    Notify();
}

void DDingbatList::Notify()
{
    if (m_owner && ::IsWindow(m_owner))
        ::SendMessageA(m_owner, WM_DINGBAT_NOTIFY, 0, reinterpret_cast<LPARAM>(&m_notify));
}

BOOL DDingbatList::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    if (!m_quiet) {
        m_quiet = true; // an owner that closes the picker again while told is not told twice
        m_notify.index = -1;
        Notify();
    }
    // The owner may have destroyed the window while it was told.
    const BOOL destroyed = m_hWnd ? CListCtrl::DestroyWindow() : TRUE;
    // The list shares its pictures rather than owning them: they go once it is gone.
    m_icons.DeleteImageList();
    m_notify.icons = nullptr;
    return destroyed;
}
