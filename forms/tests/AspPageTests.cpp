// The server pages `querytool generate --asp` writes: golden pages for the sample's queries and
// the edge cases (a file data source, a query without controls or columns, sort order without
// conditions, author text holding a quote and "%>"), each page's HTML through xmllint with its
// script blocks left out, and every page through a small lexical check of its VBScript.
#include <QueryFiles.h>

#include <RunTool.h>

#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include <gtest/gtest.h>

#include <fstream>
#include <array>
#include <functional>

namespace {

using testkit::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

// The page with its <% %> blocks left out: the HTML the server sends around them.
std::string WithoutScriptBlocks(const std::string& page)
{
    std::string html;
    size_t at = 0;
    // Copies the text before each block and moves past its end: "a<% x %>b" adds "a", continues at
    // index 8, and the last line adds "b".
    for (size_t start; (start = page.find("<%", at)) != std::string::npos;) {
        html += page.substr(at, start - at);
        // Searching from start + 2 keeps the "%" of the opening mark from counting as part of a
        // closing one, as in "<%>". A block that is never closed drops the rest of the page.
        const size_t end = page.find("%>", start + 2);
        at = end == std::string::npos ? page.size() : end + 2;
    }
    return html + page.substr(std::min(at, page.size()));
}

// Each test starts with a new sample, catalog.qdoc. Change derives a variant document from it, and
// Generate runs the tool on a document and returns the page's text.
class AspPageTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        auto sample = RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder);
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // sample.
        ASSERT_EQ(sample.status, 0) << sample.err;
    }

    // Writes a copy of the sample changed by `change` as `name`.qdoc.
    void Change(const std::string& name, const std::function<void(formsample::QueryDocument&)>& change)
    {
        formsample::QueryDocument document;
        // LoadQueries and SaveQueries return an error text, empty on success. A failed ASSERT
        // leaves only this helper; the calling test goes on with its next statement.
        ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
        change(document);
        ASSERT_EQ(querytool::SaveQueries(document, (m_folder / (name + ".qdoc")).string()), "");
    }

    std::string Generate(const std::string& document, const std::string& query, const std::string& page)
    {
        auto run = RunTool("querytool", { "generate", "--asp", document, query, page }, m_folder);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(run.status, 0) << page << run.err;
        return ReadWhole(m_folder / page);
    }
};

TEST_F(AspPageTest, PagesMatchTheirGoldenCopiesAndPassTheChecks)
{
    Change("access", [](formsample::QueryDocument& document) {
        document.FindAction("FindItems")->m_pQuery->m_pDatabase->m_nDSNType = 1; // Microsoft Access
    });
    Change("nocolumns", [](formsample::QueryDocument& document) {
        document.FindAction("ListItems")->m_pQuery->m_Select.DeleteAll();
    });
    Change("ordered", [](formsample::QueryDocument& document) {
        DQuery* query = document.FindAction("ListItems")->m_pQuery;
        auto* order = new DQueryOrder;
        order->m_pField = FindField("Catalog.Items.Price");
        order->m_pTable = order->m_pField->m_pParent;
        // Called after both pointers are set, since the names are taken from those nodes.
        order->TakeNamesFromNodes();
        query->m_Order.AddTail(order);
    });
    Change("hostile", [](formsample::QueryDocument& document) {
        // The quote would end a VBScript string early and the "%>" would end the script block,
        // unless the generator handles both.
        FindField("Catalog.Items.Name")->m_strLocation = "Say \"hi\" %> now";
        document.FindAction("AddItem")->m_pQuery->m_pDatabase->m_nDSNType = 5; // Paradox
    });
    // Each entry holds the document, the query and the page name. The page name also finds the
    // golden copy, so it has to be unique: FindItems occurs twice, as FindItems.asp and
    // AccessSelect.asp.
    const std::vector<std::array<std::string, 3>> pages = {
        { "catalog.qdoc", "FindItems", "FindItems.asp" },
        { "catalog.qdoc", "ListItems", "ListItems.asp" },
        { "catalog.qdoc", "AddItem", "AddItem.asp" },
        { "catalog.qdoc", "Reprice", "Reprice.asp" },
        { "catalog.qdoc", "RemoveItem", "RemoveItem.asp" },
        { "access.qdoc", "FindItems", "AccessSelect.asp" },
        { "nocolumns.qdoc", "ListItems", "NoColumns.asp" },
        { "ordered.qdoc", "ListItems", "OrderedOnly.asp" },
        { "hostile.qdoc", "AddItem", "HostileText.asp" },
    };
    for (const auto& [document, query, name] : pages) {
        SCOPED_TRACE(name);
        const std::string page = Generate(document, query, name);
        // The comparison is byte for byte, line ends included. A page that differs is kept outside
        // the test's folder, and the failure is not fatal, so the remaining pages are still
        // checked.
        if (page != ReadWhole(std::filesystem::path(SCRIPT_GOLDEN_DIR) / name)) {
            const auto actual = std::filesystem::temp_directory_path() / "querytool-asp-actual";
            std::filesystem::create_directories(actual);
            std::ofstream(actual / name, std::ios::binary) << page;
            ADD_FAILURE() << "the page differs from its golden copy; it is in " << (actual / name);
        }
        // The script blocks are taken out because xmllint would read the VBScript as markup.
        std::ofstream(m_folder / (name + ".html"), std::ios::binary) << WithoutScriptBlocks(page);
        auto lint
            = RunProgram("/usr/bin/xmllint", { "xmllint", "--html", "--noout", name + ".html" }, m_folder);
        EXPECT_EQ(lint.status, 0) << lint.err;
        // The error output is checked as well as the status, so a complaint that leaves the exit
        // status at 0 still fails the test.
        EXPECT_EQ(lint.err, "");
    }
    std::vector<std::string> check = { "python3", ASP_LEXICAL_CHECK };
    // The names are relative to m_folder, where Generate put the pages and where the checker runs.
    for (const auto& page : pages)
        check.push_back(page[2]);
    auto lexical = RunProgram("/usr/bin/python3", check, m_folder);
    EXPECT_EQ(lexical.status, 0) << lexical.out;
}

