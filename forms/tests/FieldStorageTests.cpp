// Fields and wrappers stored and read back: default names and class counters, a round trip of
// every kind, and damaged or hostile blocks.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ListFields.h>
#include <jvcgi32/TextFields.h>

#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the storage tests a document to write to and read from. WriteDocument hands a lambda an
// open DRIFF and returns the bytes written; ReadDocument runs a second lambda over that document
// and passes on its result. Tests either save real fields, or lay down blocks by hand with
// WriteRaw, and then check what a new object makes of them. Class name counters are static and
// carry over between tests, so counter checks are relative to the current value.
class FieldStorageTest : public chunkio32::testing::BlockDocumentTest { };

// Everything the host reads of a field, for comparing two of them.
std::string Describe(DR_FrmFldPrp& w)
{
    // Reads through GetField(), so the wrapper must hold a field. Object ids are left out; the
    // round trip compares those separately.
    std::string s = std::string(w.GetName()) + "|" + std::to_string(w.GetFieldType()) + "|"
        + std::to_string(w.GetInpMode()) + "|" + std::to_string(w.GetTxtMaxLng()) + "|"
        + std::to_string(w.GetHSize()) + "|" + std::to_string(w.GetVSize()) + "|"
        + std::to_string(w.GetButtonType()) + "|" + std::to_string(w.GetCheckState()) + "|"
        + std::to_string(w.IsMultSelect()) + "|" + std::to_string(w.FieldIsChanged()) + "|"
        + std::to_string(w.GetField()->IsNew()) + "|" + std::to_string(w.GetField()->GetFormID());
    // Items add value, label and state, so a lost item or a changed order shows up as a different
    // string.
    for (int i = 0; i < w.GetNumberOfItems(); ++i)
        s += "|" + std::string(w.GetValue(i)) + "=" + std::string(w.GetLabel(i)) + ":"
            + std::to_string(w.GetItemState(i));
    return s;
}

// The counter holds the number given last: if n is 7, second is CheckBox7 and first is CheckBox6.
TEST(FieldNames, DefaultNamesCountPerClass)
{
    DR_CheckBox first;
    DR_CheckBox second;
    CString firstName = first.GetName();
    const unsigned n = DR_CheckBox::m_uNameIndex;
    EXPECT_EQ(std::string(second.GetName()), "CheckBox" + std::to_string(n));
    EXPECT_EQ(std::string(firstName), "CheckBox" + std::to_string(n - 1));
    // Resetting second gives its number back, so the next check box is named with n again instead
    // of n + 1.
    second.ResetDefaultUniqueName();
    DR_CheckBox third;
    EXPECT_EQ(std::string(third.GetName()), "CheckBox" + std::to_string(n));

    // A copy: a fresh name and no form, the source's flags.
    first.SetChanges(R_CHG_VALUE);
    DR_FieldAttachParam form5(5);
    first.Attach(form5);
    // third has taken n, so the copy gets n + 1. It starts with form id 0 although first is
    // attached to form 5.
    DR_CheckBox copy(first);
    EXPECT_EQ(std::string(copy.GetName()), "CheckBox" + std::to_string(n + 1));
    EXPECT_EQ(copy.GetFormID(), 0u);
    EXPECT_EQ(copy.FieldIsChanged(), R_CHG_VALUE);
    EXPECT_EQ(copy.IsNew(), 1);

    // Paste returns a new field that the caller owns, already attached to the given form; the
    // source stays on form 5.
    DR_FieldAttachParam form9(9);
    std::unique_ptr<DR_FormField> pasted(first.Paste(form9));
    EXPECT_EQ(pasted->GetFormID(), 9u);
    EXPECT_EQ(first.GetFormID(), 5u);
    // Detach returns the attachment it removes, so a second call finds form id 0.
    EXPECT_EQ(first.Detach(0, nullptr).m_formId, 5u);
    EXPECT_EQ(first.Detach(0, nullptr).m_formId, 0u);
}

