// DR_FormField: the base of the nine HTML form field classes. It keeps what every field has
// (name, kind, form, first-dialog flag, change flags), stores it, and declares the accessors
// the field wrapper forwards to; the host writes a page's HTML from those accessors.
#pragma once

#include <jvcgi32/DR_Entity.h>

#include <cstdint>

enum R_FFType : int32_t {
    R_FF_NONE = -1,
    R_FF_TEXTLINE = 0,
    R_FF_PUSHBUTTON = 1,
    R_FF_CHECKBOX = 2,
    R_FF_RADIOBUTTON = 3,
    R_FF_LISTBOX = 4,
    R_FF_COMBOBOX = 5,
    R_FF_TEXTBOX = 6,
    R_FF_IMAGE = 7,
    R_FF_HIDDEN = 8,
};
enum R_ChkStat : int32_t { R_CHK_NONE = -1, R_UNCHECKED = 0, R_CHECKED = 1 };
enum R_ButType : int32_t { R_BUT_NONE = -1, R_BUT_RESET = 0, R_BUT_SUBMIT = 1 };
// A text line's input: 1 plain, 0 hidden (password).
enum R_InpMode : int32_t { R_INP_NONE = -1, R_INP_PASSWORD = 0, R_INP_PLAIN = 1 };
enum R_ItmStat : int32_t { R_ITEM_NONE = -1, R_ITEM_UNSELECTED = 0, R_ITEM_SELECTED = 1 };

// The bits of the change flags: what the last property dialog changed.
enum R_ChgFlags : uint16_t {
    R_CHG_DELETED = 0x0001, // the first property dialog was cancelled: the host drops the field
    R_CHG_NAME = 0x0010,
    R_CHG_VALUE = 0x0020,
    R_CHG_SELECTION = 0x0040,
    R_CHG_CHECKED = 0x0080,
    R_CHG_UNCHECKED = 0x0100,
    R_CHG_HSIZE = 0x0200,
    R_CHG_VSIZE = 0x0400,
    R_CHG_BUTTONTYPE = 0x0800,
    R_CHG_LABEL = 0x1000,
    R_CHG_OTHER = 0x8000,
};

class JVCGI32_API DR_FieldAttachParam : public DR_AttachParam {
public:
    DR_FieldAttachParam() = default;
    explicit DR_FieldAttachParam(unsigned long formId)
        : m_formId(formId)
    {
    }
    DR_FieldAttachParam(const DR_FieldAttachParam&) = default;
    explicit DR_FieldAttachParam(const DR_FieldAttachParam* other)
        : m_formId(other ? other->m_formId : 0)
    {
    }
    DR_FieldAttachParam& operator=(const DR_FieldAttachParam&) = default;

    unsigned long m_formId = 0;
};

class JVCGI32_API DR_FormField : public DR_Entity {
public:
    DR_FormField();
    explicit DR_FormField(unsigned long formId);
    // Type, change flags and first-dialog flag come from the source; name and form do not.
    DR_FormField(DR_FormField& other);
    explicit DR_FormField(DR_FormField* other);
    ~DR_FormField() override;
    DR_FormField& operator=(DR_FormField& other);

    int SaveContent(DRIFF& riff, int flag) override;
    int LoadContent(DRIFF& riff) override;

    virtual CString GetValue(int index);
    virtual CString GetLabel(int index);
    virtual R_InpMode GetInpMode() { return R_INP_NONE; }
    virtual unsigned short GetTxtMaxLng() { return 0; }
    virtual unsigned short GetHSize() { return 1; }
    virtual unsigned short GetVSize() { return 1; }
    virtual R_ButType GetButtonType() { return R_BUT_NONE; }
    virtual R_ChkStat GetCheckState() { return R_CHK_NONE; }
    virtual unsigned short GetNumberOfItems() { return 1; }
    virtual R_ItmStat GetItemState(int) { return R_ITEM_NONE; }
    virtual int IsMultSelect() { return 0; }
    virtual CString GetDefaultUniqueName() = 0;
    virtual int SetValue(CString, int) { return 0; }
    virtual int SetLabel(CString, int) { return 0; }
    virtual int SetInpMode(R_InpMode) { return 0; }
    virtual int SetTxtMaxLng(unsigned short) { return 0; }
    virtual int SetHSize(unsigned short) { return 0; }
    virtual int SetVSize(unsigned short) { return 0; }
    virtual int SetButtonType(R_ButType) { return 0; }
    virtual int SetCheckState(R_ChkStat) { return 0; }
    virtual int SetItemState(R_ItmStat, int) { return 0; }
    virtual int SetMultSelect(int) { return 0; }
    virtual void ResetDefaultUniqueName() = 0;
    // Runs the field's property dialog inside its undo action; returns the change flags.
    // `wrappers` is the form's CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>*, `wrapper` this field's.
    virtual unsigned short RunPropertiesDialog(
        void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
        = 0;
    virtual DR_FormField* Copy() = 0;
    // The entity's forms stay callable beside the field's own.
    using DR_Entity::CopyContent;
    using DR_Entity::CopyExactContent;
    using DR_Entity::SwapContents;
    virtual void CopyContent(DR_FormField* source);
    virtual void CopyExactContent(DR_FormField* source);
    virtual void SwapContents(DR_FormField* other);

    CString GetName() const { return m_name; }
    void SetName(CString name) { m_name = name; }
    R_FFType GetType() const { return m_type; }
    unsigned long GetFormID() const { return m_formId; }
    // 1 until the property dialog is first closed with OK.
    int IsNew() const { return m_firstDialog; }

    int FieldIsChanged() const { return m_changes; }
    int FieldIsDeleted() const { return m_changes & R_CHG_DELETED; }
    int NameIsChanged() const { return m_changes & R_CHG_NAME; }
    int ValueIsChanged() const { return m_changes & R_CHG_VALUE; }
    int LabelIsChanged() const { return m_changes & R_CHG_LABEL; }
    int SelectionIsChanged() const { return m_changes & R_CHG_SELECTION; }
    int IsChecked() const { return m_changes & R_CHG_CHECKED; }
    int IsUnChecked() const { return m_changes & R_CHG_UNCHECKED; }
    int HSizeIsChanged() const { return m_changes & R_CHG_HSIZE; }
    int VSizeIsChanged() const { return m_changes & R_CHG_VSIZE; }

    void Attach(DR_FieldAttachParam& param) { m_formId = param.m_formId; }
    DR_FieldAttachParam Detach(UNDO_MODE mode, void** out);
    DR_FormField* Paste(DR_FieldAttachParam& param);

    // The property-edit frame sets these; the host only reads them.
    void ResetChanges() { m_changes = 0; }
    void AddChanges(unsigned short flags) { m_changes = static_cast<unsigned short>(m_changes | flags); }
    void SetChanges(unsigned short flags) { m_changes = flags; }
    void SetConfirmed() { m_firstDialog = 0; }

protected:
    void Init();
    // Whatever the kind, a stored counter only moves a class counter forward: an older
    // document must not hand out names that fields of this process already carry.
    static void RaiseCounter(unsigned& counter, uint32_t stored)
    {
        counter = counter > stored ? counter : stored;
    }
    void SetType(R_FFType type) { m_type = type; }

    // The next default name of a class: its word and its counter, counted up first.
    static CString NextDefaultName(const char* word, unsigned& counter);

private:
    CString m_name;
    R_FFType m_type = R_FF_NONE;
    unsigned long m_formId = 0;
    int m_firstDialog = 1;
    unsigned short m_changes = 0;
};