TEST_F(AspPageTest, TheEdgeCasesReadAsWritten)
{
    Change("access", [](formsample::QueryDocument& document) {
        document.FindAction("FindItems")->m_pQuery->m_pDatabase->m_nDSNType = 1;
    });
    const std::string access = Generate("access.qdoc", "FindItems", "a.asp");
    // The data file lies in the folder the site's administrator sets, never in the web folder.
    EXPECT_NE(access.find("DataSource = \"Driver={Microsoft Access Driver (*.mdb)}; DBQ=\" & "
                          "Application(\"DataFolder\") & \"/Catalog.mdb;\"\r\n"),
        std::string::npos);
    EXPECT_EQ(access.find("Server.MapPath"), std::string::npos);
    EXPECT_NE(access.find("<!--#include virtual=\"Results.inc\"-->"), std::string::npos);
    // The page must not take its SQL text from the request.
    EXPECT_EQ(access.find("Request(\"sql\")"), std::string::npos);

    // Pages that change the database run only for a posted form and read only what was posted.
    for (const auto& [query, changes] : std::vector<std::pair<std::string, bool>> {
             { "FindItems", false }, { "AddItem", true }, { "Reprice", true }, { "RemoveItem", true } }) {
        SCOPED_TRACE(query);
        const std::string page = Generate("catalog.qdoc", query, query + ".asp");
        // Both sides are booleans, so one check demands the text for a changing query and its
        // absence for FindItems.
        EXPECT_EQ(page.find("If Request.ServerVariables(\"REQUEST_METHOD\") <> \"POST\" Then\r\n"
                            "        message = \"This form changes the database: it has to be posted.\"\r\n"
                            "        Exit Sub\r\n")
                != std::string::npos,
            changes);
        EXPECT_EQ(page.find("value = Request.Form(controls(i)) & \"\"") != std::string::npos, changes);
        // This text is not contained in the Request.Form line above, so the two searches cannot
        // match the same line. Each page has to hold exactly one of the two forms.
        EXPECT_EQ(page.find("value = Request(controls(i)) & \"\"") != std::string::npos, !changes);
        EXPECT_NE(page.find("And Not IsDateOrTime(value) Then"), std::string::npos);
    }

    const std::string list = Generate("catalog.qdoc", "ListItems", "l.asp");
    // Dim takes the highest index, not the size: controls(0) still has one element although the
    // count is 0.
    EXPECT_NE(
        list.find("Dim controls(0)\r\ncontrolsnumber = 0\r\nDim controlvalues(0)\r\n"), std::string::npos);
    // Six columns have the indexes 0 to 5, hence columns(5) beside a count of 6.
    EXPECT_NE(list.find("Dim columns(5)\r\ncolumnsnumber = 6\r\n"), std::string::npos);
}

