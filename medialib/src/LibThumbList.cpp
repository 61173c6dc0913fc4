// DLibThumbList: the owner-drawn thumbnail cells, thumbnails read when their cell first shows,
// and the start of a drag once the pointer leaves the press by the system's drag distance.
#include <zqlib/Library.h>

#include "ThumbCache.h"

#include <dib/Dib.h>
#include <pravane/gdi/Guards.h>

#include <cstdlib>
#include <memory>
#include <windows.h>

IMPLEMENT_DYNAMIC(DLibThumbList, CListBox)

namespace {

// Posted to the list after drawing met a thumbnail that cannot be read: the entry is dropped
// then, not while the list paints.
constexpr UINT kDropUnreadable = WM_APP + 0x4C;

zqlib::ThumbEntry* EntryOf(const CListBox& list, int index)
{
    const DWORD_PTR data = list.GetItemData(index);
    return data == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<zqlib::ThumbEntry*>(data);
}

} // namespace

BEGIN_MESSAGE_MAP(DLibThumbList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_MESSAGE(kDropUnreadable, OnDropUnreadable)
END_MESSAGE_MAP()

DLibThumbList::~DLibThumbList()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL DLibThumbList::Create(DWORD style, CSize sizeIcon, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_sizeIcon = sizeIcon;
    m_bDropPosted = false;
    SetItemHeight(0, static_cast<UINT>(sizeIcon.cy + 3));
    SetColumnWidth(sizeIcon.cx + 3);
    return TRUE;
}

void DLibThumbList::DeleteEntry(DWORD_PTR data)
{
    delete reinterpret_cast<zqlib::ThumbEntry*>(data);
}

void DLibThumbList::DeleteThumbs()
{
    // The callers empty or destroy the list right after: the item data is not cleared one by one.
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        delete EntryOf(*this, i);
}

void DLibThumbList::ResetThumbs()
{
    if (!m_hWnd)
        return;
    DeleteThumbs();
    ResetContent();
}

void DLibThumbList::OnDestroy()
{
    DeleteThumbs();
    CListBox::OnDestroy();
}

void DLibThumbList::MeasureItem(LPMEASUREITEMSTRUCT) { }

zqlib::ThumbEntry* DLibThumbList::ReadableEntryOf(int index)
{
    zqlib::ThumbEntry* entry = EntryOf(*this, index);
    if (!entry || entry->unreadable)
        return nullptr;
    // An item of a kept listing may have been rewritten in place since: its stamp decides
    // whether the thumbnail known for it still holds.
    if (!entry->stampCurrent && !(entry->stampCurrent = zqlib::ThumbCache::RefreshStamp(entry->stamp))) {
        MarkUnreadable(*entry);
        return nullptr;
    }
    return entry;
}

void DLibThumbList::MarkUnreadable(zqlib::ThumbEntry& entry)
{
    entry.unreadable = true;
    if (!m_bDropPosted)
        m_bDropPosted = PostMessage(kDropUnreadable) != FALSE;
}

DDib* DLibThumbList::ThumbOf(int index)
{
    zqlib::ThumbEntry* entry = ReadableEntryOf(index);
    if (!entry)
        return nullptr;
    if (!entry->thumb) {
        auto thumb = std::make_unique<DDib>();
        if (!zqlib::ThumbCache::Instance().CopyThumbnail(entry->stamp, *thumb)) {
            MarkUnreadable(*entry);
            return nullptr;
        }
        entry->thumb = std::move(thumb);
    }
    return entry->thumb.get();
}

HGLOBAL DLibThumbList::CellImageOf(int index)
{
    const zqlib::ThumbEntry* entry = ReadableEntryOf(index);
    return entry
        ? zqlib::ThumbCache::Instance().CellImage(entry->stamp, m_sizeIcon, GetSysColor(COLOR_WINDOW))
        : nullptr;
}

LRESULT DLibThumbList::OnDropUnreadable(WPARAM, LPARAM)
{
    m_bDropPosted = false;
    const int selected = GetCurSel();
    bool selectionDropped = false;
    for (int i = GetCount() - 1; i >= 0; --i) {
        zqlib::ThumbEntry* entry = EntryOf(*this, i);
        if (!entry || !entry->unreadable)
            continue;
        delete entry;
        SetItemData(i, 0);
        DeleteString(static_cast<UINT>(i));
        selectionDropped = selectionDropped || i == selected;
    }
    // The parent hears of a selection that went with its entry, as of any other change.
    if (selectionDropped && GetParent())
        GetParent()->SendMessage(
            WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

void DLibThumbList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    const int index = static_cast<int>(dis.itemID);
    if (index < 0)
        return;
    CDC* dc = CDC::FromHandle(dis.hDC);
    CRect rc(dis.rcItem);
    dc->FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    if (selected) {
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, GetSysColor(COLOR_HIGHLIGHT)));
        gdi::ScopedSelect selectPen(dis.hDC, pen.Get());
        gdi::ScopedSelect selectBrush(dis.hDC, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dis.hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    const CRect picture(CPoint(rc.left + 1, rc.top + 1), m_sizeIcon);
    // The cache keeps each thumbnail drawn over the window's colour, which a paint copies as it
    // stands: that is what lies under the picture unless the selection's frame crosses it (a
    // cell narrower or lower than the picture), where the frame shows through the picture's
    // transparent parts.
    const bool frameCrossesPicture
        = selected && (rc.right - 1 < picture.right || rc.bottom - 1 < picture.bottom);
    if (!frameCrossesPicture) {
        if (const HGLOBAL cell = CellImageOf(index)) {
            DrawDIB(dis.hDC, cell, picture.left, picture.top, picture.Width(), picture.Height(),
                DIB_DRAW_PLAIN, SRCCOPY);
            return;
        }
    }
    // Also when no cell could be made: the thumbnail itself, or the entry marked unreadable.
    if (DDib* thumb = ThumbOf(index))
        thumb->Draw(dc, picture.left, picture.top, picture.Width(), picture.Height(), -1, 3);
}

void DLibThumbList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);
    if (!m_bAllowDrag)
        return;
    m_ptDown = point;
    ReleaseCapture();
}

void DLibThumbList::OnMouseMove(UINT nFlags, CPoint point)
{
    const int selected = GetCurSel();
    const bool pastThreshold = std::abs(point.x - m_ptDown.x) >= GetSystemMetrics(SM_CXDRAG)
        || std::abs(point.y - m_ptDown.y) >= GetSystemMetrics(SM_CYDRAG);
    if (!m_bAllowDrag || !(nFlags & MK_LBUTTON) || !pastThreshold || selected < 0) {
        CListBox::OnMouseMove(nFlags, point);
        return;
    }
    // The list's own tracking of the press ends here.
    DefWindowProc(WM_LBUTTONUP, nFlags & ~MK_LBUTTON, MAKELPARAM(point.x, point.y));
    DLibItem* item = m_pLibrary ? m_pLibrary->GetSelectedItem() : nullptr;
    if (!item)
        return;
    const DDib* thumb = ThumbOf(selected);
    if (!thumb) {
        delete item;
        return;
    }
    CRect cell;
    GetItemRect(selected, &cell);
    ClientToScreen(&cell);
    CPoint cursor = point;
    ClientToScreen(&cursor);
    // The window deletes itself, and the item, at the drop or the cancel, or at once when it
    // cannot be made.
    (new DLibDragWnd)->Start(cell.TopLeft(), cursor, *thumb, item);
}
