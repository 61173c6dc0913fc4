// DR_FormField: the state every field has, its five base blocks, and copies between fields.
#include <jvcgi32/DR_FormField.h>

#include "FieldBlocks.h"

#include <utility>

// Holds the name, kind, form id and flags common to the form fields, and moves them between fields
// and stored blocks. Derived classes call the save, load, copy and swap methods here first, then
// handle their own members.
DR_FormField::DR_FormField() = default;

DR_FormField::DR_FormField(unsigned long formId)
    : m_formId(formId)
{
}

DR_FormField::DR_FormField(DR_FormField& other)
    : DR_Entity(other)
    , m_type(other.m_type)
    , m_firstDialog(other.m_firstDialog)
    , m_changes(other.m_changes)
{
}

// Null gives a field in its default state. Name and form id are left out on purpose of the copy:
// the derived constructor draws a new name, and Attach supplies the form.
DR_FormField::DR_FormField(DR_FormField* other)
    : DR_Entity(other)
{
    if (other) {
        m_type = other->m_type;
        m_firstDialog = other->m_firstDialog;
        m_changes = other->m_changes;
    }
}

DR_FormField::~DR_FormField() = default;

DR_FormField& DR_FormField::operator=(DR_FormField& other)
{
    DR_Entity::operator=(other);
    m_name = other.m_name;
    m_type = other.m_type;
    m_formId = other.m_formId;
    m_firstDialog = other.m_firstDialog;
    m_changes = other.m_changes;
    return *this;
}

void DR_FormField::Init()
{
    m_name.Empty();
    m_type = R_FF_NONE;
    m_formId = 0;
    m_firstDialog = 1;
    m_changes = 0;
}

CString DR_FormField::NextDefaultName(const char* word, unsigned& counter)
{
    CString name;
    // Incrementing first makes the first name end in 1 and leaves the counter equal to the last
    // number given out, which ResetDefaultUniqueName relies on.
    name.Format("%s%u", word, ++counter);
    return name;
}

CString DR_FormField::GetValue(int)
{
    return CString();
}

CString DR_FormField::GetLabel(int)
{
    return CString();
}

int DR_FormField::SaveContent(DRIFF& riff, int)
{
    jvcgi32::BlockWriter out(riff);
    out.Text("NAME", m_name)
        .U32("TYPE", static_cast<uint32_t>(m_type))
        .U32("FRID", static_cast<uint32_t>(m_formId))
        .U32("1PDI", static_cast<uint32_t>(m_firstDialog))
        .U16("CHFL", m_changes);
    return out.Ok() ? 1 : 0;
}

int DR_FormField::LoadContent(DRIFF& riff)
{
    // A field is of its class's kind, so the host never writes a control the field cannot answer
    // for: a "TYPE" of another kind is no field a writer stores.
    int32_t storedType = m_type;
    // The locals have the stored width and start from the current values, so a missing block
    // changes nothing.
    uint32_t formId = static_cast<uint32_t>(m_formId);
    int32_t firstDialog = m_firstDialog;
    jvcgi32::BlockReader in(riff);
    in.Text("NAME", m_name)
        .I32("TYPE", storedType)
        .U32("FRID", formId)
        .I32("1PDI", firstDialog)
        .U16("CHFL", m_changes);
    m_formId = formId;
    m_firstDialog = firstDialog;
    // On a kind mismatch the load fails with the other members already replaced; m_type keeps its
    // value.
    return in.Ok() && storedType == m_type ? 1 : 0;
}

void DR_FormField::CopyContent(DR_FormField* source)
{
    // Draws a number from the counter of the source's class.
    m_name = source->GetDefaultUniqueName();
    m_type = source->m_type;
    m_firstDialog = source->m_firstDialog;
    m_changes = source->m_changes;
    m_formId = 0;
}

void DR_FormField::CopyExactContent(DR_FormField* source)
{
    m_name = source->m_name;
    m_type = source->m_type;
    m_formId = source->m_formId;
    m_firstDialog = source->m_firstDialog;
    m_changes = source->m_changes;
}

void DR_FormField::SwapContents(DR_FormField* other)
{
    std::swap(m_name, other->m_name);
    std::swap(m_type, other->m_type);
    std::swap(m_formId, other->m_formId);
    std::swap(m_firstDialog, other->m_firstDialog);
    std::swap(m_changes, other->m_changes);
}

DR_FieldAttachParam DR_FormField::Detach(UNDO_MODE, void**)
{
    // Built before the form id is cleared, so that it still carries the old one.
    DR_FieldAttachParam param(m_formId);
    m_formId = 0;
    return param;
}

DR_FormField* DR_FormField::Paste(DR_FieldAttachParam& param)
{
    // The copy is a new object for the caller to own, and only it is attached.
    DR_FormField* copy = Copy();
    copy->Attach(param);
    return copy;
}