TEST(FieldDefaults, NewFieldsOfEveryKind)
{
    struct Case {
        R_FFType type;
        const char* word;
        const char* value;
    };
    const Case cases[] = {
        { R_FF_TEXTLINE, "TextLine", "Default Text" },
        { R_FF_PUSHBUTTON, "PushButton", "Submit" },
        { R_FF_CHECKBOX, "CheckBox", "DefaultValue" },
        { R_FF_RADIOBUTTON, "RadioButton", "DefaultValue" },
        { R_FF_LISTBOX, "ListBox", "Item1" },
        { R_FF_COMBOBOX, "ComboBox", "Item1" },
        { R_FF_TEXTBOX, "TextBox", "Default Text" },
        { R_FF_IMAGE, "FormImage", "" },
        { R_FF_HIDDEN, "HiddenField", "Default Value" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        DR_FrmFldPrp w(c.type);
        ASSERT_NE(w.GetField(), nullptr);
        EXPECT_EQ(w.GetFieldType(), c.type);
        // Only the start of the name is compared, because the number after it depends on how many
        // fields of that class were made before.
        EXPECT_EQ(std::string(w.GetName()).rfind(c.word, 0), 0u);
        EXPECT_EQ(std::string(w.GetValue(0)), c.value);
    }
    DR_TextLine line;
    EXPECT_EQ(line.GetInpMode(), R_INP_PLAIN);
    EXPECT_EQ(line.GetHSize(), 21);
    EXPECT_EQ(line.GetTxtMaxLng(), 21);
    DR_TextBox box;
    EXPECT_EQ(box.GetHSize(), 16);
    EXPECT_EQ(box.GetVSize(), 8);
    DR_ListBox list;
    EXPECT_EQ(list.GetVSize(), 2);
    EXPECT_EQ(list.GetNumberOfItems(), 2);
    EXPECT_EQ(list.GetItemState(0), R_ITEM_SELECTED);
    EXPECT_EQ(list.GetItemState(1), R_ITEM_UNSELECTED);
    // With two items, -1 and 2 are the nearest indices outside the list. They read as empty text
    // and R_ITEM_NONE instead of failing.
    EXPECT_EQ(std::string(list.GetValue(-1)), "");
    EXPECT_EQ(std::string(list.GetLabel(2)), "");
    EXPECT_EQ(list.GetItemState(2), R_ITEM_NONE);
    // A number that is none of the nine kinds above leaves the wrapper without a field.
    EXPECT_EQ(DR_FrmFldPrp(static_cast<R_FFType>(9)).GetField(), nullptr);
}

TEST(ListItems, SelectionRules)
{
    DR_ListBox list;
    // Writing to index 2 of a two-item list adds the third item.
    list.SetValue("c", 2);
    list.SetLabel("a much longer label", 2);
    // The width follows the longest label: "a much longer label" has 19 characters.
    EXPECT_EQ(list.GetHSize(), 19);
    list.SetItemState(R_ITEM_SELECTED, 2);
    EXPECT_EQ(list.GetItemState(0), R_ITEM_UNSELECTED);
    EXPECT_EQ(list.GetItemState(2), R_ITEM_SELECTED);
    list.SetMultSelect(1);
    list.SetItemState(R_ITEM_SELECTED, 0);
    EXPECT_EQ(list.GetItemState(2), R_ITEM_SELECTED);
    // Items 0 and 2 are both selected here. Leaving multiple selection must bring the list back to
    // one, and item 0 is the one that stays.
    list.SetMultSelect(0);
    EXPECT_EQ(list.GetItemState(0), R_ITEM_SELECTED);
    EXPECT_EQ(list.GetItemState(2), R_ITEM_UNSELECTED);

    DR_ComboBox combo;
    // Unlike the list box above, choosing item 1 in a new combo box does not clear item 0.
    combo.SetItemState(R_ITEM_SELECTED, 1);
    EXPECT_EQ(combo.GetItemState(0), R_ITEM_SELECTED);

    // The hidden field's value is reachable through the wrapper.
    DR_FrmFldPrp hidden(R_FF_HIDDEN);
    EXPECT_EQ(hidden.SetValue("secret", 0), 1);
    EXPECT_EQ(std::string(hidden.GetValue(0)), "secret");
}

// One wrapper of each kind with its attributes changed, saved and read into a new wrapper:
// equal accessors, and the wrapper and its field back under their stored ids.
TEST_F(FieldStorageTest, EveryKindRoundTrips)
{
    // Walks the enum as plain integers, which needs the kinds to stay consecutive from
    // R_FF_TEXTLINE to R_FF_HIDDEN.
    for (int kind = R_FF_TEXTLINE; kind <= R_FF_HIDDEN; ++kind) {
        SCOPED_TRACE(kind);
        std::string before;
        unsigned long wrapperId = 0, fieldId = 0;
        {
            // The inner braces destroy this wrapper before the reading starts, so the registry
            // lookups by id at the end cannot find the old objects.
            DR_FrmFldPrp w(static_cast<R_FFType>(kind));
            // Quotes, markup characters and a byte above 127 must come back unchanged.
            w.SetName("field \"<&>\" \xE9");
            w.SetValue("v'1", 0);
            w.SetLabel("label one", 0);
            w.SetValue("v2", 1);
            w.SetLabel("label two", 1);
            w.SetItemState(R_ITEM_SELECTED, 1);
            w.SetInpMode(R_INP_PASSWORD);
            w.SetTxtMaxLng(40);
            w.SetHSize(33);
            w.SetVSize(4);
            w.SetButtonType(R_BUT_RESET);
            w.SetCheckState(R_CHECKED);
            w.SetMultSelect(1);
            w.GetField()->SetChanges(R_CHG_NAME | R_CHG_VALUE);
            w.GetField()->SetConfirmed();
            DR_FieldAttachParam form(12);
            w.Attach(form);
            // Every setter is called on every kind, so the expected text is taken from the
            // accessors afterwards. No table of what each kind keeps is needed.
            before = Describe(w);
            wrapperId = w.GetObjectID();
            fieldId = w.GetField()->GetObjectID();
            WriteDocument([&](DRIFF& riff) { EXPECT_EQ(w.Save(riff, 0), 1); });
        }
        DR_FrmFldPrp read;
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.Open(riff); }), 1);
        ASSERT_NE(read.GetField(), nullptr);
        EXPECT_EQ(Describe(read), before);
        EXPECT_EQ(read.GetObjectID(), wrapperId);
        EXPECT_EQ(read.GetField()->GetObjectID(), fieldId);
        EXPECT_EQ(DR_ObjReg::GetObjectPointer(wrapperId), &read);
        EXPECT_EQ(DR_ObjReg::GetObjectPointer(fieldId), read.GetField());
    }
}

