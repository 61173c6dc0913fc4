// The button-like form fields: check box, radio button group member, push button, hidden field
// and image field.
#pragma once

#include <jvcgi32/DR_FormField.h>

// What every field class declares: its constructors and copies, its default names, its dialog.
#define JVCGI32_FIELD_CLASS_IDENTITY(Class)                                                                  \
public:                                                                                                      \
    Class();                                                                                                 \
    explicit Class(unsigned long formId);                                                                    \
    Class(Class& other);                                                                                     \
    explicit Class(Class* other);                                                                            \
    Class& operator=(Class& other);                                                                          \
    void ProcessNotification(r_message*) override { }                                                        \
    CString GetDefaultUniqueName() override;                                                                 \
    void ResetDefaultUniqueName() override;                                                                  \
    unsigned short RunPropertiesDialog(                                                                      \
        void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out) override;       \
    DR_FormField* Copy() override                                                                            \
    {                                                                                                        \
        return new Class(this);                                                                              \
    }                                                                                                        \
    static unsigned m_uNameIndex

// ... and, for a class that keeps content of its own, its blocks and its content copies.
#define JVCGI32_FIELD_CLASS_COMMON(Class)                                                                    \
    JVCGI32_FIELD_CLASS_IDENTITY(Class);                                                                     \
    int SaveContent(DRIFF& riff, int flag) override;                                                         \
    int LoadContent(DRIFF& riff) override;                                                                   \
    void CopyContent(DR_FormField* source) override;                                                         \
    void CopyExactContent(DR_FormField* source) override;                                                    \
    void SwapContents(DR_FormField* other) override

// A check box and a radio group member: the value sent when checked and the check state,
// stored after the class counter as "VALU" and "STAT". Content is copied and swapped only
// between fields of one kind.
class JVCGI32_API DR_CheckableField : public DR_FormField {
public:
    CString GetValue(int) override { return m_value; }
    R_ChkStat GetCheckState() override { return m_state; }
    int SetValue(CString value, int) override;
    int SetCheckState(R_ChkStat state) override;

    int SaveContent(DRIFF& riff, int flag) override;
    int LoadContent(DRIFF& riff) override;
    void CopyContent(DR_FormField* source) override;
    void CopyExactContent(DR_FormField* source) override;
    void SwapContents(DR_FormField* other) override;

protected:
    DR_CheckableField(unsigned long formId, R_FFType type, CString value);
    explicit DR_CheckableField(DR_CheckableField* other);
    DR_CheckableField& operator=(DR_CheckableField& other);
    // The class counter of the kind's default names, stored in "DIND".
    virtual unsigned& NameCounter() = 0;

    CString m_value;
    R_ChkStat m_state = R_UNCHECKED;

private:
    DR_CheckableField* SameKind(DR_FormField* other);
};

class JVCGI32_API DR_CheckBox : public DR_CheckableField {
    JVCGI32_FIELD_CLASS_IDENTITY(DR_CheckBox);

protected:
    unsigned& NameCounter() override { return m_uNameIndex; }
};

class JVCGI32_API DR_RadioButton : public DR_CheckableField {
    JVCGI32_FIELD_CLASS_IDENTITY(DR_RadioButton);

protected:
    unsigned& NameCounter() override { return m_uNameIndex; }
};

class JVCGI32_API DR_PushButton : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_PushButton);
    // The button's label.
    CString GetValue(int) override { return m_value; }
    R_ButType GetButtonType() override { return m_buttonType; }
    int SetValue(CString value, int) override;
    int SetButtonType(R_ButType type) override;

private:
    CString m_value;
    R_ButType m_buttonType = R_BUT_SUBMIT;
};

class JVCGI32_API DR_HidVar : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_HidVar);
    CString GetValue(int) override { return m_value; }
    // The virtual form sets the value too, so the wrapper's SetValue reaches it.
    int SetValue(CString value, int) override;
    int SetValue(CString value);

private:
    CString m_value;
};

class JVCGI32_API DR_FormImage : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_FormImage);
};
