// The Query Wizard end to end: a query made in the real property sheet as a user fills it in,
// stored, published by querytool, and run under Perl against the sample database.
#include "CgiRun.h"
#include "QueryDocument.h"
#include "SheetDriver.h"

#include "QuerySheetIds.h"

#include <jvcgi32/QueryDialogs.h>
#include <win32/ListView.h>

namespace {

using tooltest::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

// The data-source dialog answers with one database and command; the sheet is the real one.
class ChosenSource : public DQueryDialogs {
public:
    // Install makes this object the current provider of dialogs and returns the one before it,
    // which is kept so that the destructor can put it back. The object must therefore live until
    // the wizard has returned.
    ChosenSource(DBObject* database, const char* command)
        : m_choice { true, database, command }
        , m_previous(Install(this))
    {
    }
    ~ChosenSource() override { Install(m_previous); }
    // Ignores its arguments, so each request gets the same database and command.
    DQueryDataSource ChooseDataSource(DDBList&, DBObject*, const CString&) override { return m_choice; }

private:
    DQueryDataSource m_choice;
    DQueryDialogs* m_previous;
};

// Focuses the Value page's row of `field` and opens Set Value on it.
testkit::ModalStep EditRow(const char* field)
{
    return sheetdriver::Do([field](HWND sheet) {
        const HWND page = sheetdriver::CurrentPage(sheet);
        const HWND list = GetDlgItem(page, IDC_VALUE_LIST);
        // Goes through all rows without stopping at the match, because the other rows must lose
        // their focus and selection.
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            char text[64] {};
            LVITEMA item {};
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            const bool mine = std::string(text) == field;
            ListView_SetItemState(
                list, row, mine ? LVIS_FOCUSED | LVIS_SELECTED : 0, LVIS_FOCUSED | LVIS_SELECTED);
        }
        sheetdriver::Command(page, IDC_VALUE_EDIT);
    });
}

class QueryWizardTest : public tooltest::ToolFolderTest { };

// The whole path in one test: sheet, stored document, generated script, request and database row.
TEST_F(QueryWizardTest, AnInsertMadeInTheSheetAddsTheVisitorsRow)
{
    querytool::QueryDocument document;
    querytool::MakeSample(document);
    document.AddField(R_FF_TEXTLINE, "q").SetValue("", 0);
    DR_SQL& action = document.AddAction();
    const ChosenSource source(DDB::pDDBList->FindByName("Catalog", DB_LEVEL_DATABASE), "INSERT");

    // The steps are queued before QueryWizard is called, since that call is modal and returns only
    // once the sheet has closed.
    testkit::ModalScript script;
    script.Then(EditRow("Name"));
    script.Then(sheetdriver::Do([](HWND dialog) {
        // Name takes its value from the control "q" through the second tab, while Price below gets
        // a typed literal, so one INSERT covers both kinds.
        sheetdriver::ChooseTab(dialog, IDC_OPERAND_TABS, 1);
        SendDlgItemMessageA(dialog, IDC_OPERAND_CONTROL1, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>("q"));
    }));
    script.Click(IDOK);
    script.Then(EditRow("Price"));
    script.Then(sheetdriver::Do([](HWND dialog) { SetDlgItemTextA(dialog, IDC_OPERAND_DOUBLE1, "5"); }));
    // The first OK closes Set Value, the second the sheet itself.
    script.Click(IDOK).Click(IDOK);
    action.QueryWizard();
    ASSERT_TRUE(script.Errors().empty()) << script.Errors().front();
    ASSERT_NE(action.m_pQuery, nullptr);
    // The test never set a name, so it asks the finished query for the one that generate needs.
    const std::string name(action.m_pQuery->GetName());

    ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "wizard.qdoc").string()), "");
    auto generate = RunTool("querytool", { "generate", "wizard.qdoc", name, "add.pl" }, m_folder);
    ASSERT_EQ(generate.status, 0) << generate.err;
    const std::string scriptText = ReadWhole(m_folder / "add.pl");
    // The order follows the columns: the visitor's value for Name, then the literal 5 for Price.
    EXPECT_TRUE(cgitest::Contains(scriptText, "@columnvalues = ( $controlvalues[0],\"5\");")) << scriptText;

    ASSERT_EQ(querytool::WriteSampleDatabase(m_folder.string()), "");
    cgitest::CgiRequest request;
    request.body = cgitest::FormEncode({ { "q", "Gadget" } });
    auto run = cgitest::RunCgi(m_folder, "add.pl", request, m_folder.string());
    EXPECT_EQ(run.status, 0) << run.err;
    auto added = RunProgram("/usr/bin/sqlite3",
        { "sqlite3", "Catalog.sqlite", "SELECT Name, Price FROM Items WHERE Name = 'Gadget';" }, m_folder);
    // The typed 5 comes back as 5.0 because SQLite holds this price as a real number.
    EXPECT_EQ(added.out, "Gadget|5.0\n");
}

} // namespace
