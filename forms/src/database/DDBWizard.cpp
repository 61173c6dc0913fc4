// The Database Wizard: one tree item per node of the working list, the commands that add,
// insert, rename, delete and edit nodes, label editing with its name rules, and the databases
// brought in from the library.
#include <jvcgi32/DatabaseWizard.h>

#include <jvcgi32/DatabaseDialogs.h>

#include "DBDialogIds.h"
#include "LibraryModule.h"

#include <classlib/DataExchange.h>
#include <classlib/Menu.h>
#include <jv32/Settings.h>
#include <win32/Input.h>
#include <win32/MessageBox.h>
#include <win32/Resources.h>

#include <memory>
#include <unordered_map>

namespace {

constexpr char kWizardPositionKey[] = "DBCON\\DBWDialog";
// Counted in characters; OnEndLabelEdit cuts a typed name to this length.
constexpr int kNameLimit = 50;
// The record's mask: text, image, selected image and parameter.
constexpr uint32_t kRecordMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
// Posted to restart the label edit of a just-added item once its refused edit has ended.
constexpr UINT WM_DBW_RESTART_EDIT = WM_APP + 0x140;

uint32_t HandleWord(HTREEITEM hItem)
{
    // On a 64-bit build only the low half survives: 0x1234567890 becomes 0x34567890. The word
    // describes the item and cannot be turned back into a handle.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hItem));
}

const char* DefaultWord(int level)
{
    // Any level other than database and table is named as a field.
    switch (level) {
    case DB_LEVEL_DATABASE:
        return "DBase";
    case DB_LEVEL_TABLE:
        return "Table";
    default:
        return "Field";
    }
}

// Used while no link is installed, so Current has an object to return in either case.
DDBLibraryLink g_defaultLibraryLink;
DDBLibraryLink* g_installedLibraryLink = nullptr;

} // namespace

// The library link's defaults: nothing is chosen and nothing read.

bool DDBLibraryLink::ChooseDescriptors(CWnd*, DDBList&, std::vector<CString>&)
{
    return false;
}

bool DDBLibraryLink::ReadDescriptor(const CString&, DDBList&)
{
    return false;
}

DDBLibraryLink& DDBLibraryLink::Current()
{
    return g_installedLibraryLink ? *g_installedLibraryLink : g_defaultLibraryLink;
}

DDBLibraryLink* DDBLibraryLink::Install(DDBLibraryLink* link)
{
    // Returns the earlier link so that a caller can put it back later. Null brings the defaults
    // back. Only the pointer is kept and nothing is deleted here, so an installed link must
    // outlive its use.
    DDBLibraryLink* previous = g_installedLibraryLink;
    g_installedLibraryLink = link;
    return previous;
}

// The buttons and the context menu commands lead to the same handlers, so both act on the tree's
// current selection.
BEGIN_MESSAGE_MAP(DDBWizard, DDBModuleDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DBW_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DBW_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_DBW_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_DBW_RENAME, OnRename)
    ON_BN_CLICKED(IDC_DBW_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_DBW_LIBRARY, OnOpenLibrary)
    ON_COMMAND(ID_DBW_ADD, OnAdd)
    ON_COMMAND(ID_DBW_INSERT, OnInsert)
    ON_COMMAND(ID_DBW_DELETE, OnDelete)
    ON_COMMAND(ID_DBW_RENAME, OnRename)
    ON_COMMAND(ID_DBW_PROPERTIES, OnProperties)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_DBW_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDITA, IDC_DBW_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDITA, IDC_DBW_TREE, OnEndLabelEdit)
    ON_NOTIFY(TVN_KEYDOWN, IDC_DBW_TREE, OnTreeKeyDown)
    ON_NOTIFY(NM_RCLICK, IDC_DBW_TREE, OnTreeRightClick)
    ON_MESSAGE(WM_DBW_RESTART_EDIT, OnRestartEdit)
END_MESSAGE_MAP()

