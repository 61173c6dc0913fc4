// The text line and text box fields: defaults, accessors, copies and blocks. Their property
// dialogs are in the dialog files.
#include <jvcgi32/TextFields.h>

#include "FieldBlocks.h"
#include "FormIds.h"
#include "LibraryModule.h"

#include <utility>

using jvcgi32::BlockReader;
using jvcgi32::BlockWriter;
using jvcgi32::g_module;

// Holds the data of text line and text box fields and moves it between fields and DRIFF blocks.
// Each class has one static counter behind its default names, shared by all its objects;
// constructors draw a name from it, and it is saved and loaded with every field. Copying,
// swapping, saving and loading run the DR_FormField part first and then the members of the class.
// Content copies and swaps touch those members only when the other field is of the same class.
unsigned DR_TextLine::m_uNameIndex = 0;
unsigned DR_TextBox::m_uNameIndex = 0;

// ---- Text line

DR_TextLine::DR_TextLine()
    : DR_TextLine(0ul)
{
}

DR_TextLine::DR_TextLine(unsigned long formId)
    : DR_FormField(formId)
    , m_value(g_module.String(IDS_TEXTLINE_DEFAULT_VALUE))
{
    // Creating a field draws on the shared counter, which is why a cancelled new field has to give
    // its number back through ResetDefaultUniqueName.
    SetName(GetDefaultUniqueName());
    SetType(R_FF_TEXTLINE);
}

DR_TextLine::DR_TextLine(DR_TextLine& other)
    : DR_TextLine(&other)
{
}

// `other` must not be null, as it is read without a check. The copy is given a default name of its
// own, so copying draws on the counter too.
DR_TextLine::DR_TextLine(DR_TextLine* other)
    : DR_FormField(other)
    , m_value(other->m_value)
    , m_inputMode(other->m_inputMode)
    , m_maxLength(other->m_maxLength)
    , m_size(other->m_size)
{
    SetName(GetDefaultUniqueName());
}

// Unlike the copy constructors, assignment draws no new default name and leaves the counter alone.
DR_TextLine& DR_TextLine::operator=(DR_TextLine& other)
{
    DR_FormField::operator=(other);
    m_value = other.m_value;
    m_inputMode = other.m_inputMode;
    m_maxLength = other.m_maxLength;
    m_size = other.m_size;
    return *this;
}

CString DR_TextLine::GetDefaultUniqueName()
{
    return NextDefaultName("TextLine", m_uNameIndex);
}

void DR_TextLine::ResetDefaultUniqueName()
{
    // Takes back one number without knowing whose it was, so call it once, for the field that drew
    // the latest name. The counter is unsigned and would wrap below 0.
    --m_uNameIndex;
}

// The second argument is ignored: a text line has a single value, so there is no item to choose.
int DR_TextLine::SetValue(CString value, int)
{
    m_value = value;
    return 1;
}

int DR_TextLine::SetInpMode(R_InpMode mode)
{
    m_inputMode = mode;
    return 1;
}

int DR_TextLine::SetTxtMaxLng(unsigned short length)
{
    m_maxLength = length;
    return 1;
}

int DR_TextLine::SetHSize(unsigned short size)
{
    m_size = size;
    return 1;
}

int DR_TextLine::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // Stores the class-wide counter, not a number belonging to this field; LoadContent hands it to
    // RaiseCounter.
    out.U32("DIND", m_uNameIndex)
        .Text("VALU", m_value)
        .U32("INMD", static_cast<uint32_t>(m_inputMode))
        .U16("HSIZ", m_size)
        .U16("MXLN", m_maxLength);
    return out.Ok() ? 1 : 0;
}

int DR_TextLine::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    // Read into a local, so the stored number never overwrites the shared counter directly;
    // without the block, RaiseCounter receives 0.
    uint32_t counter = 0;
    // Starts from the current mode, so the assignment after the reads changes nothing when "INMD"
    // was not read.
    int32_t mode = m_inputMode;
    BlockReader in(riff);
    in.U32("DIND", counter)
        .Text("VALU", m_value)
        .I32("INMD", mode)
        .U16("HSIZ", m_size)
        .U16("MXLN", m_maxLength);
    RaiseCounter(m_uNameIndex, counter);
    m_inputMode = static_cast<R_InpMode>(mode);
    // Both parts must succeed for 1. A failed base part does not keep the blocks here from being
    // tried, and members already read are not put back on failure.
    return base && in.Ok() ? 1 : 0;
}

