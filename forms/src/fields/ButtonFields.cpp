// The check box, radio button, push button, hidden and image fields: defaults, accessors,
// copies and blocks. Their property dialogs are in the dialog files.
#include <jvcgi32/ButtonFields.h>

#include "FieldBlocks.h"
#include "FormIds.h"
#include "LibraryModule.h"

#include <utility>

using jvcgi32::BlockReader;
using jvcgi32::BlockWriter;
using jvcgi32::g_module;

// Implements the form fields that hold at most one string value and one state; check box and radio
// button share a base class for all but their naming. Each concrete class keeps a static counter
// from which its constructors draw a default name, and that counter is stored with the field so
// that reading can move it on. Saving, loading, copying and swapping run the DR_FormField part
// first, then the members of the class itself. A copy made by constructor gets a new name, while
// assignment and CopyExactContent keep the source's.
unsigned DR_CheckBox::m_uNameIndex = 0;
unsigned DR_RadioButton::m_uNameIndex = 0;
unsigned DR_PushButton::m_uNameIndex = 0;
unsigned DR_HidVar::m_uNameIndex = 0;
unsigned DR_FormImage::m_uNameIndex = 0;

// ---- Check box and radio button

DR_CheckableField::DR_CheckableField(unsigned long formId, R_FFType type, CString value)
    : DR_FormField(formId)
    , m_value(value)
{
    // The base constructor takes only the form id, so the kind is set here for both classes; the
    // base LoadContent later compares the stored "TYPE" with it.
    SetType(type);
}

// The kind comes with the base copy. Name and form id are not carried over, and the derived
// constructor draws a fresh name. The source is dereferenced here, so it must not be null even
// though the base constructor accepts null.
DR_CheckableField::DR_CheckableField(DR_CheckableField* other)
    : DR_FormField(other)
    , m_value(other->m_value)
    , m_state(other->m_state)
{
}

// Unlike the copy constructors, the base assignment also brings over the name and form id, so both
// fields then answer to the same name.
DR_CheckableField& DR_CheckableField::operator=(DR_CheckableField& other)
{
    DR_FormField::operator=(other);
    m_value = other.m_value;
    m_state = other.m_state;
    return *this;
}

// The cast alone accepts a check box where a radio button is expected, as both derive from this
// class; the kind tells them apart. On a null result the callers leave value and state alone.
DR_CheckableField* DR_CheckableField::SameKind(DR_FormField* other)
{
    auto* checkable = dynamic_cast<DR_CheckableField*>(other);
    return checkable && checkable->GetType() == GetType() ? checkable : nullptr;
}

// There is a single value, so the index is ignored.
int DR_CheckableField::SetValue(CString value, int)
{
    m_value = value;
    return 1;
}

int DR_CheckableField::SetCheckState(R_ChkStat state)
{
    m_state = state;
    return 1;
}

int DR_CheckableField::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // Check boxes and radio buttons count separately, so the shared code reaches the right counter
    // through NameCounter().
    out.U32("DIND", NameCounter()).Text("VALU", m_value).U32("STAT", static_cast<uint32_t>(m_state));
    return out.Ok() ? 1 : 0;
}

int DR_CheckableField::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    uint32_t counter = 0;
    // Starts from the current state, so that a missing "STAT" leaves it as it was; the 32-bit
    // integer matches the four bytes written.
    int32_t state = m_state;
    BlockReader in(riff);
    in.U32("DIND", counter).Text("VALU", m_value).I32("STAT", state);
    RaiseCounter(NameCounter(), counter);
    m_state = static_cast<R_ChkStat>(state);
    // The blocks of this class are read even when the base part failed, so a result of 0 does not
    // mean that the field is unchanged.
    return base && in.Ok() ? 1 : 0;
}

void DR_CheckableField::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    if (auto* same = SameKind(source)) {
        m_value = same->m_value;
        m_state = same->m_state;
    }
}

// Differs from CopyContent only in the base call, which here keeps the source's name and form id.
void DR_CheckableField::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = SameKind(source)) {
        m_value = same->m_value;
        m_state = same->m_state;
    }
}

// Swapping twice restores both fields, which lets DR_FieldPropEditUndoStep use the same call for
// undo and redo.
void DR_CheckableField::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = SameKind(other)) {
        std::swap(m_value, same->m_value);
        std::swap(m_state, same->m_state);
    }
}

// The suffix of 0ul matters: a plain 0 converts equally well to a form id and to a null pointer,
// and the call would be ambiguous.
DR_CheckBox::DR_CheckBox()
    : DR_CheckBox(0ul)
{
}

