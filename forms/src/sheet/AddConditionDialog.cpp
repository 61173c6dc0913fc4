// The Add Condition dialog: its tabs and operand boxes, and the checks OK makes in order.
#include "AddConditionDialog.h"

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

// OnInitDialog reads the position under this key and OnDestroy writes it there, so both must keep
// using the same one.
constexpr const char* kAddFiltPositionKey = "DBCON\\DAddFilt";
// The order here is not the order in the box: m_nOperator is a position in the sorted list, never
// an index into this array. ShowTab, Checked and OnOK compare some of these texts literally, so a
// changed spelling has to be changed there too.
constexpr const char* kOperatorTexts[]
    = { "BETWEEN", "=", "<>", "CONTAINS", ">", "<", "<=", ">=", "BEGINS WITH", "ENDS WITH" };

// The types that BEGINS WITH, ENDS WITH and CONTAINS accept. DB_TYPE_CHAR is not among them, so
// Checked refuses those operators on a Char field.
bool IsStringType(int type)
{
    return type == DB_TYPE_VARCHAR || type == DB_TYPE_URL || type == DB_TYPE_MAIL || type == DB_TYPE_IMAGE;
}

// The right operand's label per data type; Char and unknown types have none.
CString LabelOf(int type)
{
    switch (type) {
    case DB_TYPE_BOOLEAN:
        return "Boolean";
    case DB_TYPE_DATE:
        return CString("Date (") + jvcgi32::kDateValueLabel + ")";
    case DB_TYPE_DOUBLE:
        return "Double";
    case DB_TYPE_FLOAT:
        return "Float";
    case DB_TYPE_IMAGE:
        return "Image";
    case DB_TYPE_INTEGER:
        return "Integer";
    case DB_TYPE_MAIL:
        return "Mail";
    case DB_TYPE_TIME:
        return CString("Time (") + jvcgi32::kTimeValueLabel + ")";
    case DB_TYPE_URL:
        return "URL";
    case DB_TYPE_VARCHAR:
        return "String";
    default:
        return CString();
    }
}

void SelectByText(CComboBox& combo, const CString& text)
{
    // The search starts at the top and ignores case. An empty or unknown text falls back to entry
    // 0; in an empty box that leaves nothing selected.
    const int index = text.IsEmpty() ? -1 : combo.FindStringExact(-1, text);
    combo.SetCurSel(index >= 0 ? index : 0);
}

} // namespace

BEGIN_MESSAGE_MAP(DAddFilt, CDialog)
    ON_CBN_SELCHANGE(IDC_CONDITION_FIELDS, OnFieldOrOperatorChange)
    ON_CBN_SELCHANGE(IDC_CONDITION_OPERATORS, OnFieldOrOperatorChange)
    ON_NOTIFY(TCN_SELCHANGE, IDC_OPERAND_TABS, OnTabChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DAddFilt::DAddFilt(CWnd* pParent)
    : CDialog(IDD_QUERY_CONDITION, pParent)
    , m_btnHelp("addcondition")
{
}

INT_PTR DAddFilt::DoModal()
{
    // Held in a named local so that it lives until the modal loop ends; a temporary would be gone
    // before the dialog template is looked up.
    const auto resources = jvcgi32::g_module.UseResources();
    return CDialog::DoModal();
}

// Only attaches the controls. The operand values are exchanged in OnOK, for the boxes in use
// alone.
void DAddFilt::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONDITION_FIELDS, m_cmbFields);
    DDX_Control(pDX, IDC_CONDITION_OPERATORS, m_cmbOperators);
    DDX_Control(pDX, IDC_OPERAND_TABS, m_tabs);
    DDX_Control(pDX, IDC_OPERAND_CONTROL1, m_cmbControls[0]);
    DDX_Control(pDX, IDC_OPERAND_CONTROL2, m_cmbControls[1]);
    DDX_Control(pDX, IDC_OPERAND_JOIN1, m_cmbJoins[0]);
    DDX_Control(pDX, IDC_OPERAND_JOIN2, m_cmbJoins[1]);
    DDX_Control(pDX, IDHELP, m_btnHelp);
}

