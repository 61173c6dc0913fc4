// The drop-down list and list box fields: their items, accessors, copies and blocks. Their
// property dialogs are in the dialog files.
#include <jvcgi32/ListFields.h>

#include "FormIds.h"
#include "LibraryModule.h"
#include "ListItemBlocks.h"

#include <algorithm>
#include <utility>

using jvcgi32::BlockReader;
using jvcgi32::BlockWriter;
using jvcgi32::g_module;

// Holds the state of the drop-down list and list box fields and saves, loads, copies and swaps it.
// An item is spread over three arrays of values, labels and states, joined by index. Each class
// has one name counter shared by all its objects, which feeds default names and is stored with
// every field. Copying, saving and loading begin with the base class part and then add the members
// held here, and loading must ask for the same blocks at the same widths as saving wrote.
unsigned DR_ComboBox::m_uNameIndex = 0;
unsigned DR_ListBox::m_uNameIndex = 0;

namespace {

// Builds the two starting items from string resources, with labels equal to values and the first
// one selected.
DR_ListItems DefaultItems(UINT first, UINT second)
{
    DR_ListItems items;
    items.values = { g_module.String(first), g_module.String(second) };
    items.labels = items.values;
    items.states = { R_ITEM_SELECTED, R_ITEM_UNSELECTED };
    return items;
}

// Grows a width to fit a label but never reduces it: 10 with a 14-character label gives 14, with a
// 3-character label it stays 10. The result is capped at 65535 to fit its type.
unsigned short Widened(unsigned short hSize, const CString& label)
{
    return static_cast<unsigned short>(std::min<int>(0xFFFF, std::max<int>(hSize, label.GetLength())));
}

} // namespace

// ---- Drop-down list

DR_ComboBox::DR_ComboBox()
    : DR_ComboBox(0ul)
{
}

// Each new field asks for a default name, which draws on the class-wide counter.
DR_ComboBox::DR_ComboBox(unsigned long formId)
    : DR_FormField(formId)
    , m_items(DefaultItems(IDS_COMBOBOX_ITEM1, IDS_COMBOBOX_ITEM2))
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_COMBOBOX);
}

DR_ComboBox::DR_ComboBox(DR_ComboBox& other)
    : DR_ComboBox(&other)
{
}

// The source must not be null. The copy takes over width and items but gets a default name of its
// own, so both fields can stand in one form.
DR_ComboBox::DR_ComboBox(DR_ComboBox* other)
    : DR_FormField(other)
    , m_hSize(other->m_hSize)
    , m_items(other->m_items)
{
    SetName(GetDefaultUniqueName());
}

// Assignment, unlike copy construction, asks for no new default name.
DR_ComboBox& DR_ComboBox::operator=(DR_ComboBox& other)
{
    DR_FormField::operator=(other);
    m_hSize = other.m_hSize;
    m_items = other.m_items;
    return *this;
}

CString DR_ComboBox::GetDefaultUniqueName()
{
    return NextDefaultName("ComboBox", m_uNameIndex);
}

// Steps the counter back by one, not to zero. It is unsigned, so a number must have been taken
// before.
void DR_ComboBox::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

CString DR_ComboBox::GetValue(int index)
{
    return jvcgi32::ItemText(m_items.values, index);
}

CString DR_ComboBox::GetLabel(int index)
{
    return jvcgi32::ItemText(m_items.labels, index);
}

R_ItmStat DR_ComboBox::GetItemState(int index)
{
    return jvcgi32::ItemState(m_items.states, index);
}

// Counts values, not labels or states, and reports at most 65535.
unsigned short DR_ComboBox::GetNumberOfItems()
{
    return static_cast<unsigned short>(std::min<size_t>(m_items.values.size(), 0xFFFF));
}

int DR_ComboBox::SetValue(CString value, int index)
{
    jvcgi32::PutItem(m_items.values, index, value);
    return 1;
}