DDBWizard::DDBWizard(CWnd* pParent)
    : DDBModuleDialog(IDD_DB_WIZARD, pParent)
    , m_btnHelp("DatabaseWizard")
{
}

DDBWizard::~DDBWizard()
{
    // Whatever the caller left in the working list goes with the dialog.
    DDB::ClearList(&m_DBList);
}

void DDBWizard::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_HELP, m_btnHelp);
    DDX_Control(pDX, IDC_DBW_TREE, m_Tree);
}

BOOL DDBWizard::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_Tree to its window. The image list and
    // the items can be set only after that.
    CDialog::OnInitDialog();
    RestoreDialogPosition(kWizardPositionKey, m_hWnd);
    m_Images.Create(IDB_DB_TREE, 16, 2, RGB(255, 255, 255));
    m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
    FillTree();
    return TRUE;
}

void DDBWizard::FillTree()
{
    // Maps each node already shown to its item, so a child finds its parent in one pass over the
    // list. This works only if parents stand before their children: for database, table, field
    // each lookup succeeds, while a field listed ahead of its table is left out of the tree.
    std::unordered_map<const DBObject*, HTREEITEM> items;
    std::vector<std::pair<DBObject*, HTREEITEM>> expanded;
    for (POSITION pos = m_DBList.GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(m_DBList.GetNext(pos));
        if (!node)
            continue;
        HTREEITEM hParent = TVI_ROOT;
        if (node->m_nLevel != DB_LEVEL_DATABASE) {
            const auto parent = items.find(node->m_pParent);
            if (parent == items.end())
                continue; // a node whose parent is not in the list has no place in the tree
            hParent = parent->second;
        }
        HTREEITEM hItem = InsertNodeItem(node, hParent, TVI_LAST);
        items[node] = hItem;
        // Expansion states are collected here and applied after the loop, from the state
        // StoreExpandedStates left in the node's record.
        if (node->m_TreeItem.state & TVIS_EXPANDED)
            expanded.emplace_back(node, hItem);
    }
    // Children are in place only now, so an item can open.
    for (const auto& [node, hItem] : expanded)
        m_Tree.Expand(hItem, TVE_EXPAND);
    if (HTREEITEM hFirst = m_Tree.GetRootItem())
        m_Tree.SelectItem(hFirst);
    EnableButtons();
}

HTREEITEM DDBWizard::InsertNodeItem(DBObject* node, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // Images by level: database, table, field.
    const int image = node->m_nLevel < 0 || node->m_nLevel > DB_LEVEL_FIELD ? DB_LEVEL_FIELD : node->m_nLevel;
    return InsertNodeItem(node, hParent, hInsertAfter, image, image);
}