void DR_TextLine::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    // A null source or a field of another class fails the cast, and then only the common part has
    // been copied.
    if (auto* same = dynamic_cast<DR_TextLine*>(source)) {
        m_value = same->m_value;
        m_inputMode = same->m_inputMode;
        m_maxLength = same->m_maxLength;
        m_size = same->m_size;
    }
}

void DR_TextLine::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    // Copies the same members as CopyContent; the two differ only in the base call.
    if (auto* same = dynamic_cast<DR_TextLine*>(source)) {
        m_value = same->m_value;
        m_inputMode = same->m_inputMode;
        m_maxLength = same->m_maxLength;
        m_size = same->m_size;
    }
}

void DR_TextLine::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = dynamic_cast<DR_TextLine*>(other)) {
        std::swap(m_value, same->m_value);
        std::swap(m_inputMode, same->m_inputMode);
        std::swap(m_maxLength, same->m_maxLength);
        std::swap(m_size, same->m_size);
    }
}

// ---- Text box

DR_TextBox::DR_TextBox()
    : DR_TextBox(0ul)
{
}

DR_TextBox::DR_TextBox(unsigned long formId)
    : DR_FormField(formId)
    , m_value(g_module.String(IDS_TEXTBOX_DEFAULT_VALUE))
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_TEXTBOX);
}

DR_TextBox::DR_TextBox(DR_TextBox& other)
    : DR_TextBox(&other)
{
}

// As for the text line: `other` must not be null, and the copy takes a new default name from the
// text box counter.
DR_TextBox::DR_TextBox(DR_TextBox* other)
    : DR_FormField(other)
    , m_value(other->m_value)
    , m_columns(other->m_columns)
    , m_rows(other->m_rows)
{
    SetName(GetDefaultUniqueName());
}

DR_TextBox& DR_TextBox::operator=(DR_TextBox& other)
{
    DR_FormField::operator=(other);
    m_value = other.m_value;
    m_columns = other.m_columns;
    m_rows = other.m_rows;
    return *this;
}

CString DR_TextBox::GetDefaultUniqueName()
{
    return NextDefaultName("TextBox", m_uNameIndex);
}

void DR_TextBox::ResetDefaultUniqueName()
{
    // Same rule as for the text line, on the text box's own counter.
    --m_uNameIndex;
}

int DR_TextBox::SetValue(CString value, int)
{
    m_value = value;
    return 1;
}

int DR_TextBox::SetHSize(unsigned short columns)
{
    m_columns = columns;
    return 1;
}

int DR_TextBox::SetVSize(unsigned short rows)
{
    m_rows = rows;
    return 1;
}

int DR_TextBox::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // Columns go under "HSIZ" and rows under "VSIZ"; LoadContent must use the same names and
    // widths.
    out.U32("DIND", m_uNameIndex).Text("VALU", m_value).U16("HSIZ", m_columns).U16("VSIZ", m_rows);
    return out.Ok() ? 1 : 0;
}

int DR_TextBox::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    uint32_t counter = 0;
    BlockReader in(riff);
    in.U32("DIND", counter).Text("VALU", m_value).U16("HSIZ", m_columns).U16("VSIZ", m_rows);
    RaiseCounter(m_uNameIndex, counter);
    return base && in.Ok() ? 1 : 0;
}

void DR_TextBox::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    // With a text line as source the cast gives null, so value, columns and rows keep what they
    // had.
    if (auto* same = dynamic_cast<DR_TextBox*>(source)) {
        m_value = same->m_value;
        m_columns = same->m_columns;
        m_rows = same->m_rows;
    }
}

void DR_TextBox::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = dynamic_cast<DR_TextBox*>(source)) {
        m_value = same->m_value;
        m_columns = same->m_columns;
        m_rows = same->m_rows;
    }
}

void DR_TextBox::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    // Both fields must be text boxes for these members to change places; otherwise neither field's
    // members are touched here.
    if (auto* same = dynamic_cast<DR_TextBox*>(other)) {
        std::swap(m_value, same->m_value);
        std::swap(m_columns, same->m_columns);
        std::swap(m_rows, same->m_rows);
    }
}