// Keeps the width at least as large as the new label; replacing the longest label by a shorter one
// leaves the width alone.
int DR_ComboBox::SetLabel(CString label, int index)
{
    jvcgi32::PutItem(m_items.labels, index, label);
    m_hSize = Widened(m_hSize, label);
    return 1;
}

int DR_ComboBox::SetItemState(R_ItmStat state, int index)
{
    jvcgi32::PutItem(m_items.states, index, static_cast<UINT>(state));
    return 1;
}

int DR_ComboBox::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // The counter takes four bytes and the width two; LoadContent expects exactly these sizes, as
    // a longer block would break its chain.
    out.U32("DIND", m_uNameIndex).U16("HSIZ", m_hSize);
    jvcgi32::SaveListItems(out, m_items);
    return out.Ok() ? 1 : 0;
}

// A failed base part does not stop the reading, but it makes the result 0. After the first missing
// block the chain skips the later ones, so their members keep their values.
int DR_ComboBox::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    // Stays 0 if the block is missing, so no stray number reaches the shared counter.
    uint32_t counter = 0;
    BlockReader in(riff);
    in.U32("DIND", counter).U16("HSIZ", m_hSize);
    RaiseCounter(m_uNameIndex, counter);
    jvcgi32::LoadListItems(in, m_items);
    return base && in.Ok() ? 1 : 0;
}

// A source of another field type passes on only its base class part, because the cast gives null.
void DR_ComboBox::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    if (auto* same = dynamic_cast<DR_ComboBox*>(source)) {
        m_hSize = same->m_hSize;
        m_items = same->m_items;
    }
}

// Differs from CopyContent only in the base class call; the members here are copied alike.
void DR_ComboBox::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = dynamic_cast<DR_ComboBox*>(source)) {
        m_hSize = same->m_hSize;
        m_items = same->m_items;
    }
}

// Changes both fields. The arrays trade their storage, so no item is copied.
void DR_ComboBox::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = dynamic_cast<DR_ComboBox*>(other)) {
        std::swap(m_hSize, same->m_hSize);
        std::swap(m_items, same->m_items);
    }
}

// ---- List box

DR_ListBox::DR_ListBox()
    : DR_ListBox(0ul)
{
}

DR_ListBox::DR_ListBox(unsigned long formId)
    : DR_FormField(formId)
    , m_items(DefaultItems(IDS_LISTBOX_ITEM1, IDS_LISTBOX_ITEM2))
{
    SetName(GetDefaultUniqueName());
    SetType(R_FF_LISTBOX);
}

DR_ListBox::DR_ListBox(DR_ListBox& other)
    : DR_ListBox(&other)
{
}

// Like the drop-down list's copy, with the row count and multiple flag taken over too; the source
// must not be null.
DR_ListBox::DR_ListBox(DR_ListBox* other)
    : DR_FormField(other)
    , m_hSize(other->m_hSize)
    , m_vSize(other->m_vSize)
    , m_multiple(other->m_multiple)
    , m_items(other->m_items)
{
    SetName(GetDefaultUniqueName());
}

DR_ListBox& DR_ListBox::operator=(DR_ListBox& other)
{
    DR_FormField::operator=(other);
    m_hSize = other.m_hSize;
    m_vSize = other.m_vSize;
    m_multiple = other.m_multiple;
    m_items = other.m_items;
    return *this;
}

CString DR_ListBox::GetDefaultUniqueName()
{
    return NextDefaultName("ListBox", m_uNameIndex);
}

void DR_ListBox::ResetDefaultUniqueName()
{
    --m_uNameIndex;
}

CString DR_ListBox::GetValue(int index)
{
    return jvcgi32::ItemText(m_items.values, index);
}

CString DR_ListBox::GetLabel(int index)
{
    return jvcgi32::ItemText(m_items.labels, index);
}

R_ItmStat DR_ListBox::GetItemState(int index)
{
    return jvcgi32::ItemState(m_items.states, index);
}

unsigned short DR_ListBox::GetNumberOfItems()
{
    return static_cast<unsigned short>(std::min<size_t>(m_items.values.size(), 0xFFFF));
}