HTREEITEM DDBWizard::InsertNodeItem(
    DBObject* node, HTREEITEM hParent, HTREEITEM hInsertAfter, int image, int selectedImage)
{
    // Creates the tree item for a node and notes it in the node's record. The item's parameter is
    // the node pointer, which is the link from tree to list, so a node must not be deleted while
    // its item can still be asked for it.
    TVINSERTSTRUCTA insert {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = kRecordMask;
    // A copy, because the insert structure wants a writable buffer and the node's own name should
    // not be lent out.
    CString name = node->m_strName;
    insert.item.pszText = name.GetBuffer(0);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(node);
    HTREEITEM hItem = m_Tree.InsertItem(&insert);
    name.ReleaseBuffer();

    // The record describes the item; handles are kept as words, the parameter and text
    // pointer as 0 (process addresses mean nothing once stored).
    DBTreeItem& record = node->m_TreeItem;
    record.hParent = HandleWord(hParent);
    record.hInsertAfter = HandleWord(hInsertAfter);
    record.mask = kRecordMask;
    record.hItem = HandleWord(hItem);
    record.iImage = static_cast<uint32_t>(image);
    record.iSelectedImage = static_cast<uint32_t>(selectedImage);
    return hItem;
}

HTREEITEM DDBWizard::AddNode(const CString& text, int image, int selectedImage, HTREEITEM hParent, int level)
{
    // Makes a node, puts it in the working list, which owns it from then on, and shows it as the
    // last child of hParent. A null hParent or TVI_ROOT gives a root item without a parent node.
    auto* node = new DBObject;
    node->m_strName = text;
    node->m_nLevel = level;
    node->m_TreeItem.mask = kRecordMask;
    node->m_TreeItem.state = 0;
    DBObject* parent = hParent && hParent != TVI_ROOT ? m_Tree.NodeOf(hParent) : nullptr;
    node->m_pParent = parent;
    // Placing the node directly behind its parent keeps every parent ahead of its children, the
    // order FillTree depends on. A node with no parent in the list goes to the end.
    POSITION parentAt = parent ? m_DBList.Find(parent) : nullptr;
    if (parentAt)
        m_DBList.InsertAfter(parentAt, node);
    else
        m_DBList.AddTail(node);
    HTREEITEM hItem = InsertNodeItem(node, hParent ? hParent : TVI_ROOT, TVI_LAST, image, selectedImage);
    m_Tree.SelectItem(hItem);
    return hItem;
}

CString DDBWizard::DefaultName(int level, HTREEITEM hParent)
{
    // One more try than there are nodes is enough: with 3 nodes at most 3 of the 4 candidate names
    // can be taken, so the loop ends on a free one. If a table list holds Table_1 and Table_3, the
    // result is Table_2.
    const int tries = static_cast<int>(m_DBList.GetCount()) + 1;
    DBObject* parent = hParent && hParent != TVI_ROOT ? m_Tree.NodeOf(hParent) : nullptr;
    CString name;
    for (int n = 1; n <= tries; ++n) {
        name.Format("%s_%d", DefaultWord(level), n);
        bool taken = false;
        for (POSITION pos = m_DBList.GetHeadPosition(); pos && !taken;) {
            auto* node = dynamic_cast<DBObject*>(m_DBList.GetNext(pos));
            // Database names must be unique in the whole list, table and field names only under
            // the same parent.
            taken = node && node->m_nLevel == level && node->m_strName == name
                && (level == DB_LEVEL_DATABASE || node->m_pParent == parent);
        }
        if (!taken)
            break;
    }
    return name;
}

void DDBWizard::StartEdit(HTREEITEM hItem)
{
    // Set before the edit starts so that Enter ends the edit in OnOK instead of closing the
    // dialog. EditLabel needs the tree to have the focus, hence the order of the next two calls.
    m_bEditing = TRUE;
    m_Tree.SetFocus();
    m_Tree.EditLabel(hItem);
}

void DDBWizard::OnAdd()
{
    // Adds a sibling of the selected item. Without a selection, or with a database selected, that
    // is a new database at the root.
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    HTREEITEM hParent = TVI_ROOT;
    int level = DB_LEVEL_DATABASE;
    if (hSelected) {
        level = m_Tree.NodeOf(hSelected)->m_nLevel;
        if (level != DB_LEVEL_DATABASE)
            hParent = m_Tree.GetParentItem(hSelected);
    }
    const CString name = DefaultName(level, hParent);
    // The level doubles as the image index, for the normal and the selected image alike.
    HTREEITEM hItem = AddNode(name, level, level, hParent, level);
    // While this is set, a refused name starts the edit again instead of ending it. It must be on
    // before StartEdit.
    m_bNewItem = TRUE;
    EnableButtons();
    StartEdit(hItem);
}

void DDBWizard::OnInsert()
{
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    if (!hSelected)
        return;
    // Adds a child one level below the selection: a table in a database, a field in a table.
    // Fields are the lowest level, so nothing goes below them.
    const int level = m_Tree.NodeOf(hSelected)->m_nLevel + 1;
    if (level > DB_LEVEL_FIELD)
        return;
    const CString name = DefaultName(level, hSelected);
    HTREEITEM hItem = AddNode(name, level, level, hSelected, level);
    // Possible only now, since an item without children cannot be expanded.
    m_Tree.Expand(hSelected, TVE_EXPAND);
    m_Tree.EnsureVisible(hItem);
    m_Tree.SelectItem(hItem);
    m_bNewItem = TRUE;
    EnableButtons();
    StartEdit(hItem);
}

void DDBWizard::OnRename()
{
    if (HTREEITEM hSelected = m_Tree.GetSelectedItem())
        StartEdit(hSelected);
}

void DDBWizard::OnDelete()
{
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    if (!hSelected)
        return;
    DBObject* node = m_Tree.NodeOf(hSelected);
    DBObject* database = node->GetDatabase();
    // Asked only when a query uses the node. Any answer but Yes leaves the list and the tree
    // untouched.
    if (database && database->m_Queries.IsNodeUsed(node)) {
        // The question's own caption: it was "Drag & Drop", the drag's.
        if (MessageBox(jvcgi32::g_module.String(IDS_DB_DELETE_USED),
                jvcgi32::g_module.String(IDS_DB_DELETE_CAPTION), MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return;
    }
    DeleteSubtree(hSelected);
    EnableButtons();
}

void DDBWizard::DeleteSubtree(HTREEITEM hItem)
{
    // Deletes from the bottom up. Each field goes while its table and database are still in the
    // list, which DeleteItemWithNode needs in order to unlink the queries. The next sibling is
    // read before the current one disappears.
    for (HTREEITEM hChild = m_Tree.GetChildItem(hItem); hChild;) {
        HTREEITEM hNext = m_Tree.GetNextSiblingItem(hChild);
        DeleteSubtree(hChild);
        hChild = hNext;
    }
    DeleteItemWithNode(hItem);
}

void DDBWizard::DeleteItemWithNode(HTREEITEM hItem)
{
    // Takes a single node out of the queries, the working list and memory, then removes its item.
    // The caller must have dealt with the children already, because deleting a tree item removes
    // its child items but not their nodes.
    DBObject* node = m_Tree.NodeOf(hItem);
    if (node) {
        // Queries hold the node only while its parents are in the list to reach the database.
        const bool linked = node->m_nLevel == DB_LEVEL_DATABASE
            || (node->m_pParent && m_DBList.Find(node->m_pParent)
                && (node->m_nLevel == DB_LEVEL_TABLE
                    || (node->m_pParent->m_pParent && m_DBList.Find(node->m_pParent->m_pParent))));
        // Must come before the node leaves the list and is deleted, while its path to the database
        // still holds.
        if (linked && node->m_nLevel != DB_LEVEL_DATABASE)
            node->UnlinkQueries(node);
        if (POSITION at = m_DBList.Find(node))
            m_DBList.RemoveAt(at);
        delete node;
    }
    m_Tree.DeleteItem(hItem);
}

void DDBWizard::CopyNodeToTree(HTREEITEM hSourceItem, HTREEITEM hParentItem, HTREEITEM hNewItem)
{
    // Gives hNewItem a node of its own, copied from the source item's node. The source stays as it
    // is; MoveSubtree deletes it once the whole branch has been copied. Queries are not carried
    // over to the copy.
    const DBObject* source = m_Tree.NodeOf(hSourceItem);
    if (!source)
        return;
    auto* node = new DBObject;
    node->m_strName = source->m_strName;
    node->m_nDataType = source->m_nDataType;
    node->m_nLevel = source->m_nLevel;
    // A moved field keeps its caption and date format as well.
    node->m_strLocation = source->m_strLocation;
    node->m_nDateFormat = source->m_nDateFormat;
    node->m_TreeItem.mask = kRecordMask;
    node->m_TreeItem.iImage = source->m_TreeItem.iImage;
    node->m_TreeItem.iSelectedImage = source->m_TreeItem.iSelectedImage;
    // The parent comes from the new place in the tree, not from the source node.
    node->m_pParent = hParentItem && hParentItem != TVI_ROOT ? m_Tree.NodeOf(hParentItem) : nullptr;
    // The end of the list is a valid place: the target is already listed, and MoveSubtree copies
    // each parent before its children.
    m_DBList.AddTail(node);
    node->m_TreeItem.hParent = HandleWord(hParentItem);
    node->m_TreeItem.hItem = HandleWord(hNewItem);
    // From here on the new item leads to the copy.
    m_Tree.SetItemData(hNewItem, reinterpret_cast<DWORD_PTR>(node));
}

void DDBWizard::OnProperties()
{
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    if (!hSelected)
        return;
    DBObject* node = m_Tree.NodeOf(hSelected);
    // Both dialogs work on copies of the values, which are written back only on OK, so Cancel
    // changes nothing. Below database level m_strLocation carries the caption, not a location.
    if (node->m_nLevel == DB_LEVEL_DATABASE) {
        DDBPropertyDlg dialog(this);
        dialog.m_strLocation = node->m_strLocation;
        dialog.m_strUser = node->m_strUser;
        dialog.m_strPassword = node->m_strPassword;
        dialog.m_nDSNType = node->m_nDSNType;
        if (dialog.DoModal() == IDOK) {
            node->m_strLocation = dialog.m_strLocation;
            node->m_strUser = dialog.m_strUser;
            node->m_strPassword = dialog.m_strPassword;
            node->m_nDSNType = dialog.m_nDSNType;
        }
    } else {
        DFieldPropertyDlg dialog(this);
        dialog.m_nDataType = node->m_nDataType;
        dialog.m_nDateFormat = node->m_nDateFormat;
        dialog.m_strCaption = node->m_strLocation;
        if (dialog.DoModal() == IDOK) {
            node->m_nDataType = dialog.m_nDataType;
            node->m_nDateFormat = dialog.m_nDateFormat;
            node->m_strLocation = dialog.m_strCaption;
        }
    }
    m_Tree.SetFocus();
}

void DDBWizard::OnOpenLibrary()
{
    // Each chosen descriptor is read into a list of its own and checked before its nodes move to
    // the working list. A descriptor that fails is cleared and skipped, and the others still come
    // in.
    DDBLibraryLink& library = DDBLibraryLink::Current();
    std::vector<CString> names;
    if (!library.ChooseDescriptors(this, m_DBList, names))
        return;
    for (const CString& name : names) {
        DDBList read;
        // A failed read may have left nodes behind, so the list is cleared even then.
        if (!library.ReadDescriptor(name, read) || read.IsEmpty()) {
            DDB::ClearList(&read);
            continue;
        }
        // A descriptor's database takes the name in its header, which need not be its file
        // name: the check is on the name the database will have.
        auto* database = dynamic_cast<DBObject*>(read.GetHead());
        const CString used = database ? database->m_strName : name;
        if (!database || database->m_nLevel != DB_LEVEL_DATABASE
            || m_DBList.FindByName(used, DB_LEVEL_DATABASE)) {
            MessageBox(
                used + jvcgi32::g_module.String(IDS_DB_ALREADY_USED), nullptr, MB_OK | MB_ICONEXCLAMATION);
            DDB::ClearList(&read);
            continue;
        }
        // Made anew for each descriptor, so a node can find its parent only among those read with
        // it.
        std::unordered_map<const DBObject*, HTREEITEM> items;
        while (!read.IsEmpty()) {
            // RemoveHead hands the node over to this loop, which must pass it to the working list
            // or delete it. As in FillTree, a parent has to come before its children.
            auto* node = dynamic_cast<DBObject*>(read.RemoveHead());
            if (!node)
                continue;
            HTREEITEM hParent = TVI_ROOT;
            if (node->m_nLevel != DB_LEVEL_DATABASE) {
                const auto parent = items.find(node->m_pParent);
                if (parent == items.end()) {
                    delete node; // its parent is not in the descriptor
                    continue;
                }
                hParent = parent->second;
            }
            m_DBList.AddTail(node);
            items[node] = InsertNodeItem(node, hParent, TVI_LAST);
        }
    }
    if (HTREEITEM hFirst = m_Tree.GetRootItem())
        m_Tree.SelectItem(hFirst);
    EnableButtons();
}

void DDBWizard::EnableButtons()
{
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    const bool any = m_Tree.GetCount() > 0;
    // With no selection the level counts as database, so Insert follows the item count alone and
    // Properties stays off. OnInsert itself returns when nothing is selected.
    const int level = hSelected ? m_Tree.NodeOf(hSelected)->m_nLevel : DB_LEVEL_DATABASE;
    GetDlgItem(IDC_DBW_DELETE)->EnableWindow(any);
    GetDlgItem(IDC_DBW_RENAME)->EnableWindow(any);
    GetDlgItem(IDC_DBW_INSERT)->EnableWindow(any && level != DB_LEVEL_FIELD);
    GetDlgItem(IDC_DBW_PROPERTIES)->EnableWindow(any && level == DB_LEVEL_FIELD);
}

bool DDBWizard::SiblingHasText(HTREEITEM hItem, HTREEITEM hParent, const CString& text) const
{
    // A null parent means a root item, whose siblings start at the tree's first root. The item
    // itself is skipped, so it may keep its own name. The comparison is case-sensitive.
    HTREEITEM hChild = hParent ? m_Tree.GetChildItem(hParent) : m_Tree.GetRootItem();
    for (; hChild; hChild = m_Tree.GetNextSiblingItem(hChild))
        if (hChild != hItem && m_Tree.GetItemText(hChild) == text)
            return true;
    return false;
}

void DDBWizard::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    EnableButtons();
    *pResult = 0;
}

void DDBWizard::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    // Needed besides StartEdit, since a click on a label can start an edit too.
    m_bEditing = TRUE;
    *pResult = 0;
}

void DDBWizard::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR);
    *pResult = 0; // the text is set here, or the item keeps its own
    HTREEITEM hItem = info->item.hItem;
    // No text means that the edit was cancelled. A new item then simply keeps its default name.
    if (!info->item.pszText) {
        m_bEditing = FALSE;
        m_bNewItem = FALSE;
        return;
    }
    // Spaces at both ends are dropped before the checks, so a name of spaces alone counts as empty
    // and "  Orders " is compared as "Orders".
    CString text = info->item.pszText;
    text.TrimLeft(' ');
    text.TrimRight(' ');
    // Cut first, so the check sees the name the node will have.
    text = text.Left(kNameLimit);
    UINT refusal = 0;
    if (text.IsEmpty())
        refusal = IDS_DB_ENTER_NAME;
    else if (SiblingHasText(hItem, m_Tree.GetParentItem(hItem), text))
        refusal = IDS_DB_NAME_EXISTS;
    if (refusal) {
        MessageBox(jvcgi32::g_module.String(refusal), jvcgi32::g_module.String(IDS_DB_RENAME_CAPTION),
            MB_OK | MB_ICONSTOP);
        // The tree is still closing its edit box during this notification, so a new edit has to
        // wait for a posted message. m_bNewItem and m_bEditing stay set until then. For an
        // existing item the old name stands and the edit is over.
        if (m_bNewItem)
            PostMessage(WM_DBW_RESTART_EDIT, 0, reinterpret_cast<LPARAM>(hItem));
        else
            m_bEditing = FALSE;
        return;
    }
    // The label and the node's name change together; saving and name lookups use the node, the
    // sibling check uses the label.
    m_Tree.SetItemText(hItem, text);
    if (DBObject* node = m_Tree.NodeOf(hItem))
        node->m_strName = text;
    m_bNewItem = FALSE;
    m_bEditing = FALSE;
}

