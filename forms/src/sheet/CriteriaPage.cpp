// The Criteria page of the query sheet and its two small dialogs: the logic choice and the
// WHERE text.
#include "CriteriaPage.h"

#include "AddConditionDialog.h"
#include "LibraryModule.h"
#include "QuerySheet.h"
#include "QuerySheetIds.h"

#include <jvcgi32/DR_FrmFldPrp.h>

#include <classlib/DataExchange.h>
#include <classlib/Dc.h>
#include <classlib/Menu.h>
#include <classlib/WinApp.h>
#include <jv32/Settings.h>
#include <win32/Input.h>
#include <win32/Menus.h>
#include <win32/Resources.h>

namespace {

// Shared by OnInitDialog and OnDestroy of the logic dialog; the position is found again only under
// the same key.
constexpr const char* kLogicPositionKey = "DBCON\\DLogicDlg";
// The buttons OnSetActive turns off while the query has no tables. Show SQL is left out because it
// changes nothing.
constexpr int kEditingButtons[] = { IDC_CRITERIA_ADD_CONDITION, IDC_CRITERIA_ADD_LOGIC, IDC_CRITERIA_DELETE,
    IDC_CRITERIA_EDIT, IDC_CRITERIA_INSERT_LOGIC };

// The callers hand the new element straight to the tree and raise m_nConditionCount themselves.
DQueryCondition* NewLogic(int logic)
{
    auto* element = new DQueryCondition;
    element->m_nItemKind = DQ_ITEM_LOGIC;
    element->m_nLogic = logic;
    return element;
}

} // namespace

BEGIN_MESSAGE_MAP(DLogicDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DLogicDlg::DLogicDlg(CWnd* pParent)
    : CDialog(IDD_QUERY_LOGIC, pParent)
{
}

INT_PTR DLogicDlg::DoModal()
{
    // Must outlive the DoModal call below, which looks up the dialog template.
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

BOOL DLogicDlg::OnInitDialog()
{
    // The sorted list stores positions: "AND" is 0, "OR" 1.
    for (const char* logic : { "AND", "OR" })
        SendDlgItemMessage(IDC_LOGIC_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(logic));
    // Comes after the strings are added: the base class runs DDX_CBIndex, which could not select
    // m_nLogic in an empty list.
    CDialog::OnInitDialog();
    RestoreDialogPosition(kLogicPositionKey, m_hWnd);
    return TRUE;
}

void DLogicDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The list position serves as the DQ_LOGIC_ value. With nothing selected it comes back as -1,
    // which AskLogic treats like Cancel.
    DDX_CBIndex(pDX, IDC_LOGIC_TYPE, m_nLogic);
}

void DLogicDlg::OnDestroy()
{
    SaveDialogPosition(kLogicPositionKey, m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DWhereTextDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

DWhereTextDlg::DWhereTextDlg(CWnd* pParent)
    : CDialog(IDD_QUERY_WHERETEXT, pParent)
{
}

INT_PTR DWhereTextDlg::DoModal()
{
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

BOOL DWhereTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_WHERE_TEXT, m_strText);
    return TRUE;
}

HBRUSH DWhereTextDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Tested by control ID rather than by nCtlColor, because a read-only edit box asks for its
    // colours as a static control does.
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_WHERE_TEXT) {
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        // The brush matches the text background set above, so the letters do not stand on patches
        // of another colour. It is a stock object and must not be deleted.
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The buttons and the context menu's commands lead to the same handlers. A menu command can arrive
// while its button is disabled, so handlers that need tables test m_bNoTables themselves.
BEGIN_MESSAGE_MAP(DQueryPropertyPage3, CPropertyPage)
    ON_BN_CLICKED(IDC_CRITERIA_ADD_LOGIC, OnAddLogic)
    ON_BN_CLICKED(IDC_CRITERIA_INSERT_LOGIC, OnInsertLogic)
    ON_BN_CLICKED(IDC_CRITERIA_ADD_CONDITION, OnAddCondition)
    ON_BN_CLICKED(IDC_CRITERIA_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CRITERIA_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_CRITERIA_SHOW_SQL, OnShowSQL)
    ON_COMMAND(ID_CRITERIA_ADD_LOGIC, OnAddLogic)
    ON_COMMAND(ID_CRITERIA_INSERT_LOGIC, OnInsertLogic)
    ON_COMMAND(ID_CRITERIA_ADD_CONDITION, OnAddCondition)
    ON_COMMAND(ID_CRITERIA_DELETE, OnDelete)
    ON_COMMAND(ID_CRITERIA_EDIT, OnEdit)
    ON_NOTIFY(TVN_SELCHANGED, IDC_CRITERIA_TREE, OnSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_CRITERIA_TREE, OnDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_CRITERIA_TREE, OnRightClick)
    ON_NOTIFY(TVN_KEYDOWN, IDC_CRITERIA_TREE, OnTreeKeyDown)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

DQueryPropertyPage3::DQueryPropertyPage3()
    : CPropertyPage(IDD_QUERY_CRITERIA)
{
}

void DQueryPropertyPage3::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CRITERIA_TREE, m_tree);
}

