// The field wrapper: creation by kind, copies, storage as "TYPE" and a "PROP" group; the undo
// step of a property edit; the name checker.
#include <jvcgi32/DR_FrmFldPrp.h>

#include <jvcgi32/ListFields.h>
#include <jvcgi32/TextFields.h>

#include "FieldBlocks.h"
#include "StoredMembers.h"

#include <chunkio32/BlockList.h>

namespace {

// The numbers of every field class, at the widths their writers store them.
std::vector<chunkio::StoredSize> FieldSizes()
{
    std::vector<chunkio::StoredSize> sizes
        = jvcgi32::FourByteBlocks({ "_ID_", "TYPE", "FRID", "1PDI", "DIND", "STAT", "BTYP", "INMD", "MSLC" });
    for (const char* name : { "CHFL", "HSIZ", "VSIZ", "MXLN" })
        sizes.push_back({ name, 2 });
    return sizes;
}

} // namespace

DR_FrmFldPrp::DR_FrmFldPrp() = default;

DR_FrmFldPrp::DR_FrmFldPrp(DR_FormField* field)
    : m_field(field)
{
}

DR_FrmFldPrp::DR_FrmFldPrp(R_FFType type)
    : m_field(CreateField(type))
{
}

DR_FrmFldPrp::DR_FrmFldPrp(DR_FrmFldPrp& other)
    : DR_FrmFldPrp(&other)
{
}

DR_FrmFldPrp::DR_FrmFldPrp(DR_FrmFldPrp* other)
    : DR_Entity(other)
    , m_field(other && other->m_field ? other->m_field->Copy() : nullptr)
{
}

DR_FrmFldPrp::~DR_FrmFldPrp() = default;

DR_FormField* DR_FrmFldPrp::CreateField(R_FFType type)
{
    switch (type) {
    case R_FF_TEXTLINE:
        return new DR_TextLine;
    case R_FF_PUSHBUTTON:
        return new DR_PushButton;
    case R_FF_CHECKBOX:
        return new DR_CheckBox;
    case R_FF_RADIOBUTTON:
        return new DR_RadioButton;
    case R_FF_LISTBOX:
        return new DR_ListBox;
    case R_FF_COMBOBOX:
        return new DR_ComboBox;
    case R_FF_TEXTBOX:
        return new DR_TextBox;
    case R_FF_IMAGE:
        return new DR_FormImage;
    case R_FF_HIDDEN:
        return new DR_HidVar;
    default:
        return nullptr;
    }
}

bool DR_FrmFldPrp::StoresUnknownKind(DRIFF& riff)
{
    DWORD size = 0;
    int32_t type = R_FF_NONE;
    const bool read = riff.FindBlock("TYPE", &size) == BIO_DATA && size == sizeof type;
    riff.ExitFromBlock();
    return read && jvcgi32::BlockReader(riff).I32("TYPE", type).Ok()
        && !std::unique_ptr<DR_FormField>(CreateField(static_cast<R_FFType>(type)));
}

void DR_FrmFldPrp::SwapContents(DR_FrmFldPrp* other)
{
    if (m_field && other && other->m_field)
        m_field->SwapContents(other->m_field.get());
}

DR_FrmFldPrp* DR_FrmFldPrp::Paste(DR_FieldAttachParam param)
{
    auto* copy = new DR_FrmFldPrp(this);
    copy->Attach(param);
    return copy;
}

void DR_FrmFldPrp::Attach(DR_FieldAttachParam param)
{
    if (m_field)
        m_field->Attach(param);
}

DR_FieldAttachParam DR_FrmFldPrp::Detach(UNDO_MODE mode, void** out)
{
    return m_field ? m_field->Detach(mode, out) : DR_FieldAttachParam();
}

unsigned short DR_FrmFldPrp::AskUser(
    DR_FrmFldPrpArray* wrappers, CString* extraAttributes, UNDO_MODE mode, void** out)
{
    if (!m_field)
        return 0;
    return m_field->RunPropertiesDialog(wrappers, extraAttributes, this, mode, out);
}

int DR_FrmFldPrp::SaveContent(DRIFF& riff, int flag)
{
    if (!m_field)
        return 0;
    jvcgi32::BlockWriter out(riff);
    if (!out.U32("TYPE", static_cast<uint32_t>(m_field->GetType())).Ok())
        return 0;
    if (riff.OpenNewBlock("PROP", MMIO_CREATELIST) != 0)
        return 0;
    int saved = m_field->Save(riff, flag);
    return riff.CloseBlock() == 0 && saved ? 1 : 0;
}

int DR_FrmFldPrp::LoadContent(DRIFF& riff)
{
    // Blocks that cannot be stepped over would read as missing ones: a field's blocks, and its
    // properties', fill their lists or the field is damaged.
    if (!chunkio::ChildrenWhole(riff))
        return 0;
    jvcgi32::CheckSizes(riff, "a form field", jvcgi32::FourByteBlocks({ "_ID_", "TYPE" }));
    int32_t type = R_FF_NONE;
    jvcgi32::BlockReader in(riff);
    if (!in.I32("TYPE", type).Ok())
        return 0;
    m_field.reset(CreateField(static_cast<R_FFType>(type)));
    if (!m_field)
        return 0;
    // The field takes its stored name: the number its default name took goes back, so reading
    // moves the class counter only as far as the stored counters say.
    m_field->ResetDefaultUniqueName();
    m_field->SetName(CString());
    DWORD size = 0;
    DWORD found = riff.FindBlock("PROP", &size);
    const bool whole = found == BIO_LIST && chunkio::ChildrenWhole(riff);
    if (whole)
        jvcgi32::CheckSizes(riff, "a form field's properties (LIST \"PROP\")", FieldSizes());
    int opened = whole ? m_field->Open(riff) : 0;
    riff.ExitFromBlock();
    if (m_field->GetName().IsEmpty())
        m_field->SetName(m_field->GetDefaultUniqueName());
    return found == BIO_LIST && opened ? 1 : 0;
}

DR_FieldPropEditUndoStep::DR_FieldPropEditUndoStep(DR_FormField* field)
    : m_field(field)
    , m_copy(field->Copy())
{
    // The copy's default name took a number of the class counter: give it back.
    m_copy->ResetDefaultUniqueName();
    m_copy->CopyExactContent(field);
}

DR_FieldPropEditUndoStep::~DR_FieldPropEditUndoStep() = default;

int DR_FieldPropEditUndoStep::DoUndo()
{
    m_field->SwapContents(m_copy.get());
    m_done = !m_done;
    return 1;
}

int DR_FieldPropEditUndoStep::DoRedo()
{
    return DoUndo();
}

int FieldNameChecker::IsNameUnique(CString name)
{
    for (INT_PTR i = 0; m_wrappers && i < m_wrappers->GetSize(); ++i) {
        DR_FrmFldPrp* wrapper = m_wrappers->GetAt(i);
        if (wrapper && wrapper != m_own && wrapper->GetField() && wrapper->GetName() == name)
            return 0;
    }
    return 1;
}

int FieldNameChecker::IsGroupValueUnique(CString name, CString value)
{
    for (INT_PTR i = 0; m_wrappers && i < m_wrappers->GetSize(); ++i) {
        DR_FrmFldPrp* wrapper = m_wrappers->GetAt(i);
        if (wrapper && wrapper != m_own && wrapper->GetField() && wrapper->GetName() == name
            && wrapper->GetValue(0) == value)
            return 0;
    }
    return 1;
}