DR_CheckBox::DR_CheckBox(unsigned long formId)
    : DR_CheckableField(formId, R_FF_CHECKBOX, g_module.String(IDS_CHECKBOX_DEFAULT_VALUE))
{
    // Drawn here and not in a base constructor, where a virtual call would not yet reach this
    // class's version.
    SetName(GetDefaultUniqueName());
}

DR_CheckBox::DR_CheckBox(DR_CheckBox& other)
    : DR_CheckBox(&other)
{
}

DR_CheckBox::DR_CheckBox(DR_CheckBox* other)
    : DR_CheckableField(other)
{
    // The copy takes the next number, not the source's name: copying "CheckBox1" with the counter
    // at 3 gives "CheckBox4".
    SetName(GetDefaultUniqueName());
}

DR_CheckBox& DR_CheckBox::operator=(DR_CheckBox& other)
{
    DR_CheckableField::operator=(other);
    return *this;
}

// Not a plain getter, since a call uses up a number: with the counter at 0 it returns "CheckBox1"
// and leaves 1, so the next call returns "CheckBox2".
CString DR_CheckBox::GetDefaultUniqueName()
{
    return NextDefaultName("CheckBox", m_uNameIndex);
}

// Gives back the number drawn last: after "CheckBox5" the counter goes from 5 to 4, and 5 is
// handed out again. Call it once for a name just drawn, before another is drawn; the counter is
// unsigned and would wrap below 0.
void DR_CheckBox::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

DR_RadioButton::DR_RadioButton()
    : DR_RadioButton(0ul)
{
}

DR_RadioButton::DR_RadioButton(unsigned long formId)
    : DR_CheckableField(formId, R_FF_RADIOBUTTON, g_module.String(IDS_RADIO_DEFAULT_VALUE))
{
    SetName(GetDefaultUniqueName());
}

DR_RadioButton::DR_RadioButton(DR_RadioButton& other)
    : DR_RadioButton(&other)
{
}

DR_RadioButton::DR_RadioButton(DR_RadioButton* other)
    : DR_CheckableField(other)
{
    SetName(GetDefaultUniqueName());
}

DR_RadioButton& DR_RadioButton::operator=(DR_RadioButton& other)
{
    DR_CheckableField::operator=(other);
    return *this;
}

CString DR_RadioButton::GetDefaultUniqueName()
{
    return NextDefaultName("RadioButton", m_uNameIndex);
}

void DR_RadioButton::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

// ---- Push button

DR_PushButton::DR_PushButton()
    : DR_PushButton(0ul)
{
}

DR_PushButton::DR_PushButton(unsigned long formId)
    : DR_FormField(formId)
    , m_value(g_module.String(IDS_PUSHBUTTON_DEFAULT_VALUE))
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_PUSHBUTTON);
}

DR_PushButton::DR_PushButton(DR_PushButton& other)
    : DR_PushButton(&other)
{
}

// The kind comes with the base copy, so SetType is not needed as it is in the constructor from a
// form id.
DR_PushButton::DR_PushButton(DR_PushButton* other)
    : DR_FormField(other)
    , m_value(other->m_value)
    , m_buttonType(other->m_buttonType)
{
    SetName(GetDefaultUniqueName());
}

DR_PushButton& DR_PushButton::operator=(DR_PushButton& other)
{
    DR_FormField::operator=(other);
    m_value = other.m_value;
    m_buttonType = other.m_buttonType;
    return *this;
}

CString DR_PushButton::GetDefaultUniqueName()
{
    return NextDefaultName("PushButton", m_uNameIndex);
}

void DR_PushButton::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

int DR_PushButton::SetValue(CString value, int)
{
    m_value = value;
    return 1;
}

int DR_PushButton::SetButtonType(R_ButType type)
{
    m_buttonType = type;
    return 1;
}

int DR_PushButton::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    out.U32("DIND", m_uNameIndex).Text("VALU", m_value).U32("BTYP", static_cast<uint32_t>(m_buttonType));
    return out.Ok() ? 1 : 0;
}

int DR_PushButton::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    uint32_t counter = 0;
    int32_t type = m_buttonType;
    BlockReader in(riff);
    in.U32("DIND", counter).Text("VALU", m_value).I32("BTYP", type);
    // "DIND" belongs to the class and not to this field, so it goes through a local to the counter
    // shared by all push buttons.
    RaiseCounter(m_uNameIndex, counter);
    m_buttonType = static_cast<R_ButType>(type);
    return base && in.Ok() ? 1 : 0;
}