// The counter a document stores moves a class counter forward only.
TEST_F(FieldStorageTest, StoredCounterNeverMovesBack)
{
    WriteDocument([&](DRIFF& riff) {
        DR_CheckBox box;
        EXPECT_EQ(box.SaveContent(riff, 0), 1);
    });
    // The document just written holds a counter no higher than this; the three boxes below push
    // the live one past it.
    const unsigned low = DR_CheckBox::m_uNameIndex;
    std::vector<std::unique_ptr<DR_CheckBox>> more;
    for (int i = 0; i < 3; ++i)
        more.push_back(std::make_unique<DR_CheckBox>());
    const unsigned high = DR_CheckBox::m_uNameIndex;
    ASSERT_GT(high, low);
    DR_CheckBox read;
    ReadDocument([&](DRIFF& riff) { return read.LoadContent(riff); });
    // Constructing read added the one; loading the lower stored counter must not take it back.
    EXPECT_EQ(DR_CheckBox::m_uNameIndex, high + 1);

    WriteDocument([&](DRIFF& riff) {
        DR_CheckBox box;
        // The counter is raised only while saving, so the document holds a value 10 above the live
        // one. With a live counter of 20, the file says 30 and loading must move the counter to
        // 30.
        DR_CheckBox::m_uNameIndex += 10;
        EXPECT_EQ(box.SaveContent(riff, 0), 1);
        DR_CheckBox::m_uNameIndex -= 10;
    });
    const unsigned stored = DR_CheckBox::m_uNameIndex + 10;
    ReadDocument([&](DRIFF& riff) { return read.LoadContent(riff); });
    EXPECT_EQ(DR_CheckBox::m_uNameIndex, stored);
}

// A field's blocks written one by one, for damages.
struct RawBlock {
    const char* name;
    // A std::string with an explicit length, so that a payload can hold NUL bytes.
    std::string bytes;
};

// Four bytes, lowest first, whatever the host's byte order: 3 becomes 03 00 00 00.
std::string U32(uint32_t v)
{
    return std::string { char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24) };
}

// Writes into whichever list is open, in the order given. The readers depend on that order, as a
// break in the chain hides the blocks after it.
void WriteRaw(DRIFF& riff, const std::vector<RawBlock>& blocks)
{
    for (const RawBlock& b : blocks)
        EXPECT_EQ(riff.MakeBlock(b.name, b.bytes.data(), static_cast<DWORD>(b.bytes.size())), 0u);
}