BOOL DAddFilt::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the tabs and boxes; none of them can be
    // filled before this call.
    CDialog::OnInitDialog();
    RestoreDialogPosition(kAddFiltPositionKey, m_hWnd);
    m_tabs.InsertItem(0, "Value");
    m_tabs.InsertItem(1, "Control");
    if (m_pSheet && m_pSheet->m_strQueryCommand == "SELECT")
        m_tabs.InsertItem(2, "Join");
    // A kind whose tab is absent falls back to the typed value: a join (2) in a query that is not
    // a SELECT meets a count of 2, and 2 >= 2 resets it.
    if (m_nOperandKind >= m_tabs.GetItemCount())
        m_nOperandKind = DQ_OPERAND_LITERAL;
    if (m_pSheet)
        m_pSheet->FillQueryFields(&m_cmbFields);
    // Positions are settled only once every text is in, so the preset is looked up after the loop.
    for (const char* op : kOperatorTexts)
        m_cmbOperators.AddString(op);
    // The text carries the operator's meaning; a stored position is the fallback.
    const int op
        = m_strOperatorPreset.IsEmpty() ? -1 : m_cmbOperators.FindStringExact(-1, m_strOperatorPreset);
    m_cmbOperators.SetCurSel(op >= 0 ? op : m_nOperator);
    // The first entry that begins with the preset, else the first.
    const int field = m_strFieldPreset.IsEmpty() ? -1 : m_cmbFields.FindString(-1, m_strFieldPreset);
    m_cmbFields.SetCurSel(field >= 0 ? field : 0);
    // The tab index is used directly as the operand kind, so the tabs must stand in the order of
    // the DQ_OPERAND_ values. Selecting a tab from code sends no TCN_SELCHANGE, hence the explicit
    // ShowTab below, which needs the field and operator already chosen.
    m_tabs.SetCurSel(m_nOperandKind);
    ShowTab();
    return TRUE;
}

DBObject* DAddFilt::ChosenField() const
{
    const int index = m_cmbFields.GetCurSel();
    // FillQueryFields' item data is read as the field's node; null means that nothing is selected.
    return index < 0 ? nullptr : reinterpret_cast<DBObject*>(m_cmbFields.GetItemData(index));
}

CString DAddFilt::ChosenOperator() const
{
    // Stays empty without a selection, which the callers then treat as an operator with one
    // operand.
    CString text;
    const int index = m_cmbOperators.GetCurSel();
    if (index >= 0)
        m_cmbOperators.GetLBText(index, text);
    return text;
}

void DAddFilt::ShowTab()
{
    // Everything is hidden first, so the branches below only have to show boxes. Otherwise the
    // second box would stay after a change from BETWEEN to "=".
    jvcgi32::HideOperandBoxes(*this);
    for (int id : { IDC_OPERAND_CONTROL1, IDC_OPERAND_CONTROL2, IDC_OPERAND_JOIN1, IDC_OPERAND_JOIN2 })
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    const DBObject* field = ChosenField();
    const bool between = ChosenOperator() == "BETWEEN";
    CString label;
    if (field && m_nOperandKind == DQ_OPERAND_LITERAL) {
        // The boxes open on their presets, whatever was typed before.
        const OperandKind kind = jvcgi32::OperandKindOf(field->m_nDataType);
        label = LabelOf(field->m_nDataType);
        jvcgi32::ShowOperandBox(*this, kind, false, m_values[0]);
        if (between)
            jvcgi32::ShowOperandBox(*this, kind, true, m_values[1]);
    } else if (field) {
        const bool join = m_nOperandKind == DQ_OPERAND_FIELD;
        label = join ? "Field to join by" : "Form controls";
        CComboBox* combos = join ? m_cmbJoins : m_cmbControls;
        const CString* presets = join ? m_strJoinPreset : m_strControlPreset;
        for (int n = 0; n < (between ? 2 : 1); ++n) {
            CComboBox* combo = &combos[n];
            // This runs again at each change of tab, field or operator; without the reset the
            // entries would pile up.
            combo->ResetContent();
            if (join)
                m_pSheet->FillQueryFields(combo);
            else
                m_pSheet->FillFormControls(combo);
            SelectByText(*combo, presets[n]);
            combo->ShowWindow(SW_SHOW);
        }
    }
    // Both labels carry the same text, and it is empty when no field is chosen.
    SetDlgItemText(IDC_OPERAND_LABEL1, label);
    SetDlgItemText(IDC_OPERAND_LABEL2, label);
    GetDlgItem(IDC_OPERAND_LABEL2)->ShowWindow(between ? SW_SHOW : SW_HIDE);
}

