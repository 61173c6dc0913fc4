// The frame every field property dialog runs in: the undo action named after the dialog, the
// snapshot of the field, the name checker, and what stays on OK and on Cancel; and the parts
// the dialogs share (position, Help button, "Extra HTML..." button, name rules).
#pragma once

#include <jvcgi32/DR_FrmFldPrp.h>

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

// The base of the field dialogs.
class FieldDialog : public CDialog {
public:
    FieldDialog(UINT templateId, const char* positionKey, const char* helpTopic, UINT extraButtonId,
        FieldNameChecker* checker, CString* extraAttributes);

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();

    // The name rules in their order: not blank once trailing white space is set aside, then
    // not used by another field (a radio group member: not with the same value). Shows the
    // message of the first rule broken.
    bool NameIsBlank();
    bool NameIsAccepted();
    bool GroupMemberIsAccepted(const CString& value);
    void Refuse(UINT messageId);

    FieldNameChecker* m_checker;

private:
    const char* m_positionKey;
    DHelpButton m_btnHelp;
    UINT m_extraButtonId;
    CString* m_extraAttributes;

    DECLARE_MESSAGE_MAP()
};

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