// The tree is rebuilt from the working set each time the page is shown, since tables and form
// field names may have changed meanwhile. Edits then live in the tree until OnKillActive or
// OnReset writes them back.
BOOL DQueryPropertyPage3::OnSetActive()
{
    const BOOL result = CPropertyPage::OnSetActive();
    DQueryWorkSet& work = m_pSheet->m_WorkSet;
    m_tree.BuildFrom(work.m_Conditions);
    // Set before Refresh: the selection changes made there reach OnSelChanged, which reads this
    // flag.
    m_bNoTables = work.m_Tables.IsEmpty() != FALSE;
    for (int id : kEditingButtons)
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(!m_bNoTables);
    Refresh(m_tree.GetRootItem());
    return result;
}

BOOL DQueryPropertyPage3::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // Written only once the base class agrees to leave the page; if it refuses, the tree goes on
    // holding the edits.
    m_tree.WriteBack(m_pSheet->m_WorkSet.m_Conditions);
    return TRUE;
}

void DQueryPropertyPage3::OnReset()
{
    // The elements go back to the working list, which frees them with the sheet.
    if (m_tree.m_hWnd && m_tree.GetCount() > 0)
        m_tree.WriteBack(m_pSheet->m_WorkSet.m_Conditions);
    CPropertyPage::OnReset();
}

// Walks one level of siblings and calls itself for the children; a leaf passes null and the loop
// ends at once.
void DQueryPropertyPage3::Refresh(HTREEITEM first)
{
    for (HTREEITEM item = first; item;) {
        // Fetched before the item is handled, because OnDelete may remove it and its handle would
        // no longer lead on.
        HTREEITEM next = m_tree.GetNextSiblingItem(item);
        DQueryCondition* element = m_tree.ElementOf(item);
        if (element && element->IsCondition() && !m_pSheet->m_WorkSet.HasTable(element->m_pTable)) {
            // A condition on a table the query gave up goes as Delete takes it.
            m_tree.SelectItem(item);
            // Works on the selection, hence the SelectItem before it, and also lowers the
            // condition count.
            OnDelete();
        } else {
            if (element && element->IsCondition()) {
                // The names must be current before the item's text is made from them.
                TakeControlNames(*element);
                m_tree.SetItemText(item, GetConditionText(element));
            }
            Refresh(m_tree.GetChildItem(item));
        }
        item = next;
    }
}

void DQueryPropertyPage3::TakeControlNames(DQueryCondition& element) const
{
    // A form field shows under the name it has now, which a rename may have changed.
    if (element.m_nOperandKind != DQ_OPERAND_CONTROL)
        return;
    // When the form field is not found, the stored name stays as it is.
    if (DR_FrmFldPrp* first = m_pSheet->FindFormControl(element.m_nControlID1))
        element.m_strOperand1 = first->GetName();
    if (element.IsBetween())
        if (DR_FrmFldPrp* second = m_pSheet->FindFormControl(element.m_nControlID2))
            element.m_strOperand2 = second->GetName();
}

// Returns -1 for Cancel and for no choice alike, so callers need only test for a negative value.
int DQueryPropertyPage3::AskLogic(int preset)
{
    DLogicDlg dialog(this);
    dialog.m_nLogic = preset;
    if (dialog.DoModal() != IDOK || dialog.m_nLogic < 0)
        return -1;
    return dialog.m_nLogic;
}

