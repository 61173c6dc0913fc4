// The Select and Order pages of the query sheet, and the Order page's check list whose checks
// are the sort directions.
#include "QuerySheet.h"

#include "QuerySheetIds.h"

#include <classlib/DataExchange.h>
#include <classlib/WinApp.h>
#include <pravane/gdi/Rects.h>
#include <win32/GdiDC.h>
#include <win32/Resources.h>

#include <vector>

namespace {

// Lets the user build the column list and the sort order of a SELECT by picking fields from an
// available list into a chosen one. The sheet's working set is the real state and the chosen lists
// mirror it, being refilled whenever their page becomes active. Table combos and available lists
// carry DBObject pointers as item data, the chosen lists carry DQueryColumn or DQueryOrder
// pointers. Adding and removing must therefore change the set and the list box together. On the
// Order page the check mark is the sort direction, copied into the element by TakeDirection.
constexpr int kArrowSize = 13;

// Items pointed at by the entries of a list box: the selected ones, or all.
enum class Entries { Selected, All };

// Returns a snapshot in ascending order, so callers can change the list box while they walk the
// result. GetSel gives a negative value on error, hence the test for more than 0.
std::vector<int> EntryIndexes(const CListBox& list, Entries which)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.GetCount(); ++i)
        if (which == Entries::All || list.GetSel(i) > 0)
            indexes.push_back(i);
    return indexes;
}

// Nothing checks the type: T must be the type whose pointer was stored in this list.
template <class T>
T* EntryData(const CListBox& list, int index)
{
    return reinterpret_cast<T*>(list.GetItemData(index));
}

// An empty combo or one without a selection reports a negative index and yields null, which
// FillFields accepts as nothing to list.
DBObject* ChosenTable(const CComboBox& combo)
{
    const int index = combo.GetCurSel();
    return index < 0 ? nullptr : reinterpret_cast<DBObject*>(combo.GetItemData(index));
}

} // namespace

void DOrderCheckList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // One pixel more than the arrow needs. The base measurement is not called, so the row height
    // does not follow the font.
    lpMeasureItemStruct->itemHeight = 14;
}

void DOrderCheckList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The base draws first; in the other order its check box would cover the arrow.
    CCheckListBox::DrawItem(lpDrawItemStruct);
    const DRAWITEMSTRUCT& d = *lpDrawItemStruct;
    // Windows sends item -1 to draw the focus of an empty list, and there is no entry to look up
    // then.
    if (d.itemID == static_cast<UINT>(-1) || GetCount() == 0)
        return;
    const int index = static_cast<int>(d.itemID);
    const UINT arrowId = GetCheck(index) == BST_CHECKED ? IDB_ORDER_UP : IDB_ORDER_DOWN;
    // If the bitmap cannot be loaded, the ordinary check box stays visible and the direction is
    // still taken below.
    if (HBITMAP arrow = LoadBitmapA(
            AfxFindResourceHandle(MAKEINTRESOURCEA(arrowId), RT_BITMAP), MAKEINTRESOURCEA(arrowId))) {
        // The arrow covers the check box, where the check list drew it.
        HDC memory = CreateCompatibleDC(d.hDC);
        HGDIOBJ old = SelectObject(memory, arrow);
        // Centres the arrow in the row: a height of 20 gives (20 - 13) / 2 = 3 pixels above it, a
        // height of 14 gives 0.
        const int top = d.rcItem.top + (gdi::Height(d.rcItem) - kArrowSize) / 2;
        BitBlt(d.hDC, d.rcItem.left + 1, top, kArrowSize, kArrowSize, memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory DC before DeleteObject, which fails on a bitmap that
        // is still selected.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(arrow);
    }
    TakeDirection(index);
}

// The senses are opposite: a checked entry stores 0 in m_bDescending, an unchecked one stores 1.
// An entry without item data is passed over.
void DOrderCheckList::TakeDirection(int index)
{
    if (auto* order = reinterpret_cast<DQueryOrder*>(GetItemData(index)))
        order->m_bDescending = GetCheck(index) == BST_CHECKED ? 0 : 1;
}

