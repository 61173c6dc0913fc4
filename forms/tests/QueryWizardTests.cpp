// The Query Wizard end to end: a query made in the real property sheet as a user fills it in,
// stored, published by querytool, and run under Perl against the sample database; the WHERE
// text the Criteria page shows against the one the published script runs.
#include "CgiRun.h"
#include <QueryFiles.h>
#include "SheetDriver.h"

#include "QuerySheetIds.h"

#include <jvcgi32/QueryDialogs.h>
#include <win32/ListView.h>

#include <fstream>

namespace {

using testkit::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

// The data-source dialog answers with one database and command; the sheet is the real one.
class ChosenSource : public DQueryDialogs {
public:
    // m_choice is declared before m_previous and so is filled first: the answer is ready by the
    // time Install makes this object the current dialogs. Install hands back the dialogs it
    // replaced.
    ChosenSource(DBObject* database, const char* command)
        : m_choice { true, database, command }
        , m_previous(Install(this))
    {
    }
    // Puts the earlier dialogs back, so the object has to stay alive for as long as the wizard
    // runs, and nested ones must end in reverse order.
    ~ChosenSource() override { Install(m_previous); }
    // Ignores its arguments and gives the same answer on each call.
    DQueryDataSource ChooseDataSource(DDBList&, DBObject*, const CString&) override { return m_choice; }

private:
    DQueryDataSource m_choice;
    DQueryDialogs* m_previous;
};

// Focuses the Value page's row of `field` and opens Set Value on it.
testkit::ModalStep EditRow(const char* field)
{
    // The lambda keeps only the pointer and runs later, during the script, so `field` must still
    // be valid then, as a string literal is.
    return sheetdriver::Do([field](HWND sheet) {
        const HWND page = sheetdriver::CurrentPage(sheet);
        testkit::PickListViewRow(GetDlgItem(page, IDC_VALUE_LIST), field);
        sheetdriver::Command(page, IDC_VALUE_EDIT);
    });
}

// The tests write their documents, scripts and database into the fixture's m_folder and run the
// programs there, so file names alone are enough on the command lines.
class QueryWizardTest : public tooltest::ToolFolderTest { };

TEST_F(QueryWizardTest, AnInsertMadeInTheSheetAddsTheVisitorsRow)
{
    formsample::QueryDocument document;
    formsample::MakeSample(document);
    // Adds the form field the visitor will fill in. It must exist before the wizard runs, since
    // the dialog offers it as a control to bind Name to.
    document.AddField(R_FF_TEXTLINE, "q").SetValue("", 0);
    DR_SQL& action = document.AddAction();
    const ChosenSource source(DDB::pDDBList->FindByName("Catalog", DB_LEVEL_DATABASE), "INSERT");

    testkit::ModalScript script;
    script.Then(EditRow("Name"));
    script.Then(sheetdriver::Do([](HWND dialog) {
        // Tab 1 is the page for binding to a control. CB_SELECTSTRING with -1 then searches from
        // the top of the list for an entry beginning with q.
        sheetdriver::ChooseTab(dialog, IDC_OPERAND_TABS, 1);
        SendDlgItemMessageA(dialog, IDC_OPERAND_CONTROL1, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>("q"));
    }));
    script.Click(IDOK);
    script.Then(EditRow("Price"));
    // The tab is left as it opened, so 5 is typed as a literal value and not bound to a control.
    script.Then(sheetdriver::Do([](HWND dialog) { SetDlgItemTextA(dialog, IDC_OPERAND_DOUBLE1, "5"); }));
    // The first OK closes Set Value, the second closes the sheet and keeps the query.
    script.Click(IDOK).Click(IDOK);
    action.QueryWizard();
    ASSERT_TRUE(script.Errors().empty()) << script.Errors().front();
    ASSERT_NE(action.m_pQuery, nullptr);
    const std::string name(action.m_pQuery->GetName());

    ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "wizard.qdoc").string()), "");
    auto generate = RunTool("querytool", { "generate", "wizard.qdoc", name, "add.pl" }, m_folder);
    ASSERT_EQ(generate.status, 0) << generate.err;
    const std::string scriptText = ReadWhole(m_folder / "add.pl");
    // The bound control becomes an index into the submitted values, 0 because q is the only
    // control used, while the literal 5 is written into the script itself.
    EXPECT_TRUE(cgitest::Contains(scriptText, "@columnvalues = ( $controlvalues[0],\"5\");")) << scriptText;

    ASSERT_EQ(formsample::WriteSampleDatabase(m_folder.string()), "");
    cgitest::CgiRequest request;
    // The submitted q supplies the name, so the row found below must come from the request and not
    // from anything stored in the query.
    request.body = cgitest::FormEncode({ { "q", "Gadget" } });
    auto run = cgitest::RunCgi(m_folder, "add.pl", request, m_folder.string());
    EXPECT_EQ(run.status, 0) << run.err;
    auto added = RunProgram("/usr/bin/sqlite3",
        { "sqlite3", "Catalog.sqlite", "SELECT Name, Price FROM Items WHERE Name = 'Gadget';" }, m_folder);
    EXPECT_EQ(added.out, "Gadget|5.0\n");
}