void DAddFilt::OnFieldOrOperatorChange()
{
    ShowTab();
}

void DAddFilt::OnTabChange(NMHDR*, LRESULT* pResult)
{
    // Set before ShowTab, which picks the boxes by it; Checked and OnOK read it later.
    m_nOperandKind = m_tabs.GetCurSel();
    ShowTab();
    *pResult = 0;
}

// A composed text wins over the string id, so callers that pass one give 0 as the id. The constant
// false lets a check report and fail in one return statement.
bool DAddFilt::Refuse(UINT id, const CString& text)
{
    const CString message = text.IsEmpty() ? jvcgi32::g_module.String(id) : text;
    MessageBox(message, jvcgi32::g_module.String(IDS_CONDITION_CAPTION), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Stops at the first failure, so the user sees one message at a time. The field comes first
// because the later checks read its type.
bool DAddFilt::Checked()
{
    const DBObject* field = ChosenField();
    if (!field)
        return Refuse(IDS_CONDITION_NO_FIELD);
    const CString op = ChosenOperator();
    const int type = field->m_nDataType;
    const CString pattern = jvcgi32::g_module.String(IDS_CONDITION_OPERATION) + "\"" + op + "\"";
    if ((op == "BEGINS WITH" || op == "ENDS WITH" || op == "CONTAINS") && !IsStringType(type))
        return Refuse(0, pattern + jvcgi32::g_module.String(IDS_CONDITION_STRINGS_ONLY));
    // This also keeps BETWEEN away from Boolean fields, which is why the YES/NO check below looks
    // at the first box only.
    if (type == DB_TYPE_BOOLEAN && op != "=" && op != "<>")
        return Refuse(0, pattern + jvcgi32::g_module.String(IDS_CONDITION_NOT_BOOLEAN));
    if (m_nOperandKind == DQ_OPERAND_LITERAL && type == DB_TYPE_BOOLEAN) {
        CString text;
        GetDlgItemText(IDC_OPERAND_TEXT1, text);
        // Only this local copy is trimmed and raised, so " yes " passes while the box keeps what
        // was typed.
        text.TrimLeft();
        text.TrimRight();
        text.MakeUpper();
        if (text != "YES" && text != "NO")
            return Refuse(IDS_CONDITION_YES_NO);
    }
    if (m_nOperandKind == DQ_OPERAND_FIELD) {
        for (int n = 0; n < (op == "BETWEEN" ? 2 : 1); ++n) {
            const CComboBox& combo = m_cmbJoins[n];
            const int index = combo.GetCurSel();
            const auto* join = index < 0 ? nullptr : reinterpret_cast<DBObject*>(combo.GetItemData(index));
            // The types must be equal, not merely compatible: an Integer field cannot be joined to
            // a Double one. With BETWEEN both boxes must pass.
            if (!join || join->m_nDataType != type)
                return Refuse(IDS_CONDITION_TYPE_MISMATCH);
        }
    }
    // ShowTab fills both boxes from the same source, so the first one's count speaks for the
    // second too.
    if (m_nOperandKind == DQ_OPERAND_CONTROL && m_cmbControls[0].GetCount() == 0)
        return Refuse(IDS_CONDITION_NO_CONTROLS);
    return true;
}

void DAddFilt::OnOK()
{
    // Past this point a field is known to be selected, so its type and its list text can be read
    // without another test.
    if (!Checked())
        return;
    DBObject* field = ChosenField();
    const bool between = ChosenOperator() == "BETWEEN";
    // TRUE means from the boxes into the members.
    CDataExchange dx(this, TRUE);
    try {
        for (int n = 0; n < (between ? 2 : 1); ++n) {
            m_pControl[n] = nullptr;
            m_pJoin[n] = nullptr;
            if (m_nOperandKind == DQ_OPERAND_LITERAL) {
                m_strOperand[n] = jvcgi32::ExchangeOperand(
                    &dx, jvcgi32::OperandKindOf(field->m_nDataType), n == 1, m_values[n]);
                continue;
            }
            const bool join = m_nOperandKind == DQ_OPERAND_FIELD;
            CComboBox* combo = join ? &m_cmbJoins[n] : &m_cmbControls[n];
            const int index = combo->GetCurSel();
            if (index >= 0) {
                // The entry's text is kept beside the pointer; the Criteria page later replaces a
                // form field's text if the field was renamed.
                combo->GetLBText(index, m_strOperand[n]);
                const DWORD_PTR data = combo->GetItemData(index);
                if (join)
                    m_pJoin[n] = reinterpret_cast<DBObject*>(data);
                else
                    m_pControl[n] = reinterpret_cast<DR_FrmFldPrp*>(data);
            }
        }
    } catch (CUserException* e) {
        // The exception object must be freed here. EndDialog is not reached, so the dialog stays
        // open, and the next OK overwrites whatever the loop had stored.
        e->Delete();
        return; // the exchange showed its message and put the focus on the box
    }
    // WriteInto copies both operands whatever the operator, so a single-operand condition needs an
    // empty second one.
    if (!between)
        m_strOperand[1].Empty();
    m_pField = field;
    m_nOperator = m_cmbOperators.GetCurSel();
    m_strOperator = ChosenOperator();
    m_cmbFields.GetLBText(m_cmbFields.GetCurSel(), m_strField);
    EndDialog(IDOK);
}

void DAddFilt::OnDestroy()
{
    // Saved while the window still exists; OK and Cancel both pass through here.
    SaveDialogPosition(kAddFiltPositionKey, m_hWnd);
    CDialog::OnDestroy();
}

// Must run before DoModal, since OnInitDialog and ShowTab read these members.
void DAddFilt::PresetFrom(const DQueryCondition& element)
{
    m_nOperator = element.m_nOperator;
    m_strOperatorPreset = element.m_strOperator;
    m_strFieldPreset = TableFieldName(element.m_pField);
    m_nOperandKind = element.m_nOperandKind;
    const CString operands[2] = { element.m_strOperand1, element.m_strOperand2 };
    switch (element.m_nOperandKind) {
    case DQ_OPERAND_LITERAL: {
        // A Char field gets no preset.
        const int type = element.m_pField ? element.m_pField->m_nDataType : DB_TYPE_CHAR;
        // Both values are preset even without BETWEEN; ShowTab shows the second only when the
        // operator asks for it.
        if (type != DB_TYPE_CHAR)
            for (int n = 0; n < 2; ++n)
                m_values[n].Preset(jvcgi32::OperandKindOf(type), operands[n]);
        break;
    }
    case DQ_OPERAND_FIELD:
        m_strJoinPreset[0] = TableFieldName(element.m_pOperandField1);
        m_strJoinPreset[1] = TableFieldName(element.m_pOperandField2);
        break;
    default:
        m_strControlPreset[0] = operands[0];
        m_strControlPreset[1] = operands[1];
        break;
    }
}

// May overwrite an element that held another kind of operand. The links that the current kind does
// not use are therefore set to null or 0: a join edited into a typed value keeps no operand field.
void DAddFilt::WriteInto(DQueryCondition& element, DQueryWorkSet& work) const
{
    element.m_nItemKind = DQ_ITEM_CONDITION;
    element.m_pField = m_pField;
    element.m_pTable = m_pField ? m_pField->m_pParent : nullptr;
    element.m_pTableElement = work.FindTableElement(element.m_pTable);
    element.TakeNamesFromNodes();
    element.m_nDataTypeNumber = m_pField ? m_pField->m_nDataType : 0;
    element.m_nOperator = m_nOperator;
    element.m_strOperator = m_strOperator;
    element.m_strVar0 = m_strField;
    element.m_strOperand1 = m_strOperand[0];
    element.m_strOperand2 = m_strOperand[1];
    element.m_nOperandKind = m_nOperandKind;
    element.m_pOperandField1 = m_nOperandKind == DQ_OPERAND_FIELD ? m_pJoin[0] : nullptr;
    element.m_pOperandField2 = m_nOperandKind == DQ_OPERAND_FIELD ? m_pJoin[1] : nullptr;
    // A form field is stored by object ID, with 0 for none. DR_SQL::OnDeleteControl finds the
    // conditions to remove by these IDs.
    element.m_nControlID1
        = m_nOperandKind == DQ_OPERAND_CONTROL && m_pControl[0] ? m_pControl[0]->GetObjectID() : 0;
    element.m_nControlID2
        = m_nOperandKind == DQ_OPERAND_CONTROL && m_pControl[1] ? m_pControl[1]->GetObjectID() : 0;
}