TEST_F(AspPageTest, PatternConditionsOfChangesRefuseEveryWildcard)
{
    // "[" opens a character class in a pattern as "%" and "_" are wildcards: a value holding one
    // would choose other rows than the visitor typed.
    struct Case {
        const char* query; // UPDATE or DELETE, its condition moved onto Name with the operator
        const char* op;
        // The text expected right after "WHERE Items.Name ". For a value Bo, BEGINS WITH gives
        // LIKE 'Bo%', ENDS WITH gives LIKE '%Bo' and CONTAINS gives LIKE '%Bo%'.
        const char* like;
        // The index is the position of the condition's control on the page: 0 for RemoveItem, 1
        // for Reprice.
        const char* control;
    };
    const Case cases[] = {
        { "RemoveItem", "BEGINS WITH", "LIKE '\"&controlvalues(0)&\"%'",
            "controlkinds(0) = \"text where like\"" },
        { "RemoveItem", "CONTAINS", "LIKE '%\"&controlvalues(0)&\"%'",
            "controlkinds(0) = \"text where like\"" },
        { "RemoveItem", "ENDS WITH", "LIKE '%\"&controlvalues(0)&\"'",
            "controlkinds(0) = \"text where like\"" },
        { "Reprice", "BEGINS WITH", "LIKE '\"&controlvalues(1)&\"%'",
            "controlkinds(1) = \"text where like\"" },
        { "Reprice", "CONTAINS", "LIKE '%\"&controlvalues(1)&\"%'", "controlkinds(1) = \"text where like\"" },
        { "Reprice", "ENDS WITH", "LIKE '%\"&controlvalues(1)&\"'", "controlkinds(1) = \"text where like\"" },
    };
    std::vector<std::string> check = { "python3", ASP_LEXICAL_CHECK };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.query) + " " + c.op);
        const std::string name = "pattern" + std::to_string(i);
        // Capturing c by reference is fine because Change calls the function before it returns.
        Change(name, [&c](formsample::QueryDocument& document) {
            DQueryCondition* condition = document.FindAction(c.query)->m_pQuery->m_Where.GetHead();
            condition->m_pField = FindField("Catalog.Items.Name");
            // Has to follow the new m_pField, or the condition would keep the names of its former
            // field.
            condition->TakeNamesFromNodes();
            condition->m_strOperator = c.op;
        });
        const std::string page = Generate(name + ".qdoc", c.query, name + ".asp");
        EXPECT_NE(page.find(std::string("WHERE Items.Name ") + c.like), std::string::npos) << page;
        EXPECT_NE(page.find(c.control), std::string::npos);
        // InStr gives 0 when nothing is found. The kind "text where like" contains " like", so a
        // posted value such as 50% gets the message, while kinds without " like" may hold these
        // characters.
        EXPECT_NE(
            page.find("ElseIf InStr(controlkinds(i), \" like\") > 0 And (InStr(value, \"%\") > 0 Or "
                      "InStr(value, \"_\") > 0 Or InStr(value, \"[\") > 0) Then\r\n"
                      "            message = \"The value of \" & controls(i) & \" may not hold %, _ or [.\""),
            std::string::npos);
        check.push_back(name + ".asp");
    }
    auto lexical = RunProgram("/usr/bin/python3", check, m_folder);
    EXPECT_EQ(lexical.status, 0) << lexical.out;
}

using AspLexicalCheck = tooltest::ToolFolderTest;

// Tests the checker itself: the other tests rely on its verdict, which would mean nothing if it
// let every page through.
TEST_F(AspLexicalCheck, FindsWhatWouldBreakAPage)
{
    struct Case {
        const char* page;
        bool passes;
    };
    // The first two must pass: a doubled quote stays inside its string, and an underscore at a
    // line's end continues the statement. The others fail on an early or missing "%>", an open
    // string or parenthesis, an underscore within a line, or a "%>" that closes nothing.
    const Case cases[] = {
        { "<%\r\nx = \"a\"\"b\" & f(1)\r\n%>", true },
        { "<%\r\ns = \"a\"_\r\n&\"b\"\r\n%>", true },
        { "<%\r\nx = \"a%>b\"\r\n%>", false }, // the literal ended the block
        { "<%\r\nx = \"open\r\n%>", false },
        { "<%\r\nx = f(1\r\n%>", false },
        { "<%\r\nx = a _ b\r\n%>", false },
        { "<%\r\nx = 1\r\n", false },
        { "x %> y", false },
    };
    // One run over every case: the checker names each page it finds a problem in.
    std::vector<std::string> check = { "python3", ASP_LEXICAL_CHECK };
    for (size_t i = 0; i < std::size(cases); ++i) {
        check.push_back("case" + std::to_string(i) + ".asp");
        std::ofstream(m_folder / check.back(), std::ios::binary) << cases[i].page;
    }
    // Only the output is used; the run includes pages with faults, so its exit status says nothing
    // about a single case.
    const std::string found = RunProgram("/usr/bin/python3", check, m_folder).out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].page);
        // A page passes when its name with a colon is absent from the output. For case 2, passes
        // is false, so "case2.asp:" has to appear.
        EXPECT_EQ(found.find("case" + std::to_string(i) + ".asp:") == std::string::npos, cases[i].passes)
            << found;
    }
}

} // namespace
