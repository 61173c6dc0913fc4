// The list field dialogs and the item dialog: adding, editing, moving and removing items, the
// selection rules of the checks, and the checks at OK.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ListFields.h>

#include "FormIds.h"

#include <classlib/CheckListBox.h>
#include <testkit/ModalScript.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Flattens the field into one string so a test can compare order, labels, values and selection at
// once. Each item becomes label=value, with a star appended when it is selected and a space
// between items, as in "Item1=Item1* Item2=Item2". A field without items gives an empty string.
std::string Items(DR_FormField& field)
{
    std::string s;
    for (int i = 0; i < field.GetNumberOfItems(); ++i)
        s += std::string(i ? " " : "") + std::string(field.GetLabel(i)) + "=" + std::string(field.GetValue(i))
            + (field.GetItemState(i) == R_ITEM_SELECTED ? "*" : "");
    return s;
}

// Blocks until the properties dialog closes, so callers queue every step of the script beforehand.
// The result is the set of R_CHG_ bits for what changed, and 0 after a cancel.
unsigned short RunDialog(DR_FormField& field, testkit::ModalScript&)
{
    DR_FrmFldPrpArray none;
    CString extra;
    return field.RunPropertiesDialog(&none, &extra, nullptr, UNDO_NONE, nullptr);
}

void SelectLines(HWND dialog, int listId, std::vector<int> lines)
{
    HWND list = GetDlgItem(dialog, listId);
    // An index of -1 applies LB_SETSEL to every line, so the old selection is cleared first and an
    // empty vector leaves nothing selected.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    for (int line : lines)
        SendMessage(list, LB_SETSEL, TRUE, line);
    // Selecting by message does not make the list box notify its parent. Without this hand-sent
    // LBN_SELCHANGE the dialog would not update its buttons.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void TickLine(HWND dialog, int listId, int line)
{
    HWND list = GetDlgItem(dialog, listId);
    auto* checks = dynamic_cast<CCheckListBox*>(CWnd::FromHandle(list));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(checks, nullptr);
    checks->SetCheck(line, 1);
    // SetCheck raises no notification either, so the dialog has to be told before it can apply its
    // selection rules to the new tick.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(listId, CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(list));
}

bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// The first OK closes the item dialog and the second the list dialog. Ticking the new item as
// selected takes the selection from Item1, which therefore loses its star.
TEST(ListDialogs, AddedItemTakesTheSelection)
{
    DR_ComboBox combo;
    combo.SetConfirmed();
    testkit::ModalScript script;
    script.Click(IDC_COMBOBOX_ADD)
        .SetControlText(IDC_ITEM_VALUE, " third ")
        .Then([](user::ModalLoop& loop) { CheckDlgButton(loop.Window(), IDC_ITEM_SELECTED, BST_CHECKED); })
        .Click(IDOK)
        .Click(IDOK);
    EXPECT_EQ(RunDialog(combo, script), R_CHG_VALUE | R_CHG_SELECTION | R_CHG_LABEL);
    // The empty label took the trimmed value.
    EXPECT_EQ(Items(combo), "Item1=Item1 Item2=Item2 third=third*");
}

TEST(ListDialogs, MovesRemovalsAndButtons)
{
    DR_ListBox list;
    list.SetConfirmed();
    list.SetMultSelect(1);
    // Extends the two default items to four: i = 2 gives '1' + 2 = '3', hence Item3, and i = 3
    // gives Item4.
    for (int i = 2; i < 4; ++i) {
        const CString text = CString("Item") + char('1' + i);
        list.SetValue(text, i);
        list.SetLabel(text, i);
        list.SetItemState(R_ITEM_UNSELECTED, i);
    }
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            SelectLines(loop.Window(), IDC_LISTBOX_ITEMS, {});
            EXPECT_FALSE(Enabled(loop.Window(), IDC_LISTBOX_EDIT));
            EXPECT_FALSE(Enabled(loop.Window(), IDC_LISTBOX_REMOVE));
            // Edit needs exactly one selected line, and Down is disabled because the last line is
            // part of the selection.
            SelectLines(loop.Window(), IDC_LISTBOX_ITEMS, { 2, 3 });
            EXPECT_FALSE(Enabled(loop.Window(), IDC_LISTBOX_EDIT));
            EXPECT_FALSE(Enabled(loop.Window(), IDC_LISTBOX_DOWN));
        })
        .Click(IDC_LISTBOX_UP)
        .Click(IDC_LISTBOX_REMOVE)
        .AnswerMessageBox(IDNO)
        .Then([](user::ModalLoop& loop) { SelectLines(loop.Window(), IDC_LISTBOX_ITEMS, { 0 }); })
        .Click(IDC_LISTBOX_REMOVE)
        .AnswerMessageBox(IDYES)
        .Click(IDOK);
    EXPECT_EQ(RunDialog(list, script), R_CHG_VALUE | R_CHG_SELECTION | R_CHG_LABEL);
    EXPECT_EQ(Items(list), "Item3=Item3 Item4=Item4 Item2=Item2");
}