int DR_ListBox::SetValue(CString value, int index)
{
    jvcgi32::PutItem(m_items.values, index, value);
    return 1;
}

int DR_ListBox::SetLabel(CString label, int index)
{
    jvcgi32::PutItem(m_items.labels, index, label);
    m_hSize = Widened(m_hSize, label);
    return 1;
}

// In single-selection mode, all states are cleared before the new one is stored: selecting index 2
// when index 0 was selected leaves only 2. Storing any other state does not touch the rest.
int DR_ListBox::SetItemState(R_ItmStat state, int index)
{
    if (!m_multiple && state == R_ITEM_SELECTED)
        std::fill(m_items.states.begin(), m_items.states.end(), UINT(R_ITEM_UNSELECTED));
    jvcgi32::PutItem(m_items.states, index, static_cast<UINT>(state));
    return 1;
}

int DR_ListBox::SetVSize(unsigned short rows)
{
    m_vSize = rows;
    return 1;
}

// Leaving multiple selection keeps the first selected item and sets everything after it to
// unselected: with items 1 and 2 of three selected, only 1 remains.
int DR_ListBox::SetMultSelect(int multiple)
{
    if (!multiple && m_multiple) {
        auto first = std::find(m_items.states.begin(), m_items.states.end(), UINT(R_ITEM_SELECTED));
        if (first != m_items.states.end())
            std::fill(first + 1, m_items.states.end(), UINT(R_ITEM_UNSELECTED));
    }
    // Assigned last because the test above needs the old mode.
    m_multiple = multiple;
    return 1;
}

int DR_ListBox::SaveContent(DRIFF& riff, int flag)
{
    DR_FormField::SaveContent(riff, flag);
    BlockWriter out(riff);
    // The flag is written as unsigned bits and read back as signed, so even -1 survives the round
    // trip.
    out.U32("DIND", m_uNameIndex)
        .U16("HSIZ", m_hSize)
        .U16("VSIZ", m_vSize)
        .U32("MSLC", static_cast<uint32_t>(m_multiple));
    jvcgi32::SaveListItems(out, m_items);
    return out.Ok() ? 1 : 0;
}

int DR_ListBox::LoadContent(DRIFF& riff)
{
    const int base = DR_FormField::LoadContent(riff);
    uint32_t counter = 0;
    // Starts from the present flag, so a missing block leaves the mode unchanged.
    int32_t multiple = m_multiple;
    BlockReader in(riff);
    in.U32("DIND", counter).U16("HSIZ", m_hSize).U16("VSIZ", m_vSize).I32("MSLC", multiple);
    RaiseCounter(m_uNameIndex, counter);
    m_multiple = multiple;
    jvcgi32::LoadListItems(in, m_items);
    return base && in.Ok() ? 1 : 0;
}

void DR_ListBox::CopyContent(DR_FormField* source)
{
    DR_FormField::CopyContent(source);
    if (auto* same = dynamic_cast<DR_ListBox*>(source)) {
        m_hSize = same->m_hSize;
        m_vSize = same->m_vSize;
        m_multiple = same->m_multiple;
        m_items = same->m_items;
    }
}

void DR_ListBox::CopyExactContent(DR_FormField* source)
{
    DR_FormField::CopyExactContent(source);
    if (auto* same = dynamic_cast<DR_ListBox*>(source)) {
        m_hSize = same->m_hSize;
        m_vSize = same->m_vSize;
        m_multiple = same->m_multiple;
        m_items = same->m_items;
    }
}

// Row count and multiple flag travel with the items, so the states stay under the selection mode
// they were made for.
void DR_ListBox::SwapContents(DR_FormField* other)
{
    DR_FormField::SwapContents(other);
    if (auto* same = dynamic_cast<DR_ListBox*>(other)) {
        std::swap(m_hSize, same->m_hSize);
        std::swap(m_vSize, same->m_vSize);
        std::swap(m_multiple, same->m_multiple);
        std::swap(m_items, same->m_items);
    }
}