BEGIN_MESSAGE_MAP(DQueryPropertyPage1, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_QUERY_SELECT_TABLES, OnTableChosen)
    ON_BN_CLICKED(IDC_QUERY_ADD, OnAdd)
    ON_LBN_DBLCLK(IDC_QUERY_SELECT_AVAILABLE, OnAdd)
    ON_BN_CLICKED(IDC_QUERY_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_QUERY_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_QUERY_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

DQueryPropertyPage1::DQueryPropertyPage1()
    : CPropertyPage(IDD_QUERY_SELECT, IDS_QUERY_PAGE_SELECT)
{
}

void DQueryPropertyPage1::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUERY_SELECTED, m_lstSelected);
    DDX_Control(pDX, IDC_QUERY_SELECT_TABLES, m_cmbTables);
    DDX_Control(pDX, IDC_QUERY_SELECT_AVAILABLE, m_lstAvailable);
}

BOOL DQueryPropertyPage1::OnSetActive()
{
    m_cmbTables.ResetContent();
    m_pSheet->FillTables(&m_cmbTables, m_pSheet->m_pDatabase);
    // Selecting from code sends no CBN_SELCHANGE, so OnTableChosen does not run and the fields are
    // filled explicitly below.
    m_cmbTables.SetCurSel(0);
    // Without tables the available fields stay as they were.
    if (m_cmbTables.GetCount() > 0) {
        m_lstAvailable.ResetContent();
        m_pSheet->FillFields(&m_lstAvailable, ChosenTable(m_cmbTables));
    }
    m_lstSelected.ResetContent();
    DQueryElementList<DQueryColumn>& columns = m_pSheet->m_WorkSet.m_Columns;
    for (POSITION pos = columns.GetHeadPosition(); pos;) {
        DQueryColumn* column = columns.GetNext(pos);
        const int index = m_lstSelected.AddString(TableFieldName(column->m_pField));
        m_lstSelected.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
    }
    return CPropertyPage::OnSetActive();
}

// The Order page needs no such override, because this one commit takes the whole working set,
// orders included. The Select page is the first page of a SELECT sheet, so it has been created by
// the time OK is pressed.
BOOL DQueryPropertyPage1::OnApply()
{
    m_pSheet->Commit();
    return CPropertyPage::OnApply();
}

void DQueryPropertyPage1::OnTableChosen()
{
    m_lstAvailable.ResetContent();
    m_pSheet->FillFields(&m_lstAvailable, ChosenTable(m_cmbTables));
}

// The working set decides first, and only a column it really added gets an entry. The table is not
// checked here, whereas the Order page accepts only tables already in the set.
void DQueryPropertyPage1::AddField(DBObject* field)
{
    // A field that has its column already is skipped without a word.
    if (DQueryColumn* column = m_pSheet->m_WorkSet.AddColumn(TableFieldName(field), field)) {
        const int index = m_lstSelected.AddString(TableFieldName(field));
        m_lstSelected.SetItemData(index, reinterpret_cast<DWORD_PTR>(column));
    }
}

// Also handles a double-click, which has selected the entry by then.
void DQueryPropertyPage1::OnAdd()
{
    for (int index : EntryIndexes(m_lstAvailable, Entries::Selected))
        AddField(EntryData<DBObject>(m_lstAvailable, index));
}

void DQueryPropertyPage1::OnAddAll()
{
    for (int index : EntryIndexes(m_lstAvailable, Entries::All))
        AddField(EntryData<DBObject>(m_lstAvailable, index));
}

void DQueryPropertyPage1::OnRemove()
{
    const std::vector<int> selected = EntryIndexes(m_lstSelected, Entries::Selected);
    // Going backwards keeps the remaining indexes right. With entries 1 and 3 selected, 3 goes
    // first and 1 stays put; going forwards, deleting 1 would move the other one to index 2.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The pointer is read from the entry, so the element has to be removed before DeleteString
        // drops the entry.
        m_pSheet->m_WorkSet.RemoveColumn(EntryData<DQueryColumn>(m_lstSelected, *it));
        m_lstSelected.DeleteString(static_cast<UINT>(*it));
    }
}

void DQueryPropertyPage1::OnRemoveAll()
{
    m_pSheet->m_WorkSet.RemoveAllColumns();
    m_lstSelected.ResetContent();
}

BEGIN_MESSAGE_MAP(DQueryPropertyPage2, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_QUERY_ORDER_TABLES, OnTableChosen)
    ON_BN_CLICKED(IDC_QUERY_ADD, OnAdd)
    ON_LBN_DBLCLK(IDC_QUERY_ORDER_AVAILABLE, OnAdd)
    ON_BN_CLICKED(IDC_QUERY_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_QUERY_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_QUERY_REMOVE_ALL, OnRemoveAll)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_QUERY_ORDER_BY, OnCheckChange)
