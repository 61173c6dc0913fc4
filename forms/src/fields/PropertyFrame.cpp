// The property-edit frame and the parts the field dialogs share.
#include "PropertyFrame.h"

#include "FormIds.h"
#include "LibraryModule.h"

#include <jv32/Settings.h>

namespace jvcgi32 {

// Runs the property dialogs of form fields, from the undo action to the change bits.
// RunPropertyFrame opens the undo scope, snapshots an existing field, clears its change bits and
// calls the dialog's own function, which can use ShowFieldDialog to fill a FieldDialog and write
// the name and value back after OK. FieldDialog closes on OK only once the data exchange and
// IsAccepted both pass. A new field gets no snapshot; when it is cancelled it is marked deleted
// and its default name number is given back.
unsigned short RunPropertyFrame(DR_FormField& field, UINT undoNameId, void* wrappers, void* wrapper,
    UNDO_MODE mode, void** out, const PropertyDialogRun& run)
{
    const std::string undoName = g_module.Text(undoNameId);
    DUndoState undo(mode, out, undoName.c_str());
    const bool isNew = field.IsNew() != 0;
    // The snapshot has to come before `run`, which writes into the field as soon as the dialog is
    // accepted.
    if (!isNew)
        undo.Add(new DR_FieldPropEditUndoStep(&field));
    FieldNameChecker checker(static_cast<DR_FrmFldPrpArray*>(wrappers), static_cast<DR_FrmFldPrp*>(wrapper));
    field.ResetChanges();
    const bool ok = run(checker, undo);
    if (!ok && isNew) {
        field.SetChanges(R_CHG_DELETED);
        field.ResetDefaultUniqueName();
    }
    // Passes 1 only for an existing field that was confirmed with a real change; Cancel, OK
    // without a change, and a new field all pass 0.
    undo.Exit(nullptr, ok && field.FieldIsChanged() && !isNew ? 1 : 0);
    if (ok)
        field.SetConfirmed();
    return static_cast<unsigned short>(field.FieldIsChanged());
}

BEGIN_MESSAGE_MAP(FieldDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

FieldDialog::FieldDialog(const FieldDialogLayout& layout, FieldNameChecker* checker, CString* extraAttributes)
    : CDialog(layout.templateId)
    , m_checker(checker)
    , m_layout(layout)
    , m_btnHelp(layout.helpTopic)
    , m_extraAttributes(extraAttributes)
{
}

void FieldDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Text(pDX, static_cast<int>(m_layout.nameId), m_strName);
    if (m_layout.valueId)
        DDX_Text(pDX, static_cast<int>(m_layout.valueId), m_strValue);
}

BOOL FieldDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(m_layout.positionKey, m_hWnd);
    return TRUE;
}

BOOL FieldDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == m_layout.extraId && HIWORD(wParam) == BN_CLICKED) {
        // Without a string to edit, the click is still answered TRUE and nothing opens.
        if (m_extraAttributes) {
            ExtraHtmlDialog extra(this, m_extraAttributes);
            extra.DoModal();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void FieldDialog::OnOK()
{
    // A failed exchange, such as a size of 0, stops here before the name rules run. CDialog::OnOK
    // is not called because it would exchange the data again.
    if (UpdateData(TRUE) && IsAccepted())
        EndDialog(IDOK);
}

void FieldDialog::OnDestroy()
{
    SaveDialogPosition(m_layout.positionKey, m_hWnd);
    CDialog::OnDestroy();
}

bool FieldDialog::NameIsBlank()
{
    // Trims a copy, so the check leaves m_strName as typed: "   " is blank, while "City " passes
    // and keeps its space.
    CString trimmed = m_strName;
    trimmed.TrimRight();
    if (!trimmed.IsEmpty())
        return false;
    Refuse(IDS_FORM_BLANK_NAME);
    return true;
}

bool FieldDialog::NameIsAccepted()
{
    if (NameIsBlank())
        return false;
    if (m_checker && !m_checker->IsNameUnique(m_strName)) {
        Refuse(IDS_FORM_NAME_NOT_UNIQUE);
        return false;
    }
    return true;
}

bool FieldDialog::GroupMemberIsAccepted(const CString& value)
{
    if (NameIsBlank())
        return false;
    // Members of a group may share a name, so the pair of name and value is what must be unique.
    if (m_checker && !m_checker->IsGroupValueUnique(m_strName, value)) {
        Refuse(IDS_RADIO_VALUE_NOT_UNIQUE);
        return false;
    }
    return true;
}

void FieldDialog::Refuse(UINT messageId)
{
    MessageBox(g_module.String(messageId), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

namespace {
constexpr int kMinFieldSize = 1;
constexpr int kMaxFieldSize = 32767;
}

void FieldDialog::ExchangeSize(
    CDataExchange* pDX, UINT editId, UINT spinId, CSpinButtonCtrl& spin, int& value)
{
    DDX_Control(pDX, static_cast<int>(spinId), spin);
    DDX_Text(pDX, static_cast<int>(editId), value);
    // Must directly follow the DDX_Text of the same box, because a failed range check puts the
    // focus back on the control exchanged last.
    DDV_MinMaxInt(pDX, value, kMinFieldSize, kMaxFieldSize);
}

void FieldDialog::SetUpSize(CSpinButtonCtrl& spin, int value)
{
    // The range goes first, since a spin control holds its position to the range in force.
    spin.SetRange32(kMinFieldSize, kMaxFieldSize);
    spin.SetPos(value);
}

bool ShowFieldDialog(FieldDialog& dialog, DR_FormField& field, CString* value, unsigned short valueChange)
{
    dialog.m_strName = field.GetName();
    if (value)
        dialog.m_strValue = *value;
    {
        // Lives only as long as this block, so the library's resources are in use for the dialog
        // but no longer when the field is written.
        const auto resources = g_module.UseResources();
        if (dialog.DoModal() != IDOK)
            return false;
    }
    CString name = field.GetName();
    // The name is reached through accessors, so the comparison runs on a local copy that SetName
    // then stores.
    TakeChange(field, name, dialog.m_strName, R_CHG_NAME);
    field.SetName(name);
    if (value)
        TakeChange(field, *value, dialog.m_strValue, valueChange);
    return true;
}

ExtraHtmlDialog::ExtraHtmlDialog(CWnd* parent, CString* attributes)
    : CDialog(IDD_EXTRAHTML, parent)
    , m_btnHelp("extrahtml")
    , m_attributes(attributes)
{
}

void ExtraHtmlDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Text(pDX, IDC_EXTRAHTML_EDIT, m_strText);
}

BOOL ExtraHtmlDialog::OnInitDialog()
{
    // Set before the base call, whose initial exchange copies m_strText into the edit box.
    m_strText = *m_attributes;
    return CDialog::OnInitDialog();
}

void ExtraHtmlDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    *m_attributes = m_strText;
    EndDialog(IDOK);
}

} // namespace jvcgi32
