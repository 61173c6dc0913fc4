// The Value page of the query sheet and the Set Value dialog.
#include "ValuePage.h"

#include "DateTimePresets.h"
#include "LibraryModule.h"
#include "QuerySheet.h"
#include "QuerySheetIds.h"

#include <jvcgi32/DR_FrmFldPrp.h>

#include <classlib/DataExchange.h>
#include <classlib/Exceptions.h>
#include <jv32/Settings.h>
#include <win32/MessageBox.h>

using jvcgi32::OperandKind;

namespace {

// OnInitDialog restores the dialog's position under this key and OnDestroy saves it there, so both
// have to use the same string.
constexpr const char* kSetValuePositionKey = "DBCON\\DAddValue";

// Types whose typed values ValueShown puts in double quotes. DB_TYPE_CHAR is not one of them, so a
// column without a field, which counts as char, shows its value between blanks.
bool IsQuotedType(int type)
{
    return type == DB_TYPE_VARCHAR || type == DB_TYPE_URL || type == DB_TYPE_MAIL || type == DB_TYPE_IMAGE;
}

} // namespace

BEGIN_MESSAGE_MAP(DAddValue, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_OPERAND_TABS, OnTabChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DAddValue::DAddValue(CWnd* pParent)
    : CDialog(IDD_QUERY_SETVALUE, pParent)
    , m_btnHelp("setvalue")
{
}

INT_PTR DAddValue::DoModal()
{
    // Held in a named local so that it lasts through the whole modal loop; a temporary would be
    // gone before CDialog::DoModal starts.
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

OperandKind DAddValue::Kind() const
{
    return jvcgi32::OperandKindOf(m_pField ? m_pField->m_nDataType : DB_TYPE_CHAR);
}

BOOL DAddValue::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_OPERAND_TABS, this);
    m_cmbControls.SubclassDlgItem(IDC_OPERAND_CONTROL1, this);
    m_btnHelp.SubclassDlgItem(IDHELP, this);
    RestoreDialogPosition(kSetValuePositionKey, m_hWnd);
    // The tabs go in at the positions of the Tab enum, so OnTabChange can store GetCurSel in
    // m_nTab and compare it with kValueTab directly.
    m_tabs.InsertItem(kValueTab, "Value");
    m_tabs.InsertItem(kControlTab, "Control");
    // Selecting a tab in code sends no TCN_SELCHANGE, so OnTabChange does not run and ShowTab has
    // to be called here.
    m_tabs.SetCurSel(m_nTab);
    ShowTab();
    return TRUE;
}

// Lays the dialog out for m_nTab: hides the operand boxes, then shows either the box that fits the
// field's type or the list of form controls. That list is refilled on every switch, so the
// selection goes back to m_strControlPreset.
void DAddValue::ShowTab()
{
    jvcgi32::HideOperandBoxes(*this);
    CComboBox* controls = &m_cmbControls;
    if (m_nTab == kValueTab) {
        controls->ShowWindow(SW_HIDE);
        // Char and unknown types show the out value text, empty until OK.
        const int type = m_pField ? m_pField->m_nDataType : DB_TYPE_CHAR;
        // Quoted and boolean types skip this and keep what EditRow preset in m_values.
        if (Kind() == OperandKind::Text && !IsQuotedType(type) && type != DB_TYPE_BOOLEAN)
            m_values.text = m_strValue;
        jvcgi32::ShowOperandBox(*this, Kind(), false, m_values);
        SetDlgItemText(IDC_OPERAND_LABEL1,
            Kind() == OperandKind::Date       ? CString("Value/") + jvcgi32::kDateValueLabel
                : Kind() == OperandKind::Time ? CString("Value ") + jvcgi32::kTimeValueLabel
                                              : CString("Value"));
        return;
    }
    controls->ResetContent();
    m_pSheet->FillFormControls(controls);
    // The exact search keeps a preset "Name" from matching "NameFirst". An empty or unknown preset
    // selects the first entry; in an empty list nothing gets selected, which OnOK allows for.
    const int index = m_strControlPreset.IsEmpty() ? -1 : controls->FindStringExact(-1, m_strControlPreset);
    controls->SetCurSel(index >= 0 ? index : 0);
    controls->ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_OPERAND_LABEL1, "Form controls");
}

