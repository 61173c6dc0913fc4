// The image list, list view, tree view and date-time picker wrappers' calls that take records,
// text or times.
#include <classlib/CommonControls.h>

#include <classlib/WinApp.h>

#include "TempWindows.h"

#include <utility>
#include <unordered_map>

// Turns calls with plain arguments into the records and messages of the common controls. Image
// lists are the part with state: Attach and Detach keep a table from handle to CImageList, and the
// list and tree views use it to turn the handles their controls return back into objects. The item
// calls fill a zeroed record, in which a mask often says what counts, and send it to the control.
// The date-time calls convert between CTime and SYSTEMTIME on the way.
IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {

// The CImageList that holds each handle, for FromHandle.
std::unordered_map<HIMAGELIST, CImageList*>& Owners()
{
    // Made on first use, so image lists constructed before this file's own statics can still
    // register. Attach and Detach are what keep it in step with m_hImageList.
    static std::unordered_map<HIMAGELIST, CImageList*> owners;
    return owners;
}

// Size of the buffer for item text, terminator included, so the item text calls return at most 259
// characters.
constexpr int kTextLength = 260;

} // namespace

CImageList::~CImageList()
{
    // The object owns its handle. Call Detach first if the image list must outlive it.
    DeleteImageList();
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
    // No temporary object is made for an unknown handle, so nullptr means either no image list or
    // one that no CImageList holds.
    const auto it = Owners().find(hImageList);
    return it == Owners().end() ? nullptr : it->second;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Refusing a second handle keeps the first from being lost without being destroyed. Refusing
    // null also lets Create pass a failed result straight in and return FALSE.
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    Owners()[hImageList] = this;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // Erasing first keeps FromHandle from finding an object that no longer holds the handle. On an
    // empty object this removes nothing and null is returned.
    Owners().erase(m_hImageList);
    return std::exchange(m_hImageList, nullptr);
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach takes the handle out of the table before it is destroyed, so a later image list that
    // gets the same handle value is not mistaken for this one.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // The number of images follows from the bitmap's width: 64 pixels with cx 16 gives four.
    // Pixels of crMask become transparent.
    return Attach(
        ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr,
        pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr, crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr,
        pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    const auto old
        = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
            reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    // The result is the list that was set before, so the caller can put it back. A null pImageList
    // takes the control's list away.
    return CImageList::FromHandle(old);
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

int CListCtrl::InsertItem(
    UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam)
{
    LVITEMA item {};
    // The control reads just the fields that nMask names, so an argument whose bit is missing has
    // no effect.
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    CString text;
    LVITEMA item {};
    item.iSubItem = nSubItem;
    // The control writes straight into the string's buffer, and ReleaseBuffer then sets the length
    // from the terminator. The string must not be used in between.
    item.pszText = text.GetBuffer(kTextLength);
    item.cchTextMax = kTextLength;
    SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    text.ReleaseBuffer();
    return text;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMA item {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed call also gives 0, which can't be told apart from a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMA item {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item {};
    item.state = nState;
    // Only the bits in nMask change: nState 0 with nMask LVIS_SELECTED deselects the item and
    // leaves its focus alone. An nItem of -1 applies the change to every item.
    item.stateMask = nMask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // A negative width or subitem means not given. Its mask bit stays off, so the control uses its
    // own default instead of the negative number.
    if (nWidth >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return Int(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info {};
    info.pt = pt;
    const int item = Int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    // The flags are filled in on a miss as well, when the item is -1, and tell where the point
    // lay.
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // The message reads which part of the item is wanted from the left field, then overwrites the
    // whole rectangle with the answer. The caller's earlier contents are lost.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return classlib::EditFromHandle(
        reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELA, static_cast<WPARAM>(nItem))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    const auto old
        = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
            reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    // As with the list view, this is the earlier list, or nullptr if no CImageList holds it.
    return CImageList::FromHandle(old);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // Only the text is marked as given; the overload below also marks both image numbers.
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(
    LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // The image numbers count only because their bits are set here; the selected image is the one
    // shown while the item is selected.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString text;
    TVITEMA item {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text.GetBuffer(kTextLength);
    item.cchTextMax = kTextLength;
    // The record goes to the control between GetBuffer and ReleaseBuffer, because the text is
    // written into the borrowed buffer.
    GetItem(&item);
    text.ReleaseBuffer();
    return text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    TVITEMA item {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    // 0 stands for a failed call as well as for a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMA item {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMA item {};
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.stateMask = nStateMask;
    // Masked again so that no bit outside the request gets through: state 0x22 with mask 0x20
    // gives 0x20. A failed call looks like no bits set.
    return GetItem(&item) ? item.state & nStateMask : 0;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item {};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    return GetItem(&item) && item.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info {};
    info.pt = pt;
    const auto item
        = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    if (!lpRect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem; // the item's handle travels in the rectangle
    // The control reads the handle from the start of the rectangle and then writes the item's
    // bounds over it. It returns FALSE for an item that isn't visible, such as one under a
    // collapsed parent.
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return classlib::EditFromHandle(
        reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem))));
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    const auto handle
        = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(hItem)));
    if (!handle)
        return nullptr;
    // The caller owns the new object and must delete it, which also destroys the drag image.
    // Nothing is allocated when the control makes no image.
    auto* list = new CImageList;
    list->Attach(handle);
    return list;
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
    SYSTEMTIME st {};
    const DWORD result = GetTime(&st);
    // With any other result, such as an unticked check box, timeDest keeps its old value, so
    // callers must look at the result before using it.
    if (result == GDT_VALID)
        timeDest = CTime(st);
    return result;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    // A null time clears the control's date. The cast picks the SYSTEMTIME overload; passing
    // pTimeNew on would call this function again.
    if (!pTimeNew)
        return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
    SYSTEMTIME st {};
    // If the time can't be converted, the control is left unchanged and FALSE is returned.
    return pTimeNew->GetAsSystemTime(st) && SetTime(&st);
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange)
{
    SYSTEMTIME range[2] {};
    // The flags tell the control which entries of range hold a limit; slot 0 is the minimum and
    // slot 1 the maximum. Both are converted before anything is sent, so a failure leaves the old
    // range in force.
    DWORD flags = 0;
    if (pMinRange) {
        if (!pMinRange->GetAsSystemTime(range[0]))
            return FALSE;
        flags |= GDTR_MIN;
    }
    if (pMaxRange) {
        if (!pMaxRange->GetAsSystemTime(range[1]))
            return FALSE;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const
{
    SYSTEMTIME range[2] {};
    const auto flags = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
    // A limit the control doesn't have leaves the caller's time untouched, and the returned flags
    // show which ones were written.
    if (pMinRange && (flags & GDTR_MIN))
        *pMinRange = CTime(range[0]);
    if (pMaxRange && (flags & GDTR_MAX))
        *pMaxRange = CTime(range[1]);
    return flags;
}