END_MESSAGE_MAP()

DQueryPropertyPage2::DQueryPropertyPage2()
    : CPropertyPage(IDD_QUERY_ORDER)
{
}

void DQueryPropertyPage2::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUERY_ORDER_BY, m_lstOrder);
    DDX_Control(pDX, IDC_QUERY_ORDER_TABLES, m_cmbTables);
    DDX_Control(pDX, IDC_QUERY_ORDER_AVAILABLE, m_lstAvailable);
}

// The tables come from the working set, not from the whole database, so sorting is offered only on
// tables the query uses. Without any, the available list is emptied, unlike on the Select page.
BOOL DQueryPropertyPage2::OnSetActive()
{
    m_cmbTables.ResetContent();
    m_pSheet->FillQueryTables(&m_cmbTables);
    m_cmbTables.SetCurSel(0);
    m_lstAvailable.ResetContent();
    if (m_cmbTables.GetCount() > 0)
        m_pSheet->FillFields(&m_lstAvailable, ChosenTable(m_cmbTables));
    m_lstOrder.ResetContent();
    DQueryElementList<DQueryOrder>& orders = m_pSheet->m_WorkSet.m_Orders;
    for (POSITION pos = orders.GetHeadPosition(); pos;) {
        DQueryOrder* order = orders.GetNext(pos);
        const int index = m_lstOrder.AddString(TableFieldName(order->m_pField));
        m_lstOrder.SetItemData(index, reinterpret_cast<DWORD_PTR>(order));
        // The check shows ascending, so it is the inverse of the stored flag, matching
        // TakeDirection.
        m_lstOrder.SetCheck(index, order->m_bDescending ? BST_UNCHECKED : BST_CHECKED);
    }
    if (m_lstOrder.GetCount() > 0)
        m_lstOrder.SetCurSel(0);
    return CPropertyPage::OnSetActive();
}

void DQueryPropertyPage2::OnTableChosen()
{
    if (m_cmbTables.GetCurSel() < 0)
        return;
    m_lstAvailable.ResetContent();
    m_pSheet->FillFields(&m_lstAvailable, ChosenTable(m_cmbTables));
}

void DQueryPropertyPage2::AddField(DBObject* field)
{
    DQueryWorkSet& work = m_pSheet->m_WorkSet;
    // A SELECT can sort only by columns of the tables it reads, so a field of any other table is
    // refused, as is a null one.
    if (!field || !work.HasTable(field->m_pParent))
        return;
    if (DQueryOrder* order = work.AddOrder(TableFieldName(field), field)) {
        // New entries start ascending. Flag and check are set together, because drawing the entry
        // copies the check back into the flag.
        order->m_bDescending = 0;
        const int index = m_lstOrder.AddString(TableFieldName(field));
        m_lstOrder.SetItemData(index, reinterpret_cast<DWORD_PTR>(order));
        m_lstOrder.SetCheck(index, BST_CHECKED);
    }
    UpdateData(TRUE);
}

void DQueryPropertyPage2::OnAdd()
{
    for (int index : EntryIndexes(m_lstAvailable, Entries::Selected))
        AddField(EntryData<DBObject>(m_lstAvailable, index));
}

void DQueryPropertyPage2::OnAddAll()
{
    for (int index : EntryIndexes(m_lstAvailable, Entries::All))
        AddField(EntryData<DBObject>(m_lstAvailable, index));
}

void DQueryPropertyPage2::OnRemove()
{
    const std::vector<int> selected = EntryIndexes(m_lstOrder, Entries::Selected);
    // Backwards for the same reason as on the Select page: each deletion shifts the entries after
    // it.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        m_pSheet->m_WorkSet.RemoveOrder(EntryData<DQueryOrder>(m_lstOrder, *it));
        m_lstOrder.DeleteString(static_cast<UINT>(*it));
    }
}

void DQueryPropertyPage2::OnRemoveAll()
{
    // The entries point at the removed elements until the reset, and drawing one writes through
    // its pointer, so nothing may repaint the list between these two calls.
    m_pSheet->m_WorkSet.RemoveAllOrders();
    m_lstOrder.ResetContent();
}

// The notification does not say which entry changed, so all are copied; for the unchanged ones
// this writes the value they already have.
void DQueryPropertyPage2::OnCheckChange()
{
    // The direction follows the check at once, not only when the entry is drawn next.
    for (int i = 0; i < m_lstOrder.GetCount(); ++i)
        m_lstOrder.TakeDirection(i);
}