// The new node becomes a sibling of the selected one: with A selected under an AND root, a new OR
// stands beside A under that AND. Without a selection it goes in at the root.
void DQueryPropertyPage3::OnAddLogic()
{
    const int logic = AskLogic(DQ_LOGIC_AND);
    if (logic < 0)
        return;
    HTREEITEM selected = m_tree.GetSelectedItem();
    HTREEITEM parent = selected ? m_tree.GetParentItem(selected) : nullptr;
    HTREEITEM item = m_tree.InsertNode(NewLogic(logic), CString(), parent);
    // The count is kept by hand, so each insertion or deletion of a node has to be matched here.
    ++m_pSheet->m_WorkSet.m_nConditionCount;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

// Puts the new node between the selected one and its parent. With A and B under AND and A
// selected, inserting OR gives AND holding B and OR, with A under OR.
void DQueryPropertyPage3::OnInsertLogic()
{
    const int logic = AskLogic(DQ_LOGIC_AND);
    if (logic < 0)
        return;
    HTREEITEM selected = m_tree.GetSelectedItem();
    HTREEITEM parent = selected ? m_tree.GetParentItem(selected) : nullptr;
    HTREEITEM item = m_tree.InsertNode(NewLogic(logic), CString(), parent);
    ++m_pSheet->m_WorkSet.m_nConditionCount;
    // A selected root moves below the new node too, so the tree still has a single root. In an
    // empty tree there is nothing to move.
    if (selected)
        m_tree.MoveNode(selected, item);
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

// Null asks for a new condition; otherwise the given one is edited in place. Nothing is allocated
// or written until OK, so Cancel leaves an edited element untouched and returns null.
DQueryCondition* DQueryPropertyPage3::RunConditionDialog(DQueryCondition* element)
{
    DAddFilt dialog(this);
    dialog.m_pSheet = m_pSheet;
    if (element)
        dialog.PresetFrom(*element);
    if (dialog.DoModal() != IDOK || !dialog.m_pField)
        return nullptr;
    DQueryCondition* written = element ? element : new DQueryCondition;
    dialog.WriteInto(*written, m_pSheet->m_WorkSet);
    return written;
}

void DQueryPropertyPage3::OnAddCondition()
{
    if (m_bNoTables)
        return;
    DQueryCondition* element = RunConditionDialog(nullptr);
    if (!element)
        return;
    DQueryWorkSet& work = m_pSheet->m_WorkSet;
    // The first condition gets an AND root to stand under.
    if (m_tree.GetCount() == 0) {
        // Selected at once, so the lookup below finds this root as the parent. The first condition
        // thus raises the count by two, one for the root and one for itself.
        m_tree.SelectItem(m_tree.InsertNode(NewLogic(DQ_LOGIC_AND), CString(), nullptr));
        ++work.m_nConditionCount;
    }
    HTREEITEM selected = m_tree.GetSelectedItem();
    HTREEITEM parent = selected;
    // A logic node takes the new condition as its child, while a condition passes it to its own
    // parent: with B selected under OR, the new one also goes under OR.
    if (selected && m_tree.ElementOf(selected)->IsCondition() && m_tree.GetParentItem(selected))
        parent = m_tree.GetParentItem(selected);
    HTREEITEM item = m_tree.InsertNode(element, GetConditionText(element), parent);
    ++work.m_nConditionCount;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

void DQueryPropertyPage3::OnEdit()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    DQueryCondition* element = m_tree.ElementOf(selected);
    if (!element)
        return;
    if (element->IsCondition()) {
        if (!m_bNoTables && RunConditionDialog(element))
            m_tree.SetItemText(selected, GetConditionText(element));
        return;
    }
    // The node is changed in place, so its children and the condition count stay as they are.
    const int logic = AskLogic(element->m_nLogic);
    if (logic < 0)
        return;
    element->m_nItemKind = DQ_ITEM_LOGIC;
    element->m_nLogic = logic;
    m_tree.ShowLogic(selected);
}

void DQueryPropertyPage3::OnDelete()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    HTREEITEM parent = m_tree.GetParentItem(selected);
    // Deleting such a root would leave its children as several roots. A root can go only when
    // nothing stands under it.
    if (!parent && m_tree.ItemHasChildren(selected)) {
        AfxMessageBox(jvcgi32::g_module.String(IDS_CRITERIA_ROOT_DELETE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The children move up a level before their parent goes.
    while (HTREEITEM child = m_tree.GetChildItem(selected))
        m_tree.MoveNode(child, parent ? parent : TVI_ROOT);
    // The node has no children left by now, so exactly one element goes. Deleting an OR that holds
    // A and B under AND leaves both under the AND, and the count drops by one.
    m_tree.DeleteNode(selected);
    --m_pSheet->m_WorkSet.m_nConditionCount;
}

void DQueryPropertyPage3::OnShowSQL()
{
    DWhereTextDlg dialog(this);
    // Taken from the tree, since the working list does not have this page's edits until the page
    // is left.
    dialog.m_strText = m_tree.GetWhereText();
    dialog.DoModal();
}

void DQueryPropertyPage3::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // A logic node beside a root would make a second root, which the WHERE text joins by AND
    // whatever the user meant: Add Logic wants a node with a parent.
    if (CWnd* addLogic = GetDlgItem(IDC_CRITERIA_ADD_LOGIC))
        addLogic->EnableWindow(
            !m_bNoTables && info->itemNew.hItem && m_tree.GetParentItem(info->itemNew.hItem));
    *pResult = 0;
}

void DQueryPropertyPage3::OnDblClk(NMHDR*, LRESULT* pResult)
{
    OnEdit();
    *pResult = 0;
}

// The result 1 keeps the tree from its default handling of the click, so the menu does not open a
// second time through WM_CONTEXTMENU.
void DQueryPropertyPage3::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    CPoint point;
    // The notification carries no position, so the cursor's is used: in screen coordinates for the
    // menu, in client coordinates for the hit test.
    GetCursorPos(&point);
    CPoint client = point;
    m_tree.ScreenToClient(&client);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(client, &flags);
    // HitTest can also return an item for a click on the indent or to the right of the text; those
    // open no menu.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        return;
    // The menu's commands act on the selection, which a right click alone does not move.
    m_tree.SelectItem(item);
    ShowContextMenu(point);
}

void DQueryPropertyPage3::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Shift+F10 as a plain key; as a system key, and the menu key, it comes as WM_CONTEXTMENU.
    const auto* key = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR);
    // GetKeyState returns a negative value while the key is down.
    if (key->wVKey == VK_F10 && GetKeyState(VK_SHIFT) < 0)
        ShowContextMenuAtSelection();
}