LRESULT DDBWizard::OnRestartEdit(WPARAM, LPARAM lParam)
{
    auto hItem = reinterpret_cast<HTREEITEM>(lParam);
    if (m_Tree.NodeOf(hItem))
        StartEdit(hItem);
    return 0;
}

void DDBWizard::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* key = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR);
    *pResult = 0;
    // The high bit of GetKeyState tells whether the key is down.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (key->wVKey == VK_INSERT) {
        OnAdd();
    } else if (key->wVKey == VK_DELETE) {
        OnDelete();
    } else if (key->wVKey == VK_APPS || (key->wVKey == VK_F10 && shift)) {
        HTREEITEM hSelected = m_Tree.GetSelectedItem();
        RECT rc {};
        // Fails when the item is scrolled out of sight, and then no menu opens. TRUE asks for the
        // rectangle of the label only, so the menu sits just below the text.
        if (!hSelected || !m_Tree.GetItemRect(hSelected, &rc, TRUE))
            return;
        CPoint at(rc.left, rc.bottom);
        m_Tree.ClientToScreen(&at);
        ShowContextMenu(at); // at the selected item, not at the mouse
    }
}

void DDBWizard::OnTreeRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    // The position is in screen coordinates, which are negative on a monitor left of or above the
    // main one. The casts keep the sign: a low word of 0xFFF6 is -10, not 65526.
    const DWORD pos = GetMessagePos();
    CPoint screen(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    CPoint client = screen;
    m_Tree.ScreenToClient(&client);
    UINT flags = 0;
    HTREEITEM hItem = m_Tree.HitTest(client, &flags);
    // Only the icon and the label count; the expand button and the empty space beside an item open
    // no menu.
    if (!hItem || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        return;
    // The menu commands act on the selection, so the clicked item must be selected first.
    m_Tree.SelectItem(hItem);
    ShowContextMenu(screen);
}

void DDBWizard::ShowContextMenu(CPoint screenPoint)
{
    CMenu menu;
    if (!menu.Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_DB_TREE_MENU))))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    const int level = hSelected ? m_Tree.NodeOf(hSelected)->m_nLevel : DB_LEVEL_DATABASE;
    // Grays all four of these commands when nothing is selected. Otherwise Insert is gray only for
    // a field and Properties is enabled only for a field, as with the buttons.
    const UINT none = hSelected ? 0 : MF_GRAYED;
    popup->EnableMenuItem(ID_DBW_INSERT, MF_BYCOMMAND | (level == DB_LEVEL_FIELD ? MF_GRAYED : none));
    popup->EnableMenuItem(ID_DBW_PROPERTIES, MF_BYCOMMAND | (level != DB_LEVEL_FIELD ? MF_GRAYED : none));
    popup->EnableMenuItem(ID_DBW_DELETE, MF_BYCOMMAND | none);
    popup->EnableMenuItem(ID_DBW_RENAME, MF_BYCOMMAND | none);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
    menu.DestroyMenu();
}