TEST_F(FieldStorageTest, DamagedBaseBlocks)
{
    // A NUL inside the name ends it; a 3-byte "HSIZ" ends the chain as a short read.
    WriteDocument([&](DRIFF& riff) {
        WriteRaw(riff,
            { { "NAME", std::string("ab\0cd\0", 6) }, { "TYPE", U32(0) }, { "FRID", U32(3) },
                { "1PDI", U32(0) }, { "CHFL", std::string("\x10\0", 2) }, { "DIND", U32(1) },
                { "VALU", std::string("text\0", 5) }, { "INMD", U32(0) },
                { "HSIZ", std::string("\x05\0\0", 3) }, { "MXLN", std::string("\x07\0", 2) } });
    });
    DR_TextLine line;
    // The load reports failure, yet the fields read before the break keep their new values.
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return line.LoadContent(riff); }), 0);
    EXPECT_EQ(std::string(line.GetName()), "ab");
    EXPECT_EQ(line.GetFormID(), 3u);
    EXPECT_EQ(line.FieldIsChanged(), R_CHG_NAME);
    EXPECT_EQ(line.GetInpMode(), R_INP_PASSWORD);
    EXPECT_EQ(line.GetHSize(), 5); // its first bytes went in
    EXPECT_EQ(line.GetTxtMaxLng(), 21); // after the break: unchanged
}

TEST_F(FieldStorageTest, WrapperWithUnknownKindHoldsNoField)
{
    for (int32_t kind : { 9, -1 }) {
        SCOPED_TRACE(kind);
        WriteDocument([&](DRIFF& riff) {
            WriteRaw(riff, { { "_ID_", U32(40) }, { "TYPE", U32(static_cast<uint32_t>(kind)) } });
            // The field's own blocks sit in a nested PROP list. It is well formed here, so only
            // the unknown kind can make the load fail.
            EXPECT_EQ(riff.OpenNewBlock("PROP", MMIO_CREATELIST), 0u);
            WriteRaw(riff, { { "_ID_", U32(41) } });
            EXPECT_EQ(riff.CloseBlock(), 0u);
        });
        DR_FrmFldPrp read;
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.LoadContent(riff); }), 0);
        EXPECT_EQ(read.GetField(), nullptr);
        EXPECT_EQ(std::string(read.GetName()), "");
    }
}

// Writes the groups for values, labels and states. count is what block "0000" claims and items is
// how many really follow, so the two can disagree. Items are numbered from "0001" and hold "x1",
// "x2"; the single digit limits items to 9.
void WriteItemGroups(DRIFF& riff, uint32_t count, int items)
{
    for (const char* group : { "IVAL", "ILAB", "ISTA" }) {
        EXPECT_EQ(riff.OpenNewBlock(group, MMIO_CREATELIST), 0u);
        WriteRaw(riff, { { "0000", U32(count) } });
        for (int n = 1; n <= items; ++n) {
            char name[12];
            std::snprintf(name, sizeof name, "%04d", n);
            WriteRaw(riff,
                { { name,
                    std::string(group) == "ISTA" ? U32(0) : std::string("x") + char('0' + n) + '\0' } });
        }
        EXPECT_EQ(riff.CloseBlock(), 0u);
    }
}

TEST_F(FieldStorageTest, ItemCountIsNotTrusted)
{
    WriteDocument([&](DRIFF& riff) {
        WriteRaw(riff, { { "DIND", U32(0) }, { "HSIZ", std::string("\x05\0", 2) } });
        // Claims four billion items but supplies two; the combo box must end with the two.
        WriteItemGroups(riff, 4000000000u, 2);
    });
    DR_ComboBox combo;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return combo.LoadContent(riff); }), 0);
    // The values' walk stopped at the missing third item, and so the reading.
    EXPECT_EQ(combo.GetNumberOfItems(), 2);
    EXPECT_EQ(std::string(combo.GetValue(1)), "x2");
}

TEST_F(FieldStorageTest, LongListsStopAtTheLastItemName)
{
    DR_ListBox list;
    // Block names have four digits and "0000" is the count, so 9999 items is the most a group can
    // name. Index 9998 is stored as "9999".
    for (int i = 0; i < 9999; ++i) {
        list.SetValue(CString(std::to_string(i).c_str()), i);
        list.SetLabel(CString(std::to_string(i).c_str()), i);
        list.SetItemState(R_ITEM_UNSELECTED, i);
    }
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(list.SaveContent(riff, 0), 1); });
    DR_ListBox read;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return read.LoadContent(riff); }), 1);
    ASSERT_EQ(read.GetNumberOfItems(), 9999);
    EXPECT_EQ(std::string(read.GetValue(999)), "999");
    EXPECT_EQ(std::string(read.GetValue(9998)), "9998");

    list.SetValue("one too many", 9999);
    std::string bytes = WriteDocument([&](DRIFF& riff) { EXPECT_EQ(list.SaveContent(riff, 0), 0); });
    // The refusal comes before the values group is begun, so no partial list is left in the
    // document.
    EXPECT_EQ(bytes.find("IVAL"), std::string::npos);
}

} // namespace
