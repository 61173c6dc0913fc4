// The property-edit frame and the parts the field dialogs share.
#include "PropertyFrame.h"

#include "FormIds.h"
#include "LibraryModule.h"

#include <jv32/Settings.h>

namespace jvcgi32 {

// Shared run of a field dialog: `run` shows it and stores the edits, and the change bits gathered
// meanwhile decide the undo result and the return value. `wrappers` and `wrapper` are cast without
// a check, so they must point to a DR_FrmFldPrpArray and a DR_FrmFldPrp.
unsigned short RunPropertyFrame(DR_FormField& field, UINT undoNameId, void* wrappers, void* wrapper,
    UNDO_MODE mode, void** out, const PropertyDialogRun& run)
{
    const std::string undoName = g_module.Text(undoNameId);
    DUndoState undo(mode, out, undoName.c_str());
    const bool isNew = field.IsNew() != 0;
    // The snapshot must be taken before `run`, which writes into the field; taken later it would
    // hold the edited values. A new field gets none.
    if (!isNew)
        undo.Add(new DR_FieldPropEditUndoStep(&field));
    FieldNameChecker checker(static_cast<DR_FrmFldPrpArray*>(wrappers), static_cast<DR_FrmFldPrp*>(wrapper));
    // Bits left from an earlier edit would otherwise count as changes of this one.
    field.ResetChanges();
    const bool ok = run(checker, undo);
    // Cancel on a new field marks it deleted, and this comes before the bits are read for the
    // return value.
    if (!ok && isNew) {
        field.SetChanges(R_CHG_DELETED);
        field.ResetDefaultUniqueName();
    }
    // The result is 1 only for an existing field that was really changed: OK with nothing edited
    // sets no bits and gives 0, as Cancel does.
    undo.Exit(nullptr, ok && field.FieldIsChanged() && !isNew ? 1 : 0);
    if (ok)
        field.SetConfirmed();
    return static_cast<unsigned short>(field.FieldIsChanged());
}

BEGIN_MESSAGE_MAP(FieldDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

FieldDialog::FieldDialog(UINT templateId, const char* positionKey, const char* helpTopic, UINT extraButtonId,
    FieldNameChecker* checker, CString* extraAttributes)
    : CDialog(templateId)
    , m_checker(checker)
    , m_positionKey(positionKey)
    , m_btnHelp(helpTopic)
    , m_extraButtonId(extraButtonId)
    , m_extraAttributes(extraAttributes)
{
}

void FieldDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
}

BOOL FieldDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RestoreDialogPosition(m_positionKey, m_hWnd);
    return TRUE;
}

BOOL FieldDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The button's id differs per dialog and comes through the constructor, so it is matched here
    // rather than in the message map.
    if (LOWORD(wParam) == m_extraButtonId && HIWORD(wParam) == BN_CLICKED) {
        // Without a string to edit the click is still consumed, but nothing opens.
        if (m_extraAttributes) {
            ExtraHtmlDialog extra(this, m_extraAttributes);
            extra.DoModal();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void FieldDialog::OnDestroy()
{
    SaveDialogPosition(m_positionKey, m_hWnd);
    CDialog::OnDestroy();
}

bool FieldDialog::NameIsBlank()
{
    // Only the copy is trimmed: a name typed with a trailing space passes and keeps that space in
    // m_strName.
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
    // Members of a radio group share a name, so the check below is on the pair of name and value
    // rather than on the name alone.
    if (NameIsBlank())
        return false;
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
    // The text has to be in place before the base call, whose data exchange copies it into the
    // edit control.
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
