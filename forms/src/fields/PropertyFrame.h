// The frame every field property dialog runs in: the undo action named after the dialog, the
// snapshot of the field, the name checker, and what stays on OK and on Cancel; and the parts
// the dialogs share (position, Help button, "Extra HTML..." button, name rules).
#pragma once

#include <jvcgi32/DR_FrmFldPrp.h>

#include <classlib/Controls.h>
#include <classlib/DataExchange.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

#include <functional>

namespace jvcgi32 {

// Shows the field's dialog; on OK stores what changed into the field with its change bits and
// answers true. `undo` is the frame's scope, for the other fields the same edit changes.
using PropertyDialogRun = std::function<bool(FieldNameChecker& checker, DUndoState& undo)>;

unsigned short RunPropertyFrame(DR_FormField& field, UINT undoNameId, void* wrappers, void* wrapper,
    UNDO_MODE mode, void** out, const PropertyDialogRun& run);

// Stores `dialogValue` into `fieldValue` and sets `flag` when the two differ.
template <class T>
void TakeChange(DR_FormField& field, T& fieldValue, const T& dialogValue, unsigned short flag)
{
    if (fieldValue == dialogValue)
        return;
    fieldValue = dialogValue;
    field.AddChanges(flag);
}

// Where a field dialog comes from and the controls every one of them has.
struct FieldDialogLayout {
    UINT templateId;
    const char* positionKey;
    const char* helpTopic;
    UINT nameId;
    UINT valueId; // 0 for a dialog without a value box
    UINT extraId; // the "Extra HTML..." button
};

// The base of the field dialogs: name and value boxes, position, Help and "Extra HTML...", and
// OK once the data is exchanged and the name rules pass.
class FieldDialog : public CDialog {
public:
    FieldDialog(const FieldDialogLayout& layout, FieldNameChecker* checker, CString* extraAttributes);

    CString m_strName;
    CString m_strValue;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy();

    // The checks OK runs after the exchange; showing the message of the first broken.
    virtual bool IsAccepted() { return NameIsAccepted(); }

    // The name rules in their order: not blank once trailing white space is set aside, then
    // not used by another field (a radio group member: not with the same value). Shows the
    // message of the first rule broken.
    bool NameIsBlank();
    bool NameIsAccepted();
    bool GroupMemberIsAccepted(const CString& value);
    void Refuse(UINT messageId);

    // A size box with its spin buttons, held to 1..32767: exchanged, and set up at init.
    static void ExchangeSize(CDataExchange* pDX, UINT editId, UINT spinId, CSpinButtonCtrl& spin, int& value);
    static void SetUpSize(CSpinButtonCtrl& spin, int value);

    FieldNameChecker* m_checker;

private:
    FieldDialogLayout m_layout;
    DHelpButton m_btnHelp;
    CString* m_extraAttributes;

    DECLARE_MESSAGE_MAP()
};

// Shows `dialog` over the library's resources with the field's name and `*value`; on OK takes
// both back into the field with their change bits (`valueChange` for the value) and answers
// true. `value` is null for a dialog without a value box.
bool ShowFieldDialog(
    FieldDialog& dialog, DR_FormField& field, CString* value, unsigned short valueChange = R_CHG_VALUE);

// Edits the host's string of extra HTML tag attributes; OK writes it at once.
class ExtraHtmlDialog : public CDialog {
public:
    ExtraHtmlDialog(CWnd* parent, CString* attributes);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    DHelpButton m_btnHelp;
    CString* m_attributes;
    CString m_strText;
};

} // namespace jvcgi32