void DR_PushButton::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    if (auto* same = dynamic_cast<DR_PushButton*>(source)) {
        m_value = same->m_value;
        m_buttonType = same->m_buttonType;
    }
}

void DR_PushButton::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = dynamic_cast<DR_PushButton*>(source)) {
        m_value = same->m_value;
        m_buttonType = same->m_buttonType;
    }
}

// With a field of another class only the base members change places.
void DR_PushButton::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = dynamic_cast<DR_PushButton*>(other)) {
        std::swap(m_value, same->m_value);
        std::swap(m_buttonType, same->m_buttonType);
    }
}

// ---- Hidden field

DR_HidVar::DR_HidVar()
    : DR_HidVar(0ul)
{
}

DR_HidVar::DR_HidVar(unsigned long formId)
    : DR_FormField(formId)
    , m_value(g_module.String(IDS_HIDDEN_DEFAULT_VALUE))
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_HIDDEN);
}

DR_HidVar::DR_HidVar(DR_HidVar& other)
    : DR_HidVar(&other)
{
}

DR_HidVar::DR_HidVar(DR_HidVar* other)
    : DR_FormField(other)
    , m_value(other->m_value)
{
    SetName(GetDefaultUniqueName());
}

DR_HidVar& DR_HidVar::operator=(DR_HidVar& other)
{
    DR_FormField::operator=(other);
    m_value = other.m_value;
    return *this;
}

CString DR_HidVar::GetDefaultUniqueName()
{
    return NextDefaultName("HiddenField", m_uNameIndex);
}

void DR_HidVar::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

int DR_HidVar::SetValue(CString value, int)
{
    // The index is dropped; both forms end in the same assignment.
    return SetValue(value);
}

int DR_HidVar::SetValue(CString value)
{
    m_value = value;
    return 1;
}

int DR_HidVar::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    out.U32("DIND", m_uNameIndex).Text("VALU", m_value);
    return out.Ok() ? 1 : 0;
}

int DR_HidVar::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    // Starts at 0, so a missing "DIND" hands RaiseCounter a 0.
    uint32_t counter = 0;
    BlockReader in(riff);
    in.U32("DIND", counter).Text("VALU", m_value);
    RaiseCounter(m_uNameIndex, counter);
    return base && in.Ok() ? 1 : 0;
}

void DR_HidVar::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    if (auto* same = dynamic_cast<DR_HidVar*>(source))
        m_value = same->m_value;
}

void DR_HidVar::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = dynamic_cast<DR_HidVar*>(source))
        m_value = same->m_value;
}

void DR_HidVar::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = dynamic_cast<DR_HidVar*>(other))
        std::swap(m_value, same->m_value);
}

// No dialog is shown and the arguments are ignored; the result of FieldIsChanged() is what
// DR_FrmFldPrp::AskUser passes back.
unsigned short DR_HidVar::RunPropertiesDialog(void*, CString*, void*, UNDO_MODE, void**)
{
    return static_cast<unsigned short>(FieldIsChanged());
}

// ---- Image field

DR_FormImage::DR_FormImage()
    : DR_FormImage(0ul)
{
}

DR_FormImage::DR_FormImage(unsigned long formId)
    : DR_FormField(formId)
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_IMAGE);
}

DR_FormImage::DR_FormImage(DR_FormImage& other)
    : DR_FormImage(&other)
{
}

DR_FormImage::DR_FormImage(DR_FormImage* other)
    : DR_FormField(other)
{
    SetName(GetDefaultUniqueName());
}

DR_FormImage& DR_FormImage::operator=(DR_FormImage& other)
{
    DR_FormField::operator=(other);
    return *this;
}

CString DR_FormImage::GetDefaultUniqueName()
{
    return NextDefaultName("FormImage", m_uNameIndex);
}

void DR_FormImage::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

int DR_FormImage::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // The class counter is all that an image field adds to the base blocks.
    out.U32("DIND", m_uNameIndex);
    return out.Ok() ? 1 : 0;
}

int DR_FormImage::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    uint32_t counter = 0;
    BlockReader in(riff);
    in.U32("DIND", counter);
    RaiseCounter(m_uNameIndex, counter);
    return base && in.Ok() ? 1 : 0;
}

void DR_FormImage::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
}

void DR_FormImage::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
}

void DR_FormImage::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
}

unsigned short DR_FormImage::RunPropertiesDialog(void*, CString*, void*, UNDO_MODE, void**)
{
    return static_cast<unsigned short>(FieldIsChanged());
}