// The keyboard's request is recognised by the point (-1, -1).
void DQueryPropertyPage3::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // Right clicks open the menu through NM_RCLICK; only the keyboard's request is left here.
    if (pWnd && pWnd->m_hWnd == m_tree.m_hWnd && point.x == -1 && point.y == -1)
        ShowContextMenuAtSelection();
}

void DQueryPropertyPage3::ShowContextMenuAtSelection()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected)
        return;
    // An item inside a collapsed branch has no rectangle, so it is brought into view before
    // GetItemRect.
    m_tree.EnsureVisible(selected);
    RECT rc {};
    if (!m_tree.GetItemRect(selected, &rc, TRUE))
        return;
    CPoint at(rc.left, rc.bottom);
    m_tree.ClientToScreen(&at);
    ShowContextMenu(at);
}

void DQueryPropertyPage3::ShowContextMenu(CPoint point)
{
    const auto resources = jvcgi32::g_module.UseResources();
    CMenu menu;
    const LPCSTR name = MAKEINTRESOURCEA(IDR_CRITERIA_MENU);
    // A failed load gives a null handle, which Attach refuses.
    if (!menu.Attach(LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name)))
        return;
    // The resource is a menu bar, which cannot pop up itself; its first submenu can.
    CMenu* popup = menu.GetSubMenu(0);
    const CWnd* addLogic = GetDlgItem(IDC_CRITERIA_ADD_LOGIC);
    // Copies the state OnSelChanged gave the button, so the rule for Add Logic is kept in one
    // place.
    if (addLogic && !addLogic->IsWindowEnabled())
        popup->EnableMenuItem(ID_CRITERIA_ADD_LOGIC, MF_BYCOMMAND | MF_GRAYED);
    // The sheet owns the menu; its commands come back to this page through it.
    const auto command = popup->TrackPopupMenu(
        TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, GetParent());
    // With TPM_RETURNCMD the choice is returned instead of sent as a message, and 0 means the menu
    // was dismissed. Sending it here brings it to this page's ON_COMMAND entries.
    if (command)
        SendMessage(WM_COMMAND, command);
}