void DAddValue::OnTabChange(NMHDR*, LRESULT* pResult)
{
    m_nTab = m_tabs.GetCurSel();
    ShowTab();
    *pResult = 0;
}

void DAddValue::OnOK()
{
    // Only the local copy is trimmed and upper-cased, so " yes " passes; the value kept comes from
    // ExchangeOperand below. Any other text leaves the dialog open, since EndDialog is not
    // reached.
    if (m_nTab == kValueTab && m_pField && m_pField->m_nDataType == DB_TYPE_BOOLEAN) {
        CString text;
        GetDlgItemText(IDC_OPERAND_TEXT1, text);
        text.TrimLeft();
        text.TrimRight();
        text.MakeUpper();
        if (text != "YES" && text != "NO") {
            MessageBox(jvcgi32::g_module.String(IDS_SETVALUE_YES_NO),
                jvcgi32::g_module.String(IDS_SETVALUE_CAPTION), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Cleared first, so that a null pointer tells EditRow that no form field was chosen.
    m_pControl = nullptr;
    if (m_nTab == kValueTab) {
        CDataExchange dx(this, TRUE);
        try {
            // A value that is refused arrives as a CUserException. It is released with Delete and
            // the dialog stays open for a correction.
            m_strValue = jvcgi32::ExchangeOperand(&dx, Kind(), false, m_values);
        } catch (CUserException* e) {
            e->Delete();
            return;
        }
    } else {
        const CComboBox* controls = &m_cmbControls;
        const int index = controls->GetCurSel();
        m_strValue.Empty();
        if (index >= 0) {
            controls->GetLBText(index, m_strValue);
            // The item data was set by FillFormControls and has to be the control's DR_FrmFldPrp
            // pointer for each entry.
            m_pControl = reinterpret_cast<DR_FrmFldPrp*>(controls->GetItemData(index));
        }
    }
    EndDialog(IDOK);
}

void DAddValue::OnDestroy()
{
    // WM_DESTROY arrives while the window still exists, so its position can still be read.
    SaveDialogPosition(kSetValuePositionKey, m_hWnd);
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(DQueryPropertyPageValue, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_VALUE_TABLES, OnTableChosen)
    ON_BN_CLICKED(IDC_VALUE_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_VALUE_CLEAR, OnClear)
    ON_NOTIFY(NM_DBLCLK, IDC_VALUE_LIST, OnDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_VALUE_LIST, OnItemChanged)
END_MESSAGE_MAP()

DQueryPropertyPageValue::DQueryPropertyPageValue(UINT nIDCaption)
    : CPropertyPage(IDD_QUERY_VALUE, nIDCaption)
{
}

void DQueryPropertyPageValue::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VALUE_TABLES, m_cmbTables);
    DDX_Control(pDX, IDC_VALUE_LIST, m_lstValues);
}

CString DQueryPropertyPageValue::ValueShown(const DQueryColumn* column)
{
    if (!column)
        return "Empty";
    // The value kind decides before the type: a varchar column filled from form field qty shows
    // %qty%, a typed varchar Bolt shows "Bolt", and a number 5 shows with a blank on each side.
    const int type = column->m_pField ? column->m_pField->m_nDataType : DB_TYPE_CHAR;
    const char* quote = column->m_nValueKind == DQ_OPERAND_CONTROL ? "%" : IsQuotedType(type) ? "\"" : " ";
    return quote + column->m_strValue + quote;
}

BOOL DQueryPropertyPageValue::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_cmbTables and m_lstValues; the list
    // columns below can only be added after it.
    const BOOL result = CPropertyPage::OnInitDialog();
    DQueryElementList<DQueryTable>& tables = m_pSheet->m_WorkSet.m_Tables;
    m_strTable
        = tables.IsEmpty() || !tables.GetHead()->m_pTable ? CString() : tables.GetHead()->m_pTable->m_strName;
    // A DELETE sets no column values, so the list and its buttons are hidden, and Refill returns
    // before it touches the list.
    if (m_pSheet->m_strQueryCommand == "DELETE") {
        for (int id : { IDC_VALUE_GROUP, IDC_VALUE_LIST, IDC_VALUE_CLEAR, IDC_VALUE_EDIT })
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    } else {
        CRect client;
        m_lstValues.GetClientRect(&client);
        m_lstValues.InsertColumn(0, "Fields", LVCFMT_LEFT, client.Width() / 2);
        m_lstValues.InsertColumn(1, "Value", LVCFMT_LEFT, client.Width() / 2);
    }
    return result;
}

// Finds the work set's column for a field by comparing node addresses, not names. Null means the
// field has no value yet.
DQueryColumn* DQueryPropertyPageValue::ColumnOf(const DBObject* field) const
{
    DQueryElementList<DQueryColumn>& columns = m_pSheet->m_WorkSet.m_Columns;
    for (POSITION pos = columns.GetHeadPosition(); pos;) {
        DQueryColumn* column = columns.GetNext(pos);
        if (column->m_pField == field)
            return column;
    }
    return nullptr;
}

BOOL DQueryPropertyPageValue::OnSetActive()
{
    // The work set belongs to the sheet, so the page is rebuilt from it at each activation.
    const BOOL result = CPropertyPage::OnSetActive();
    Refill();
    return result;
}

void DQueryPropertyPageValue::Refill()
{
    m_cmbTables.ResetContent();
    m_pSheet->FillTables(&m_cmbTables, m_pSheet->m_pDatabase);
    // Without a table name the entry at m_nTableIndex is taken and its name remembered; later
    // refills then select by name.
    if (m_strTable.IsEmpty()) {
        m_cmbTables.SetCurSel(m_nTableIndex);
        if (m_cmbTables.GetCurSel() >= 0)
            m_cmbTables.GetLBText(m_cmbTables.GetCurSel(), m_strTable);
    } else {
        m_cmbTables.SelectString(-1, m_strTable);
    }
    const int chosen = m_cmbTables.GetCurSel();
    // With nothing selected, GetItemData would return an error code that must not be used as a
    // pointer.
    if (chosen < 0)
        return;
    auto* table = reinterpret_cast<DBObject*>(m_cmbTables.GetItemData(chosen));
    DQueryWorkSet& work = m_pSheet->m_WorkSet;
    if (m_pSheet->m_strQueryCommand == "DELETE") {
        // The table enters the query through its fields, in the order of the definitions.
        if (!work.HasTable(table) && m_pSheet->m_pDBList)
            for (POSITION pos = m_pSheet->m_pDBList->GetHeadPosition(); pos;) {
                auto* node = dynamic_cast<DBObject*>(m_pSheet->m_pDBList->GetNext(pos));
                // Only fields directly under the chosen table are added; nodes of other levels or
                // tables are passed over.
                if (node && node->m_nLevel == DB_LEVEL_FIELD && node->m_pParent == table)
                    work.AddColumn(TableFieldName(node), node);
            }
        return;
    }
    m_lstValues.DeleteAllItems();
    m_pSheet->FillFieldsList(&m_lstValues, table);
    for (int row = 0; row < m_lstValues.GetItemCount(); ++row) {
        DQueryColumn* column = ColumnOf(reinterpret_cast<DBObject*>(m_lstValues.GetItemData(row)));
        // A form field shows, and is stored, under the name it has now.
        if (column && column->m_nValueKind == DQ_OPERAND_CONTROL)
            if (DR_FrmFldPrp* control = m_pSheet->FindFormControl(column->m_nControlID))
                column->m_strValue = control->GetName();
        m_lstValues.SetItemText(row, 1, ValueShown(column));
    }
}

void DQueryPropertyPageValue::OnTableChosen()
{
    CString chosen;
    if (m_cmbTables.GetCurSel() >= 0)
        m_cmbTables.GetLBText(m_cmbTables.GetCurSel(), chosen);
    // Picking the entry that is already selected also gets here; it must neither ask nor drop the
    // columns.
    if (chosen == m_strTable)
        return;
    const int answer = MessageBox(jvcgi32::g_module.String(IDS_VALUE_TABLE_SWITCH),
        m_pSheet->m_strQueryCommand, MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) {
        // The combo box already shows the new table when the question is asked, so a No has to put
        // the old one back.
        m_cmbTables.SelectString(-1, m_strTable);
        return;
    }
    m_nTableIndex = m_cmbTables.GetCurSel();
    // The old table's columns must go, and m_strTable must change, before Refill, which selects
    // the table by that name and reads the work set.
    m_pSheet->m_WorkSet.RemoveAllColumns();
    m_strTable = chosen;
    Refill();
}

// Runs the Set Value dialog for one list row and stores the result in the work set. A cancelled
// dialog or a blank value changes nothing; removing a value is left to OnClear.
void DQueryPropertyPageValue::EditRow(int row)
{
    if (row < 0)
        return;
    auto* field = reinterpret_cast<DBObject*>(m_lstValues.GetItemData(row));
    DAddValue dialog(this);
    dialog.m_pSheet = m_pSheet;
    dialog.m_pField = field;
    DQueryColumn* column = ColumnOf(field);
    if (column && column->m_nValueKind == DQ_OPERAND_CONTROL) {
        dialog.m_nTab = DAddValue::kControlTab;
        DR_FrmFldPrp* control = m_pSheet->FindFormControl(column->m_nControlID);
        // The control's present name is preferred, and the stored one serves when the control is
        // no longer found.
        dialog.m_strControlPreset = control ? control->GetName() : column->m_strValue;
    } else if (column && field->m_nDataType != DB_TYPE_CHAR) {
        dialog.m_values.Preset(jvcgi32::OperandKindOf(field->m_nDataType), column->m_strValue);
    }
    if (dialog.DoModal() != IDOK)
        return;
    CString value = dialog.m_strValue;
    value.TrimLeft();
    value.TrimRight();
    if (value.IsEmpty() || (dialog.m_nTab == DAddValue::kControlTab && !dialog.m_pControl))
        return;
    // The column is created only after a usable value has come back, so a cancelled dialog leaves
    // no column without a value.
    if (!column)
        column = m_pSheet->m_WorkSet.AddColumn(TableFieldName(field), field);
    if (!column)
        return;
    // The tab number is stored as the value kind, so kControlTab has to equal DQ_OPERAND_CONTROL,
    // which ValueShown and Refill test for.
    column->m_nValueKind = dialog.m_nTab;
    column->m_strValue = value;
    column->m_pControl = dialog.m_nTab == DAddValue::kControlTab ? dialog.m_pControl : nullptr;
    // The id is kept as well as the pointer because Refill and EditRow look the control up by id.
    // A typed value stores 0.
    column->m_nControlID
        = dialog.m_pControl && dialog.m_nTab == DAddValue::kControlTab ? dialog.m_pControl->GetObjectID() : 0;
    column->m_bValueSet = 1;
    m_lstValues.SetItemText(row, 1, ValueShown(column));
    m_lstValues.EnsureVisible(row, FALSE);
}

void DQueryPropertyPageValue::OnEdit()
{
    EditRow(m_lstValues.GetNextItem(-1, LVNI_FOCUSED));
}

void DQueryPropertyPageValue::OnDblClk(NMHDR*, LRESULT* pResult)
{
    OnEdit();
    *pResult = 0;
}

void DQueryPropertyPageValue::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_nChangedRow = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
    *pResult = 0;
}

void DQueryPropertyPageValue::OnClear()
{
    // Each search starts after the row just handled. Clearing changes only the row's text and
    // removes no row, so the indexes stay valid.
    for (int row = m_lstValues.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_lstValues.GetNextItem(row, LVNI_SELECTED)) {
        if (DQueryColumn* column = ColumnOf(reinterpret_cast<DBObject*>(m_lstValues.GetItemData(row)))) {
            m_pSheet->m_WorkSet.RemoveColumn(column);
            m_lstValues.SetItemText(row, 1, "Empty");
        }
    }
}

BOOL DQueryPropertyPageValue::OnApply()
{
    // Edits went into the sheet's work set as they were made, so the page has nothing of its own
    // to store and calls the sheet's Commit.
    m_pSheet->Commit();
    return CPropertyPage::OnApply();
}