void DDBWizard::OnOK()
{
    // Enter ends a label edit, not the dialog: the tree takes the focus back, which ends it.
    if (m_bEditing) {
        m_Tree.SetFocus();
        return;
    }
    CDialog::OnOK();
}

void DDBWizard::StoreExpandedStates(HTREEITEM hFirst)
{
    // Visits every item, siblings by the loop and children by recursion, which ends at a null
    // first child. The state goes into the node's record because the items themselves are about to
    // be deleted.
    for (HTREEITEM hItem = hFirst; hItem; hItem = m_Tree.GetNextSiblingItem(hItem)) {
        if (DBObject* node = m_Tree.NodeOf(hItem)) {
            node->m_TreeItem.state = m_Tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED;
            node->m_TreeItem.stateMask = TVIS_EXPANDED;
        }
        StoreExpandedStates(m_Tree.GetChildItem(hItem));
    }
}

void DDBWizard::OnDestroy()
{
    // The position and the expanded states must be read while the window and its items exist. Only
    // items are deleted here; the nodes stay in the working list for the caller until the
    // destructor clears it.
    SaveDialogPosition(kWizardPositionKey, m_hWnd);
    StoreExpandedStates(m_Tree.GetRootItem());
    m_Tree.DeleteAllItems();
    CDialog::OnDestroy();
}
