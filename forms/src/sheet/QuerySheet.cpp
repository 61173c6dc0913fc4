// The query property sheet: page sets per command, loading the working set from the query,
// committing it on OK, and the fill operations the pages share.
#include "QuerySheet.h"

#include "LibraryModule.h"
#include "QuerySheetIds.h"

#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/DR_SQL.h>

#include <classlib/Array.h>
#include <jv32/Settings.h>

namespace {

// Edits one query on a working copy: OnInitDialog loads the query's lists into m_WorkSet, the
// pages change that set, and Commit moves it into the query. Closing without a commit leaves the
// query's lists as they were. The constructor's command decides which pages exist. The fill
// methods walk the flat m_pDBList or the working set and store a pointer as each entry's item
// data, which the pages cast back. The owner sets the query, database, list and action pointers
// before DoModal.
constexpr const char* kSheetPositionKey = "DBCON\\DQuerySheet";

using FormFieldWrappers = CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>;

// SELECT ends at 0 as well: its Value page is constructed like the others but never added to the
// sheet.
UINT ValueCaptionOf(const CString& command)
{
    if (command == "INSERT")
        return IDS_QUERY_PAGE_INSERT;
    if (command == "UPDATE")
        return IDS_QUERY_PAGE_UPDATE;
    if (command == "DELETE")
        return IDS_QUERY_PAGE_DELETE;
    return 0; // the template's own title, "Value"
}

} // namespace

BEGIN_MESSAGE_MAP(DQueryPropertySheet, CPropertySheet)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DQueryPropertySheet::DQueryPropertySheet(LPCTSTR caption, const CString& command)
    : CPropertySheet(caption)
    , m_pageValue(ValueCaptionOf(command))
    , m_strQueryCommand(command)
    , m_btnHelp("Commands")
{
    const bool select = command == "SELECT";
    // SELECT gets Select, Order, Criteria and Feedback, INSERT gets Value alone, and UPDATE and
    // DELETE get Value and Criteria. The cast gives both branches of the conditional one pointer
    // type.
    AddPage(select ? static_cast<CPropertyPage*>(&m_pageSelect) : &m_pageValue);
    if (select)
        AddPage(&m_pageOrder);
    if (command != "INSERT")
        AddPage(&m_pageCriteria);
    if (select)
        AddPage(&m_pageFeedback);
    // Without an Apply button, the pages' OnApply runs only for OK. PSH_HASHELP creates the button
    // that OnInitDialog subclasses.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

INT_PTR DQueryPropertySheet::DoModal()
{
    // Held in a local for the whole modal loop, because a page's dialog is created from its
    // template only when the page is first shown.
    const auto resources = jvcgi32::g_module.UseResources();
    return CPropertySheet::DoModal();
}

BOOL DQueryPropertySheet::OnInitDialog()
{
    // The pages use m_pSheet without a null check, so the links have to be set before any page
    // becomes active.
    m_pageSelect.m_pSheet = m_pageOrder.m_pSheet = m_pageCriteria.m_pSheet = m_pageFeedback.m_pSheet
        = m_pageValue.m_pSheet = this;
    if (m_pQuery) {
        if (m_pQuery->m_strCommand == "SELECT")
            m_pageFeedback.LoadFrom(*m_pQuery);
        // Tables first, so that the other clones point at the working set's own tables.
        if (!m_pQuery->m_From.IsEmpty()) {
            m_WorkSet.LoadList(m_WorkSet.m_Tables, m_pQuery->m_From);
            m_WorkSet.LoadList(m_WorkSet.m_Columns, m_pQuery->m_Select);
            m_WorkSet.LoadList(m_WorkSet.m_Orders, m_pQuery->m_Order);
            m_WorkSet.LoadList(m_WorkSet.m_Conditions, m_pQuery->m_Where);
        }
        // The counts travel apart from the lists, here and in Commit, so code that changes a
        // working list must keep its count in step.
        m_WorkSet.m_nTableCount = m_pQuery->m_nFromCount;
        m_WorkSet.m_nColumnCount = m_pQuery->m_nSelectCount;
        m_WorkSet.m_nOrderCount = m_pQuery->m_nOrderCount;
        m_WorkSet.m_nConditionCount = m_pQuery->m_nWhereCount;
    }
    const BOOL result = CPropertySheet::OnInitDialog();
    RestoreDialogPosition(kSheetPositionKey, m_hWnd);
    if (CWnd* help = GetDlgItem(IDHELP)) {
        // The button belongs to the sheet window and exists only after the base initialisation, so
        // it is attached here rather than created.
        m_btnHelp.SubclassWindow(help->m_hWnd);
        m_btnHelp.SetWindowText("&Help");
    }
    return result;
}

void DQueryPropertySheet::Commit()
{
    // A second run would clear the elements just handed to the query and replace them with the
    // working lists that the first run emptied.
    if (m_bCommitted || !m_pQuery)
        return;
    m_bCommitted = true;
    // The Criteria page gives its tree back first when it is the one shown.
    if (GetActivePage() == &m_pageCriteria && m_pageCriteria.m_tree.m_hWnd)
        m_pageCriteria.m_tree.WriteBack(m_WorkSet.m_Conditions);
    // The old elements go first, so the query ends up with the working elements alone.
    m_pQuery->ClearLists();
    DQueryWorkSet::MoveList(m_pQuery->m_From, m_WorkSet.m_Tables);
    DQueryWorkSet::MoveList(m_pQuery->m_Select, m_WorkSet.m_Columns);
    DQueryWorkSet::MoveList(m_pQuery->m_Order, m_WorkSet.m_Orders);
    DQueryWorkSet::MoveList(m_pQuery->m_Where, m_WorkSet.m_Conditions);
    m_pQuery->m_nFromCount = m_WorkSet.m_nTableCount;
    m_pQuery->m_nSelectCount = m_WorkSet.m_nColumnCount;
    m_pQuery->m_nOrderCount = m_WorkSet.m_nOrderCount;
    m_pQuery->m_nWhereCount = m_WorkSet.m_nConditionCount;
    // The page saved its controls when it was left, or when OK asked it to; a value it refused
    // kept the sheet open on it, so what it holds now is checked.
    if (m_pQuery->m_strCommand == "SELECT" && m_pageFeedback.m_hWnd)
        m_pageFeedback.StoreInto(*m_pQuery);
}

void DQueryPropertySheet::OnDestroy()
{
    // The position has to be read while the window still exists, so this precedes the base
    // handler.
    SaveDialogPosition(kSheetPositionKey, m_hWnd);
    CPropertySheet::OnDestroy();
}

void DQueryPropertySheet::FillTables(CComboBox* combo, DBObject* database)
{
    if (!combo || !m_pDBList || !database)
        return;
    for (POSITION pos = m_pDBList->GetHeadPosition(); pos;) {
        // The list holds queries as well as database nodes; the cast gives null for those and they
        // are skipped.
        auto* node = dynamic_cast<DBObject*>(m_pDBList->GetNext(pos));
        // The parent is matched by name, not by pointer as in FillFields, so the table may hang
        // under another node of the same name.
        if (node && node->m_nLevel == DB_LEVEL_TABLE && node->m_pParent
            && node->m_pParent->m_strName == database->m_strName) {
            const int index = combo->AddString(node->m_strName);
            // A sorted combo may place the entry anywhere, so the data goes to the index AddString
            // returned.
            combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
        }
    }
}

// A null table adds nothing, which lets callers pass a missing combo selection straight through.
void DQueryPropertySheet::FillFields(CListBox* list, DBObject* table)
{
    if (!list || !m_pDBList || !table)
        return;
    for (POSITION pos = m_pDBList->GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(m_pDBList->GetNext(pos));
        if (node && node->m_nLevel == DB_LEVEL_FIELD && node->m_pParent == table) {
            const int index = list->AddString(node->m_strName);
            list->SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
        }
    }
}

void DQueryPropertySheet::FillFieldsList(CListCtrl* list, DBObject* table)
{
    if (!list || !m_pDBList || !table)
        return;
    for (POSITION pos = m_pDBList->GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(m_pDBList->GetNext(pos));
        if (node && node->m_nLevel == DB_LEVEL_FIELD && node->m_pParent == table) {
            // Inserting at 0 puts each field before the earlier ones: A, B, C end up as C, B, A
            // unless the control sorts them.
            const int index = list->InsertItem(0, node->m_strName);
            list->SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
        }
    }
}

void DQueryPropertySheet::FillQueryTables(CComboBox* combo)
{
    if (!combo)
        return;
    for (POSITION pos = m_WorkSet.m_Tables.GetHeadPosition(); pos;) {
        DQueryTable* element = m_WorkSet.m_Tables.GetNext(pos);
        if (!element->m_pTable)
            continue;
        const int index = combo->AddString(element->m_pTable->m_strName);
        // The data is the database node, not the DQueryTable, so a choice can be passed to
        // FillFields just like one made by FillTables.
        combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(element->m_pTable));
    }
}

