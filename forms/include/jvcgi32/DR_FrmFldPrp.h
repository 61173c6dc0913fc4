// DR_FrmFldPrp, the field wrapper through which the host keeps every form field of a page; the
// undo step of a property edit; and the name checker the property dialogs use.
#pragma once

#include <jvcgi32/DR_FormField.h>

#include <classlib/Array.h>
#include <jvword32/DUndo.h>

#include <memory>

class JVCGI32_API DR_FrmFldPrp : public DR_Entity {
public:
    DR_FrmFldPrp();
    // Takes ownership of the field.
    explicit DR_FrmFldPrp(DR_FormField* field);
    // A new field of that kind; a kind outside 0-8 leaves the wrapper without a field.
    explicit DR_FrmFldPrp(R_FFType type);
    // A new wrapper holding a copy of the source's field (fresh default name, form id 0).
    DR_FrmFldPrp(DR_FrmFldPrp& other);
    explicit DR_FrmFldPrp(DR_FrmFldPrp* other);
    ~DR_FrmFldPrp() override;
    DR_FrmFldPrp& operator=(const DR_FrmFldPrp&) = delete;

    void ProcessNotification(r_message*) override { }
    int SaveContent(DRIFF& riff, int flag) override;
    int LoadContent(DRIFF& riff) override;
    virtual void CopyExactContent(DR_FrmFldPrp*) { }
    virtual void SwapContents(DR_FrmFldPrp* other);

    // The held field, null when there is none.
    DR_FormField* GetField() const { return m_field.get(); }
    static DR_FormField* CreateField(R_FFType type);
    // Whether the field blocks the DRIFF stands on store a kind, read whole, that this library
    // does not know: a wrapper holds no field for them, yet they are no damage.
    static bool StoresUnknownKind(DRIFF& riff);

    DR_FrmFldPrp* Copy() { return new DR_FrmFldPrp(this); }
    DR_FrmFldPrp* Paste(DR_FieldAttachParam param);
    void Attach(DR_FieldAttachParam param);
    DR_FieldAttachParam Detach(UNDO_MODE mode, void** out);

    // Runs the field's property dialog; `wrappers` is the form's list, this wrapper included,
    // `extraAttributes` the host's string of extra HTML tag attributes for the field.
    unsigned short AskUser(
        CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>* wrappers, CString* extraAttributes, UNDO_MODE mode, void** out);

    // Forwarders to the held field; a wrapper without a field answers the base defaults.
    CString GetName() { return m_field ? m_field->GetName() : CString(); }
    void SetName(CString name)
    {
        if (m_field)
            m_field->SetName(name);
    }
    R_FFType GetFieldType() { return m_field ? m_field->GetType() : R_FF_NONE; }
    int FieldIsChanged() { return m_field ? m_field->FieldIsChanged() : 0; }
    int FieldIsDeleted() { return m_field ? m_field->FieldIsDeleted() : 0; }
    int NameIsChanged() { return m_field ? m_field->NameIsChanged() : 0; }
    int ValueIsChanged() { return m_field ? m_field->ValueIsChanged() : 0; }
    int LabelIsChanged() { return m_field ? m_field->LabelIsChanged() : 0; }
    int SelectionIsChanged() { return m_field ? m_field->SelectionIsChanged() : 0; }
    int IsChecked() { return m_field ? m_field->IsChecked() : 0; }
    int IsUnChecked() { return m_field ? m_field->IsUnChecked() : 0; }
    int HSizeIsChanged() { return m_field ? m_field->HSizeIsChanged() : 0; }
    int VSizeIsChanged() { return m_field ? m_field->VSizeIsChanged() : 0; }
    CString GetValue(int index) { return m_field ? m_field->GetValue(index) : CString(); }
    CString GetLabel(int index) { return m_field ? m_field->GetLabel(index) : CString(); }
    R_InpMode GetInpMode() { return m_field ? m_field->GetInpMode() : R_INP_NONE; }
    unsigned short GetTxtMaxLng() { return m_field ? m_field->GetTxtMaxLng() : 0; }
    unsigned short GetHSize() { return m_field ? m_field->GetHSize() : 0; }
    unsigned short GetVSize() { return m_field ? m_field->GetVSize() : 0; }
    R_ButType GetButtonType() { return m_field ? m_field->GetButtonType() : R_BUT_NONE; }
    R_ChkStat GetCheckState() { return m_field ? m_field->GetCheckState() : R_CHK_NONE; }
    unsigned short GetNumberOfItems() { return m_field ? m_field->GetNumberOfItems() : 0; }
    R_ItmStat GetItemState(int index) { return m_field ? m_field->GetItemState(index) : R_ITEM_NONE; }
    int IsMultSelect() { return m_field ? m_field->IsMultSelect() : 0; }
    int SetValue(CString value, int index) { return m_field ? m_field->SetValue(value, index) : 0; }
    int SetLabel(CString label, int index) { return m_field ? m_field->SetLabel(label, index) : 0; }
    int SetInpMode(R_InpMode mode) { return m_field ? m_field->SetInpMode(mode) : 0; }
    int SetTxtMaxLng(unsigned short length) { return m_field ? m_field->SetTxtMaxLng(length) : 0; }
    int SetHSize(unsigned short size) { return m_field ? m_field->SetHSize(size) : 0; }
    int SetVSize(unsigned short size) { return m_field ? m_field->SetVSize(size) : 0; }
    int SetButtonType(R_ButType type) { return m_field ? m_field->SetButtonType(type) : 0; }
    int SetCheckState(R_ChkStat state) { return m_field ? m_field->SetCheckState(state) : 0; }
    int SetItemState(R_ItmStat state, int index) { return m_field ? m_field->SetItemState(state, index) : 0; }
    int SetMultSelect(int multiple) { return m_field ? m_field->SetMultSelect(multiple) : 0; }

private:
    using DR_Entity::CopyExactContent;
    using DR_Entity::SwapContents;

    std::unique_ptr<DR_FormField> m_field;
};

using DR_FrmFldPrpArray = CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>;

// Records a property edit: a snapshot of the field before the dialog, swapped in on undo and
// swapped back on redo.
class JVCGI32_API DR_FieldPropEditUndoStep : public DUndoStep {
public:
    explicit DR_FieldPropEditUndoStep(DR_FormField* field);
    ~DR_FieldPropEditUndoStep() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    DR_FormField* m_field; // not owned: the field outlives its history
    std::unique_ptr<DR_FormField> m_copy;
};

// Whether a name (or a radio group member's name and value) is taken by another field of the
// form. Fields of every kind count; texts compare exactly.
class JVCGI32_API FieldNameChecker {
public:
    FieldNameChecker(DR_FrmFldPrpArray* wrappers, DR_FrmFldPrp* own)
        : m_own(own)
        , m_wrappers(wrappers)
    {
    }

    int IsNameUnique(CString name);
    int IsGroupValueUnique(CString name, CString value);

private:
    DR_FrmFldPrp* m_own;
    DR_FrmFldPrpArray* m_wrappers;
};
