// The Value page and Set Value: values shown with their quotes, the YES/NO check, clearing,
// switching the table, DELETE taking a whole table, and stored dates and times that cannot be
// read opening on the presets.
#include "SheetDriver.h"

#include "QuerySheetIds.h"

#include <win32/DateTime.h>
#include <win32/ListView.h>
#include <win32/SystemTime.h>

#include <gtest/gtest.h>

namespace {

using namespace querytest;
using namespace sheetdriver;

using ValuePageTest = SheetTest;

HWND ValueList(HWND page)
{
    return GetDlgItem(page, IDC_VALUE_LIST);
}

// Gives each row as "field=value", built from the first two columns, in the order the list shows
// them. A cell longer than 127 characters is cut.
std::vector<std::string> Rows(HWND page)
{
    const HWND list = ValueList(page);
    std::vector<std::string> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        std::string cells;
        for (int column = 0; column < 2; ++column) {
            char text[128] {};
            LVITEMA item {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            cells += (column ? "=" : "") + std::string(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Focuses and selects the row of `field` alone.
void PickRow(HWND page, const std::string& field)
{
    const HWND list = ValueList(page);
    const std::vector<std::string> rows = Rows(page);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // The search from position 0 tests whether the row starts with the name. Including the "="
        // makes the whole name count: "Price" matches "Price=5" but would not match "PriceList=5".
        const bool mine = rows[static_cast<size_t>(row)].rfind(field + "=", 0) == 0;
        // The mask names both states for every row, so rows that don't match lose focus and
        // selection. A field that isn't listed leaves nothing picked.
        ListView_SetItemState(
            list, row, mine ? LVIS_FOCUSED | LVIS_SELECTED : 0, LVIS_FOCUSED | LVIS_SELECTED);
    }
}

// The steps of one Set Value on the value box `box`.
void SetValue(testkit::ModalScript& script, const std::string& field, int box, const char* value)
{
    // Captures by copy, because the step runs only once the sheet is up, long after this function
    // and its reference parameter are gone. For `value` only the pointer is copied, so callers
    // pass literals.
    script.Then(Do([=](HWND sheet) {
        PickRow(CurrentPage(sheet), field);
        Command(CurrentPage(sheet), IDC_VALUE_EDIT);
    }));
    // The edit command opens a dialog with its own modal loop, so this step receives that dialog
    // instead of the sheet. OK then closes it, unless the value is refused.
    script.Then(Do([=](HWND dialog) { SetDlgItemTextA(dialog, box, value); })).Click(IDOK);
}

TEST_F(ValuePageTest, ValuesShowWithTheirQuotesAndBooleansTakeYesOrNo)
{
    DQuery* query = NewQuery("INSERT");
    std::vector<std::string> before, after;
    std::vector<std::string> messages, captions;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) { before = Rows(CurrentPage(sheet)); }));
    SetValue(script, "Name", IDC_OPERAND_TEXT1, "abc");
    SetValue(script, "Price", IDC_OPERAND_INTEGER1, "5");
    // "true" is refused: OK brings up a message box, which the next step records and closes. The
    // Set Value dialog is still open after that, so the step that follows can type " yes " into
    // it.
    SetValue(script, "InStock", IDC_OPERAND_TEXT1, "true");
    script.Then([&](user::ModalLoop& loop) {
        messages.push_back(loop.Text());
        captions.push_back(loop.Caption());
        loop.End(IDOK);
    });
    script.Then(Do([](HWND dialog) { SetDlgItemTextA(dialog, IDC_OPERAND_TEXT1, " yes "); })).Click(IDOK);
    // The Control tab without form fields changes nothing.
    script.Then(Do([](HWND sheet) {
        PickRow(CurrentPage(sheet), "Name");
        Command(CurrentPage(sheet), IDC_VALUE_EDIT);
    }));
    // OK on this tab must leave the value set earlier, so Name still shows "abc" in the rows read
    // afterwards.
    script.Then(Do([](HWND dialog) { ChooseTab(dialog, IDC_OPERAND_TABS, 1); })).Click(IDOK);
    script.Then(Do([&](HWND sheet) {
        PickRow(CurrentPage(sheet), "Price");
        Command(CurrentPage(sheet), IDC_VALUE_CLEAR);
        after = Rows(CurrentPage(sheet));
    }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_EQ(before, (std::vector<std::string> { "InStock=Empty", "Price=Empty", "Name=Empty" }));
    EXPECT_EQ(messages, (std::vector<std::string> { "YES or NO for Boolean values" }));
    EXPECT_EQ(captions, (std::vector<std::string> { "Set Value" }));
    // The blanks typed around yes are accepted and kept. The quotes around abc belong to the
    // display only, since the stored value checked below has none.
    EXPECT_EQ(after, (std::vector<std::string> { "InStock= yes ", "Price=Empty", "Name=\"abc\"" }));
    // Of the three fields only Name and InStock reach the query, because Price was cleared before
    // OK.
    ASSERT_EQ(query->m_Select.GetCount(), 2);
    EXPECT_EQ(std::string(query->m_Select.GetHead()->m_strValue), "abc");
    EXPECT_EQ(query->m_Select.GetHead()->m_bValueSet, 1);
    EXPECT_EQ(query->m_From.GetCount(), 1);
}

TEST_F(ValuePageTest, SwitchingTheTableAsksAndYesClearsTheValues)
{
    DQuery* query = NewQuery("UPDATE");
    std::vector<std::string> captions;
    std::string tableAfterNo;
    std::vector<std::string> rowsAfterYes;
    testkit::ModalScript script;
    SetValue(script, "Name", IDC_OPERAND_TEXT1, "abc");
    // A value is already set, so this choice raises a question, and the call does not return until
    // the next step has answered it.
    script.Then(Do([](HWND sheet) { ChooseInCombo(CurrentPage(sheet), IDC_VALUE_TABLES, "Orders"); }));
    script.Then([&](user::ModalLoop& loop) {
        captions.push_back(loop.Caption());
        loop.End(IDNO);
    });
    script.Then(Do([&](HWND sheet) {
        // The table has to be read before it is chosen again, as the second choice changes what
        // the box shows. Answering No must have put Items back.
        char text[32] {};
        GetDlgItemTextA(CurrentPage(sheet), IDC_VALUE_TABLES, text, sizeof text);
        tableAfterNo = text;
        ChooseInCombo(CurrentPage(sheet), IDC_VALUE_TABLES, "Orders");
    }));
    script.AnswerMessageBox(IDYES);
    script.Then(Do([&](HWND sheet) { rowsAfterYes = Rows(CurrentPage(sheet)); }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_EQ(captions, (std::vector<std::string> { "UPDATE" }));
    EXPECT_EQ(tableAfterNo, "Items");
    EXPECT_EQ(rowsAfterYes, (std::vector<std::string> { "Qty=Empty" }));
    // After Yes the value typed for Items is gone, and Qty of Orders was never given one, so OK
    // stores no field at all.
    EXPECT_TRUE(query->m_Select.IsEmpty());
}

TEST_F(ValuePageTest, DeleteTakesTheChosenTableWithAllItsFields)
{
    DQuery* query = NewQuery("DELETE");
    // Starts as true so that the check below fails if the step never runs.
    bool listShown = true;
    testkit::ModalScript script;
    script.Then(Do([&](HWND sheet) { listShown = IsWindowVisible(ValueList(CurrentPage(sheet))); }));
    script.Click(IDOK);
    EXPECT_TRUE(Run(*query, script));
    EXPECT_FALSE(listShown);
    // Nothing was picked in the sheet, yet all three fields of Items are taken along with the
    // table.
    EXPECT_EQ(query->m_Select.GetCount(), 3);
    ASSERT_EQ(query->m_From.GetCount(), 1);
    EXPECT_EQ(query->m_From.GetHead()->m_pTable, shop.items);
}

TEST_F(ValuePageTest, StoredDatesAndTimesThatCannotBeReadOpenOnThePresets)
{
    // The shop has no date or time field of its own in Items, so both are added before any sheet
    // is opened.
    DBObject* added = AddNode(*DDB::pDDBList, DB_LEVEL_FIELD, "Added", shop.items, DB_TYPE_DATE);
    DBObject* opens = AddNode(*DDB::pDDBList, DB_LEVEL_FIELD, "Opens", shop.items, DB_TYPE_TIME);
    struct Case {
        DBObject* field;
        const char* stored;
        int wantHour; // -1: the preset (today, or now)
    };
    // The 30th of February and month 13 have the right form but name no day, and hour 25 does not
    // exist. "14:30:00 PM" mixes a 24-hour value with PM and must open at 14, without another 12
    // hours added.
    const Case cases[] = {
        { added, "02/30/2024", -1 }, { added, "13/01/2024", -1 }, { added, "", -1 },
        { opens, "25:00:00 PM", -1 }, { opens, "", -1 },
        { opens, "14:30:00 PM", 14 }, // the old preset's form keeps its hour
    };
    SYSTEMTIME today {};
    GetLocalTime(&today);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DQuery* query = NewQuery("UPDATE");
        AddColumns(*query, { c.field });
        // Puts the text straight into the query, past the checks of the dialog, as a stored
        // document could hold it.
        query->m_Select.GetHead()->m_strValue = c.stored;
        const bool isDate = c.field == added;
        SYSTEMTIME shown {};
        testkit::ModalScript script;
        script.Then(Do([&](HWND sheet) {
            PickRow(CurrentPage(sheet), isDate ? "Added" : "Opens");
            Command(CurrentPage(sheet), IDC_VALUE_EDIT);
        }));
        script.Then(Do([&](HWND dialog) {
            // The picker is read while the dialog is still open, because its window is gone after
            // Cancel.
            SendDlgItemMessageA(dialog, isDate ? IDC_OPERAND_DATE1 : IDC_OPERAND_TIME1, DTM_GETSYSTEMTIME, 0,
                reinterpret_cast<LPARAM>(&shown));
        }));
        // The first Cancel closes Set Value and the second closes the sheet, which is why Run
        // returns false.
        script.Click(IDCANCEL).Click(IDCANCEL);
        EXPECT_FALSE(Run(*query, script));
        if (isDate) {
            EXPECT_EQ(shown.wYear, today.wYear);
            EXPECT_EQ(shown.wMonth, today.wMonth);
            EXPECT_EQ(shown.wDay, today.wDay);
        } else if (c.wantHour >= 0) {
            EXPECT_EQ(shown.wHour, c.wantHour);
            EXPECT_EQ(shown.wMinute, 30);
        } else {
            // Now, give or take the hour turning while the test ran.
            EXPECT_LE((shown.wHour + 24 - today.wHour) % 24, 1);
        }
        query->ClearLists();
    }
}

} // namespace