TEST(ListDialogs, ChecksFollowTheSelectionRules)
{
    struct Case {
        const char* name;
        bool listBox;
        bool multiple;
        bool turnMultipleOff;
        const char* after;
    };
    const Case cases[] = {
        { "drop-down list", false, false, false, "Item1=Item1 Item2=Item2*" },
        { "list box, several", true, true, false, "Item1=Item1* Item2=Item2*" },
        { "list box, several then one", true, true, true, "Item1=Item1* Item2=Item2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DR_FormField> field;
        if (c.listBox)
            field = std::make_unique<DR_ListBox>();
        else
            field = std::make_unique<DR_ComboBox>();
        field->SetConfirmed();
        field->SetMultSelect(c.multiple);
        const int listId = c.listBox ? IDC_LISTBOX_ITEMS : IDC_COMBOBOX_ITEMS;
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) {
            TickLine(loop.Window(), listId, 1);
            if (c.turnMultipleOff) {
                CheckDlgButton(loop.Window(), IDC_LISTBOX_MULTIPLE, BST_UNCHECKED);
                // CheckDlgButton changes the box without sending BN_CLICKED, so the click is
                // reported by hand to make the dialog reduce its ticks to one.
                SendMessage(loop.Window(), WM_COMMAND, MAKEWPARAM(IDC_LISTBOX_MULTIPLE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(loop.Window(), IDC_LISTBOX_MULTIPLE)));
            }
        });
        script.Click(IDOK);
        RunDialog(*field, script);
        EXPECT_EQ(Items(*field), c.after);
    }
}

TEST(ListDialogs, ItemAndListChecksAtOk)
{
    const std::string notUnique = "The Item value is not unique!";
    const std::string labelTaken = "The Item Label is not unique!";
    DR_ComboBox combo;
    combo.SetConfirmed();
    // The log is shared between tests, and message boxes left from an earlier one would break the
    // exact comparison below.
    testkit::ClearUiLog();
    testkit::ModalScript script;
    // "ITEM1" collides with Item1 and "item2" with Item2, so both uniqueness checks ignore case. A
    // refused OK leaves the item dialog open, which is why the script can go on typing and must
    // cancel it.
    script.Click(IDC_COMBOBOX_ADD)
        .SetControlText(IDC_ITEM_VALUE, "ITEM1")
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .SetControlText(IDC_ITEM_VALUE, "other")
        .SetControlText(IDC_ITEM_LABEL, "item2")
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL)
        // Its own unchanged value is accepted when an item is edited.
        .Then([](user::ModalLoop& loop) { SelectLines(loop.Window(), IDC_COMBOBOX_ITEMS, { 0 }); })
        .Click(IDC_COMBOBOX_EDIT)
        .Click(IDOK)
        .Then([](user::ModalLoop& loop) {
            SelectLines(loop.Window(), IDC_COMBOBOX_ITEMS, { 0, 1 });
        })
        .Click(IDC_COMBOBOX_REMOVE)
        .AnswerMessageBox(IDYES)
        .Click(IDOK)
        .AnswerMessageBox(IDOK)
        .Click(IDCANCEL);
    // Both items were removed in the dialog, yet cancelling reports no change and leaves the field
    // as it was: edits reach the field only through an accepted OK.
    EXPECT_EQ(RunDialog(combo, script), 0);
    std::vector<std::string> shown;
    for (const auto& e : testkit::UiLogOf(testkit::UiEventKind::MessageBox))
        shown.push_back(e.text);
    const std::vector<std::string> expected = { notUnique, labelTaken,
        "Are you sure you want to delete all selected items?", "The \"Combo Box\" field cannot be empty" };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Items(combo), "Item1=Item1* Item2=Item2");
}

} // namespace