void DQueryPropertySheet::FillQueryFields(CComboBox* combo)
{
    if (!combo || !m_pDBList)
        return;
    for (POSITION pos = m_pDBList->GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(m_pDBList->GetNext(pos));
        // Takes the fields of all tables in the working set in one pass, in the order of the
        // database list.
        if (node && node->m_nLevel == DB_LEVEL_FIELD && m_WorkSet.HasTable(node->m_pParent)) {
            const int index = combo->AddString(TableFieldName(node));
            combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
        }
    }
}

void DQueryPropertySheet::FillFormControls(CComboBox* combo)
{
    // The cast is unchecked, so m_pFormFields must really point to an array of this type. The
    // wrappers stay the form's property; the combo only borrows them.
    auto* wrappers = m_pSQL ? static_cast<FormFieldWrappers*>(m_pSQL->m_pFormFields) : nullptr;
    if (!combo || !wrappers)
        return;
    for (INT_PTR i = 0; i < wrappers->GetSize(); ++i) {
        DR_FrmFldPrp* wrapper = wrappers->GetAt(i);
        if (!wrapper || wrapper->GetFieldType() == R_FF_PUSHBUTTON)
            continue;
        const int index = combo->AddString(wrapper->GetName());
        combo->SetItemData(index, reinterpret_cast<DWORD_PTR>(wrapper));
    }
}

// Unlike FillFormControls this also finds push buttons. Without an action or a field array the
// loop does not run and the result is null.
DR_FrmFldPrp* DQueryPropertySheet::FindFormControl(unsigned long id) const
{
    auto* wrappers = m_pSQL ? static_cast<FormFieldWrappers*>(m_pSQL->m_pFormFields) : nullptr;
    for (INT_PTR i = 0; wrappers && i < wrappers->GetSize(); ++i)
        if (DR_FrmFldPrp* wrapper = wrappers->GetAt(i); wrapper && wrapper->GetObjectID() == id)
            return wrapper;
    return nullptr;
}
