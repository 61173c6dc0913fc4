// The property dialogs of the check box, the radio button group member and the push button,
// and the fields' RunPropertiesDialog over the common frame.
#include <jvcgi32/ButtonFields.h>

#include "FormIds.h"
#include "LibraryModule.h"
#include "PropertyFrame.h"

using jvcgi32::FieldDialog;
using jvcgi32::RunPropertyFrame;
using jvcgi32::ShowFieldDialog;
using jvcgi32::TakeChange;

namespace jvcgi32 {

// Edits a check box, radio button or push button through a dialog run inside RunPropertyFrame.
// Each RunPropertiesDialog hands the frame a callback that loads the field's state into the
// dialog, shows it with ShowFieldDialog, and writes the state back only if that succeeds. The
// callback's result tells the frame whether the edit went through, and it is true even when the
// state stayed the same. The dialog classes add just their own button state to what FieldDialog
// exchanges. A radio button also changes other fields, as checking it unchecks the rest of its
// group.
class CheckBoxDialog : public FieldDialog {
public:
    CheckBoxDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog({ IDD_CHECKBOX, "jvcgi32\\CheckBoxDialog", "CheckBoxProperties", IDC_CHECKBOX_NAME,
                          IDC_CHECKBOX_VALUE, IDC_CHECKBOX_EXTRA },
            checker, extra)
    {
    }

    // An int because DDX_Check exchanges one: 0 is clear, 1 is checked.
    int m_bChecked = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        DDX_Check(pDX, IDC_CHECKBOX_CHECKED, m_bChecked);
    }
};

class RadioButtonDialog : public FieldDialog {
public:
    RadioButtonDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog({ IDD_RADIOBUTTON, "jvcgi32\\RadioButtonDialog", "RadioButtonGroupProperties",
                          IDC_RADIO_NAME, IDC_RADIO_VALUE, IDC_RADIO_EXTRA },
            checker, extra)
    {
    }

    int m_bSelected = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        DDX_Check(pDX, IDC_RADIO_SELECTED, m_bSelected);
    }

    // Members of a group share one name, so acceptance here goes by GroupMemberIsAccepted and the
    // member's value.
    bool IsAccepted() override { return GroupMemberIsAccepted(m_strValue); }
};

class PushButtonDialog : public FieldDialog {
public:
    PushButtonDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog({ IDD_PUSHBUTTON, "jvcgi32\\PushButtonDialog", "PushButtonProperties",
                          IDC_PUSHBUTTON_NAME, IDC_PUSHBUTTON_VALUE, IDC_PUSHBUTTON_EXTRA },
            checker, extra)
    {
    }

    int m_nButtonType = -1; // the radio group: 0 Reset, 1 Submit

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        // Names the first button of the group; the index counts on from it in tab order, so Reset
        // must stay ahead of Submit in the template.
        DDX_Radio(pDX, IDC_PUSHBUTTON_RESET, m_nButtonType);
    }
};

} // namespace jvcgi32

unsigned short DR_CheckBox::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(
        *this, IDS_CHECKBOX_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::CheckBoxDialog dialog(&checker, extraAttributes);
            dialog.m_bChecked = m_state == R_CHECKED;
            // Leaving here keeps m_state as it was, since the write-back comes after.
            if (!ShowFieldDialog(dialog, *this, &m_value))
                return false;
            const R_ChkStat state = dialog.m_bChecked ? R_CHECKED : R_UNCHECKED;
            // The flag follows the new state, so that ticking and clearing the box are reported as
            // different changes.
            TakeChange(*this, m_state, state, state == R_CHECKED ? R_CHG_CHECKED : R_CHG_UNCHECKED);
            return true;
        });
}

unsigned short DR_RadioButton::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(*this, IDS_RADIO_UNDO, wrappers, wrapper, mode, out,
        [&](FieldNameChecker& checker, DUndoState& undo) {
            jvcgi32::RadioButtonDialog dialog(&checker, extraAttributes);
            dialog.m_bSelected = m_state == R_CHECKED;
            if (!ShowFieldDialog(dialog, *this, &m_value))
                return false;
            const R_ChkStat state = dialog.m_bSelected ? R_CHECKED : R_UNCHECKED;
            // Still true, because the dialog may have changed other properties; the rest of the
            // group is left alone.
            if (state == m_state)
                return true;
            m_state = state;
            // Clearing a member selects no other in its place, so a group can end up without a
            // selection.
            if (state == R_UNCHECKED) {
                AddChanges(R_CHG_UNCHECKED);
                return true;
            }
            AddChanges(R_CHG_CHECKED);
            // One selected member per group. The members unchecked here are recorded in the
            // same action, so that undo brings the group's selection back whole.
            const CString name = GetName();
            // The cast is unchecked: callers must pass a DR_FrmFldPrpArray or null, and null skips
            // the loop.
            auto* list = static_cast<DR_FrmFldPrpArray*>(wrappers);
            for (INT_PTR i = 0; list && i < list->GetSize(); ++i) {
                DR_FormField* other = list->GetAt(i) ? list->GetAt(i)->GetField() : nullptr;
                // With A checked and B and C clear under one name, checking B gets past this test
                // for A only. C is already clear and needs no undo step; a check box of the same
                // name is not a member.
                if (!other || other == this || other->GetType() != R_FF_RADIOBUTTON
                    || other->GetName() != name || other->GetCheckState() != R_CHECKED)
                    continue;
                // Added before the state changes, so that the step is made while the other button
                // is still checked.
                undo.Add(new DR_FieldPropEditUndoStep(other));
                other->SetCheckState(R_UNCHECKED);
                // Recorded on this field, not on the other one: its own edit reached beyond
                // itself.
                AddChanges(R_CHG_OTHER);
            }
            return true;
        });
}

unsigned short DR_PushButton::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(*this, IDS_PUSHBUTTON_UNDO, wrappers, wrapper, mode, out,
        [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::PushButtonDialog dialog(&checker, extraAttributes);
            // The enum value serves directly as the button index and is cast back below, so
            // R_ButType has to keep Reset at 0 and Submit at 1.
            dialog.m_nButtonType = m_buttonType;
            // The label sets the button's width.
            if (!ShowFieldDialog(
                    dialog, *this, &m_value, static_cast<unsigned short>(R_CHG_VALUE | R_CHG_HSIZE)))
                return false;
            const R_ButType type = static_cast<R_ButType>(dialog.m_nButtonType);
            TakeChange(*this, m_buttonType, type, R_CHG_BUTTONTYPE);
            return true;
        });
}