// The WHERE line of the statement a published Perl script runs, each control's value standing
// in as %name%, the form Show SQL gives a control.
std::string RunWhereLine(const std::filesystem::path& folder, const std::string& scriptText)
{
    const size_t controls = scriptText.find("@controls = (");
    const size_t statement = scriptText.find("$stmt0 = ");
    const size_t statementEnd = scriptText.find("\";", statement);
    // If $stmt0 is not found, the search for its end starts at npos and fails too, so this one
    // check covers each way the script can differ from the expected form. The text returned cannot
    // equal a WHERE line, so the caller's comparison fails visibly.
    if (controls == std::string::npos || statement == std::string::npos || statementEnd == std::string::npos)
        return "(no statement)";
    // The small script is the @controls line, the assignment to $stmt0 up to and including its
    // closing quote and semicolon, and a few lines that replace each $controlvalues[n] by the nth
    // control name between percent signs. Perl thus evaluates the published string with its own
    // quoting rules. The temporary stream closes with the statement, so the file is complete
    // before perl runs.
    std::ofstream(folder / "where.pl", std::ios::binary)
        << scriptText.substr(controls, scriptText.find('\n', controls) - controls + 1)
        << scriptText.substr(statement, statementEnd + 2 - statement) << "\n"
        << "@controlquoted = map { \"%$_%\" } @controls;\n"
           "$stmt = $stmt0;\n"
           "$stmt =~ s/\\$controlvalues\\[([0-9]+)\\]/$controlquoted[$1]/g;\n"
           "print((grep { /^WHERE / } split /\\r?\\n/, $stmt)[0]);\n";
    auto run = RunProgram("/usr/bin/perl", { "perl", "where.pl" }, folder);
    // A failed run returns perl's error text, which then shows up in the caller's comparison. On
    // success the output has no line end, because split removed it.
    return run.status == 0 ? run.out : "(perl failed) " + run.err;
}

TEST_F(QueryWizardTest, ShowSqlOfACriteriaEditIsTheWhereThePublishedScriptRuns)
{
    using sheetdriver::Command;
    using sheetdriver::CurrentPage;
    using sheetdriver::Do;
    formsample::QueryDocument document;
    formsample::MakeSample(document);
    DR_SQL* action = document.FindAction("FindItems");
    ASSERT_NE(action, nullptr);
    const ChosenSource source(action->m_pDatabase, "SELECT");

    // A text that Perl and SQL would both take for code, then an OR group over it and a number.
    const char* const hostile = "O'Brien \"$x\" @y";
    auto addCondition
        = [](testkit::ModalScript& script, const char* field, const char* op, int box, const char* value) {
              script.Then(Do([](HWND sheet) { Command(CurrentPage(sheet), IDC_CRITERIA_ADD_CONDITION); }));
              // Captures by value because the step runs long after addCondition has returned and
              // its parameters are gone.
              script.Then(Do([=](HWND dialog) {
                  sheetdriver::ChooseInCombo(dialog, IDC_CONDITION_FIELDS, field);
                  sheetdriver::ChooseInCombo(dialog, IDC_CONDITION_OPERATORS, op);
                  SetDlgItemTextA(dialog, box, value);
              }));
              script.Click(IDOK);
          };
    std::string shown;
    testkit::ModalScript script;
    script.Then(Do([](HWND sheet) {
        PropSheet_SetCurSel(sheet, 2);
        const HWND tree = GetDlgItem(CurrentPage(sheet), IDC_CRITERIA_TREE);
        // With the root selected, the first new condition joins the existing ones at the top
        // level.
        sheetdriver::TreeSelect(tree, sheetdriver::TreeNext(tree, nullptr, TVGN_ROOT));
    }));
    addCondition(script, "Items.Code", "=", IDC_OPERAND_TEXT1, hostile);
    script.Then(Do([](HWND sheet) { Command(CurrentPage(sheet), IDC_CRITERIA_INSERT_LOGIC); }));
    // Entry 1 of the list is OR, as the expected text below shows.
    script.Then(Do([](HWND dialog) { SendDlgItemMessageA(dialog, IDC_LOGIC_TYPE, CB_SETCURSEL, 1, 0); }));
    script.Click(IDOK);
    addCondition(script, "Items.Qty", ">", IDC_OPERAND_INTEGER1, "5");
    script.Then(Do([](HWND sheet) { Command(CurrentPage(sheet), IDC_CRITERIA_SHOW_SQL); }));
    script.Then(Do([&](HWND dialog) {
        // GetDlgItemTextA cuts the text to the buffer, so a WHERE text of more than 511 characters
        // would arrive shortened and fail the comparison.
        char text[512] {};
        GetDlgItemTextA(dialog, IDC_WHERE_TEXT, text, sizeof text);
        shown = text;
    }));
    // The first OK closes the Show SQL dialog, the second commits the sheet.
    script.Click(IDOK).Click(IDOK);
    action->QueryWizard();
    ASSERT_TRUE(script.Errors().empty()) << script.Errors().front();
    // The name condition ends in two percent signs: the first closes the placeholder %NameBox%,
    // the second is the LIKE wildcard. The apostrophe in O'Brien is doubled for SQL, while $x and
    // @y stand unchanged.
    EXPECT_EQ(shown,
        "WHERE (Items.Name LIKE '%NameBox%%') AND (Items.Price BETWEEN %MinPrice% AND %MaxPrice%)"
        " AND ((Items.Code = 'O''Brien \"$x\" @y') OR (Items.Qty > 5))");

    ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "criteria.qdoc").string()), "");
    auto generate = RunTool("querytool", { "generate", "criteria.qdoc", "FindItems", "find.pl" }, m_folder);
    ASSERT_EQ(generate.status, 0) << generate.err;
    // The shown text and the script's own statement must match character for character, after the
    // query has gone through saving, publishing and Perl.
    EXPECT_EQ(RunWhereLine(m_folder, ReadWhole(m_folder / "find.pl")), shown);
}

} // namespace
