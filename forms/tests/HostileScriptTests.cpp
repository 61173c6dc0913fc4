// What visitors, authors and imported schemas cannot do to a published script: hostile values
// posted to every command and column kind change exactly what they should, author and schema
// text arrives as typed and never as code, queries that cannot be published faithfully give
// the error script, and our Win32::ODBC keeps to its data folder.
#include "CgiRun.h"
#include <QueryFiles.h>
#include "QueryFixtures.h"

#include <jvcgi32/ScriptGenerator.h>

#include <classlib/MemFile.h>

namespace {

using cgitest::CgiRequest;
using cgitest::Contains;
using cgitest::FormEncode;
using testkit::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

// Sets up a work folder with the sample database and four generated scripts, then posts form
// values to them and looks at both the page and the database. The main check is by comparison: a
// script runs on one copy of the untouched database, the intended statement runs with bound
// parameters on another, and the two dumps must be equal. RunOnCopies supplies the copies, while
// PostValues works directly in the work folder. Later tests build awkward documents in memory,
// generate scripts from them, or call the Perl module by itself.
class HostileScriptTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        // Creates catalog.qdoc and Catalog.sqlite in the work folder. The generate calls below
        // read the first, and the scripts open the second by its name.
        auto sample = RunTool("querytool", { "sample", "catalog.qdoc", "--sqlite", "." }, m_folder);
        ASSERT_EQ(sample.status, 0) << sample.err;
        for (const char* query : { "FindItems", "AddItem", "Reprice", "RemoveItem" }) {
            auto run = RunTool(
                "querytool", { "generate", "catalog.qdoc", query, std::string(query) + ".pl" }, m_folder);
            ASSERT_EQ(run.status, 0) << query << run.err;
        }
        // The copy is taken before any script has run and lives outside the work folder, so later
        // requests cannot alter it. Every expected database starts from it.
        std::filesystem::copy_file(m_folder / "Catalog.sqlite", m_root / "pristine.sqlite");
    }

    // The page of a POST; markup of the visitor never stands unescaped in it.
    std::string PostValues(
        const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        CgiRequest request;
        request.body = FormEncode(fields);
        // The data folder is the work folder itself, so changes stay there for the next call:
        // add.pl puts in a row that find.pl then looks for. Failures are noted without stopping,
        // and the page is still returned.
        auto run = cgitest::RunCgi(m_folder, script, request, m_folder.string());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    // One POST per request, each on a copy of the sample database of its own; the pages.
    std::vector<tooltest::ToolRun> RunOnCopies(
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& requests)
    {
        std::vector<cgitest::CgiCall> calls;
        for (size_t i = 0; i < requests.size(); ++i) {
            // Request i gets folder copy<i>, and its result stands at index i of the returned
            // vector; callers use Copy(i) to find the database again. Call this once per test:
            // numbering restarts at 0, and copy_file throws when the target is already there.
            const std::filesystem::path folder = Copy(i);
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(m_root / "pristine.sqlite", folder / "Catalog.sqlite");
            calls.push_back(
                { requests[i].first, { "POST", FormEncode(requests[i].second), {} }, folder.string() });
        }
        return cgitest::RunCgiBatch(m_folder, calls);
    }

    // Names the folder without creating it; RunOnCopies does that.
    std::filesystem::path Copy(size_t i) const { return m_root / ("copy" + std::to_string(i)); }
};

// How the database must look after a value is posted to a script: the change made with the
// value bound as a parameter, or none.
struct Intended {
    const char* sql; // null: no change
    int parameters; // how many times the (cleaned) value is bound
};

TEST_F(HostileScriptTest, HostileValuesChangeExactlyWhatTheyShould)
{
    // Twice the length SQLite accepts for a LIKE pattern by default (50,000 bytes), so the search
    // by name makes the database refuse the statement. As an inserted name it must go in whole.
    const std::string longValue(100000, 'x');
    const std::vector<std::string> values = { "1 OR 1=1", "'; DROP TABLE x; --", "O'Brien",
        "<script>alert(1)</script>", "a'\r\nDELETE FROM Items; --", "0", "|", "#", "%", "_", longValue };
    struct Target {
        const char* script;
        const char* control; // the control the value goes to; the others get sound values
        std::vector<std::pair<std::string, std::string>> others;
        // What each value should do, by kind: text (any value), number (only "0"), check.
        Intended forText;
        // Used when a number control gets "0", the one entry in the list that is a number. The
        // other values must change nothing there.
        Intended forNumber;
    };
    // Eight targets with eleven values each make 88 runs. The literals in the expected SQL mirror
    // the sound values in the same row: MinPrice "5" appears as 5, and InStockBox, when not
    // posted, as 0. The check box row binds nothing, since whatever is posted only ticks the box.
    // That includes "|", although nothing is left of it after cleaning.
    const Target targets[] = {
        { "FindItems.pl", "NameBox", { { "MinPrice", "0" }, { "MaxPrice", "1000" } }, { nullptr, 0 },
            { nullptr, 0 } },
        { "FindItems.pl", "MinPrice", { { "NameBox", "" }, { "MaxPrice", "1000" } }, { nullptr, 0 },
            { nullptr, 0 } },
        { "AddItem.pl", "NameBox", { { "MinPrice", "5" } },
            { "INSERT INTO Items(Name, Price, Qty, InStock) VALUES (?, 5, 1, 0)", 1 }, { nullptr, 0 } },
        { "AddItem.pl", "MinPrice", { { "NameBox", "n" } }, { nullptr, 0 },
            { "INSERT INTO Items(Name, Price, Qty, InStock) VALUES ('n', ?, 1, 0)", 1 } },
        { "AddItem.pl", "InStockBox", { { "NameBox", "n" }, { "MinPrice", "5" } },
            { "INSERT INTO Items(Name, Price, Qty, InStock) VALUES ('n', 5, 1, 1)", 0 }, { nullptr, 0 } },
        { "Reprice.pl", "MaxPrice", { { "QtyBox", "3" } }, { nullptr, 0 },
            { "UPDATE Items SET Price = ? WHERE Qty = 3", 1 } },
        { "Reprice.pl", "QtyBox", { { "MaxPrice", "7" } }, { nullptr, 0 },
            { "UPDATE Items SET Price = 7 WHERE Qty = ?", 1 } },
        { "RemoveItem.pl", "NameBox", {}, { "DELETE FROM Items WHERE Name = ?", 1 }, { nullptr, 0 } },
    };
    // Each case runs on a copy of the database of its own, beside the copy it should become;
    // all of them run in one batch.
    struct Prepared {
        std::string what;
        std::filesystem::path folder;
    };
    // Runs parallel to calls: entry i describes call i, so both must be appended together.
    std::vector<Prepared> prepared;
    std::vector<cgitest::CgiCall> calls;
    for (const Target& target : targets) {
        for (const std::string& value : values) {
            // calls has not grown yet, so its size is the index of the call this folder is for.
            const std::filesystem::path folder = m_root / ("case" + std::to_string(calls.size()));
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(m_root / "pristine.sqlite", folder / "Catalog.sqlite");
            std::filesystem::copy_file(m_root / "pristine.sqlite", folder / "expected.sqlite");
            // The visitor's text loses its "|" on the way in; a number must be one.
            std::string cleaned;
            // The expected statement must bind what the script will use: "|" alone becomes an
            // empty name, which AddItem still inserts.
            for (char c : value)
                if (c != '|')
                    cleaned += c;
            const bool numberTarget = std::string(target.control) == "MinPrice"
                || std::string(target.control) == "QtyBox" || std::string(target.control) == "MaxPrice";
            // For a number control, "0" selects the number statement and anything else means no
            // change. "1 OR 1=1" for QtyBox must leave every price alone, not update the rows
            // where Qty is 1.
            const Intended intended
                = numberTarget ? (value == "0" ? target.forNumber : Intended { nullptr, 0 }) : target.forText;
            // An empty value cannot choose the records to delete.
            const bool refusedEmpty = std::string(target.script) == "RemoveItem.pl" && cleaned.empty();
            if (intended.sql && !refusedEmpty) {
                // One copy of the cleaned value for each "?" in the statement; with parameters 0
                // the list is empty.
                std::vector<std::string> bound(static_cast<size_t>(intended.parameters), cleaned);
                EXPECT_TRUE(cgitest::ExecBound(folder / "expected.sqlite", intended.sql, bound));
            }
            // The values for the other controls are copied first, so the tested value is the only
            // unusual one in the request.
            auto fields = target.others;
            fields.push_back({ target.control, value });
            CgiRequest request;
            request.body = FormEncode(fields);
            calls.push_back({ target.script, request, folder.string() });
            prepared.push_back(
                { std::string(target.script) + " " + target.control + " = " + value.substr(0, 40), folder });
        }
    }
    const std::vector<tooltest::ToolRun> runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(prepared[i].what);
        EXPECT_EQ(runs[i].status, 0);
        // The log holds at most the database's refusal of a statement (a pattern too long for it).
        const std::string script = calls[i].script.substr(0, calls[i].script.size() - 3);
        if (!runs[i].err.empty()) {
            EXPECT_EQ(
                runs[i].err, script + ": QUERY EXECUTION ERROR: Catalog: LIKE or GLOB pattern too complex\n");
        }
        // Compared as a bool, so a failure prints only the message and not two dumps that may hold
        // the 100,000-character name.
        EXPECT_TRUE(cgitest::DumpTable(prepared[i].folder / "Catalog.sqlite", "Items")
            == cgitest::DumpTable(prepared[i].folder / "expected.sqlite", "Items"))
            << "the database holds another change than the one intended";
        // One of the values is a script tag, so finding it unescaped means the page echoed it as
        // markup. The closing tag shows that the page was finished even when the query failed.
        EXPECT_FALSE(Contains(runs[i].out, "<script>"));
        EXPECT_TRUE(Contains(runs[i].out, "</html>"));
    }
}

// A check box is ticked when any value posted for its name is other than NO ("0" is one);
// posted empty or not at all it is NO, in the script as in the server page. A name posted more
// than once (boxes that share it) is read whole, not by its first value.
TEST_F(HostileScriptTest, ACheckBoxIsTickedByAnyValuePostedForIt)
{
    // Each case pairs the values posted under the one name with the InStock value expected. An
    // empty list posts no such field at all, which is what a browser does for an unticked box.
    const std::pair<std::vector<std::string>, int> cases[]
        = { { { "" }, 0 }, { {}, 0 }, { { "no" }, 0 }, { { "0" }, 1 }, { { "on" }, 1 }, { { "NO", "on" }, 1 },
              { { "on", "NO" }, 1 }, { { "NO", "NO" }, 0 }, { { "", "" }, 0 } };
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> requests;
    for (const auto& [posted, ticked] : cases) {
        std::vector<std::pair<std::string, std::string>> fields = { { "NameBox", "n" }, { "MinPrice", "5" } };
        // Repeats the field name once per value, so { "NO", "on" } arrives as two InStockBox
        // fields in that order.
        for (const std::string& value : posted)
            fields.push_back({ "InStockBox", value });
        requests.push_back({ "AddItem.pl", fields });
    }
    const std::vector<tooltest::ToolRun> runs = RunOnCopies(requests);
    for (size_t i = 0; i < runs.size(); ++i) {
        std::string posted = "posted";
        for (const std::string& value : cases[i].first)
            posted += " \"" + value + "\"";
        SCOPED_TRACE(posted);
        EXPECT_EQ(runs[i].err, "");
        const std::filesystem::path expected = Copy(i) / "expected.sqlite";
        std::filesystem::copy_file(m_root / "pristine.sqlite", expected);
        // The expected row differs between cases only in its last column, taken from the table.
        // Comparing whole tables also catches a second row inserted for a repeated name.
        ASSERT_TRUE(cgitest::ExecBound(expected,
            "INSERT INTO Items(Name, Price, Qty, InStock) VALUES ('n', 5, 1, "
                + std::to_string(cases[i].second) + ")",
            {}));
        EXPECT_EQ(
            cgitest::DumpTable(Copy(i) / "Catalog.sqlite", "Items"), cgitest::DumpTable(expected, "Items"));
    }
    // The page cannot run here: its reading of the posted value says the same.
    auto run
        = RunTool("querytool", { "generate", "--asp", "catalog.qdoc", "AddItem", "AddItem.asp" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = ReadWhole(m_folder / "AddItem.asp");
    // Index 2 must name the box in controls and its kind in controlkinds; the page reads the two
    // arrays side by side.
    EXPECT_TRUE(Contains(page, "controls(2) = \"InStockBox\"\r\n"));
    EXPECT_TRUE(Contains(page, "controlkinds(2) = \"check\"\r\n"));
    EXPECT_TRUE(Contains(page, "        ticked = AnyTicked(Request.Form(controls(i)))\r\n"));
    EXPECT_TRUE(Contains(page,
        "        If Left(controlkinds(i), 5) = \"check\" Then\r\n"
        "            If ticked Then\r\n"
        "                value = \"YES\"\r\n"
        "            Else\r\n"
        "                value = \"NO\"\r\n"));
    // posted counts from 1. For "NO", "on" the first pass changes nothing and the second sets
    // True; for "NO", "NO" the result stays False. UCase makes "no" count as NO.
    EXPECT_TRUE(Contains(page,
        "Function AnyTicked(posted)\r\n"
        "    Dim k\r\n"
        "    AnyTicked = False\r\n"
        "    For k = 1 To posted.Count\r\n"
        "        If posted(k) <> \"\" And UCase(posted(k)) <> \"NO\" Then AnyTicked = True\r\n"
        "    Next\r\n"
        "End Function\r\n"));
}

// Writes the Perl script of `action` to `path`; the generator's refusal, if any.
std::string GenerateScript(DR_SQL& action, const std::filesystem::path& path)
{
    // Opening with modeCreate empties an earlier script of the same name. A failed open returns a
    // text too, so callers that expect "" notice it.
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return "cannot create";
    // The page address given here is deliberately not a web address; a test below checks that it
    // does not reach the page.
    DPerlGenerator generator(&file, "javascript:alert(1)");
    generator.m_pSQL = &action;
    generator.Generate();
    // Closed before returning, because callers run or read the file at once. A refusal also leaves
    // a file behind, the one that shows the error.
    file.Close();
    return generator.GetRefusal();
}

// A new query action on the database `db` with the columns given.
DQuery& AddQuery(formsample::QueryDocument& document, DBObject* db, const char* name, const char* command,
    const std::vector<DBObject*>& columns)
{
    // The action and its query point at each other, and both need the database: the action as
    // current and chosen database, the query through its columns. The returned query stays with
    // the document's action, so it must not be used after the document is gone.
    DR_SQL& action = document.AddAction();
    action.m_pCurrentDB = db;
    DQuery* query = action.InitQObject(name);
    action.m_pQuery = query;
    action.m_pDatabase = db;
    query->m_pOwner = &action;
    query->m_strCommand = command;
    querytest::AddColumns(*query, columns);
    return *query;
}

// A condition comparing `field` with one control (two for BETWEEN).
void AddControlCondition(DQuery& query, DBObject* field, const char* op, int depth, const DR_FrmFldPrp& first,
    const DR_FrmFldPrp* second = nullptr)
{
    // The operand texts stay empty because the values come from the form. Controls are recorded by
    // object id, not by name, and 0 stands for no second control. Depth is 1 for a lone condition
    // and 2 for one under a logic item.
    DQueryCondition* condition = querytest::AddCondition(query, field, op, DQ_OPERAND_CONTROL, "", "", depth);
    condition->m_nControlID1 = first.GetObjectID();
    condition->m_nControlID2 = second ? second->GetObjectID() : 0;
}

// The column of `field` takes the value of `control`.
void BindColumn(DQuery& query, DBObject* field, DR_FrmFldPrp& control)
{
    // Columns are matched by node pointer, so pass the same DBObject that was given to AddQuery.
    // If no column matches, nothing is bound and no error is given.
    for (POSITION pos = query.m_Select.GetHeadPosition(); pos;) {
        DQueryColumn* column = query.m_Select.GetNext(pos);
        if (column->m_pField == field) {
            column->m_nValueKind = DQ_OPERAND_CONTROL;
            column->m_nControlID = control.GetObjectID();
            column->m_strValue = control.GetName();
        }
    }
}

// A document whose names, captions, heading, database name and literals are all awkward.
struct AwkwardDocument {
    // Holds one INSERT and one SELECT on the same table. The two pointers refer to actions added
    // to this document, and tests change these queries through them before generating.
    formsample::QueryDocument document;
    DR_SQL* insert = nullptr;
    DR_SQL* select = nullptr;

    AwkwardDocument()
    {
        // Makes a node of the database tree and puts it in the shared list, where FindTable and
        // FindField later look it up by a dotted path such as "My DB.O'Hara". Parents have to be
        // made before their children.
        auto node = [](int level, const char* name, DBObject* parent, int type) {
            auto* n = new DBObject;
            n->m_nLevel = level;
            n->m_strName = name;
            n->m_pParent = parent;
            n->m_nDataType = type;
            DDB::pDDBList->AddTail(n);
            return n;
        };
        DBObject* db = node(DB_LEVEL_DATABASE, "My DB", nullptr, 0);
        DBObject* table = node(DB_LEVEL_TABLE, "O'Hara", db, 0);
        DBObject* price = node(DB_LEVEL_FIELD, "Price$", table, DB_TYPE_VARCHAR);
        DBObject* unit = node(DB_LEVEL_FIELD, "Unit name", table, DB_TYPE_VARCHAR);
        // The location is what the result page shows as the caption, in place of the field name.
        // The "@" and "$" in these texts matter because Perl fills in variables inside
        // double-quoted strings.
        unit->m_strLocation = "Customer's name";
        price->m_strLocation = "@prices";
        DR_FrmFldPrp& box = document.AddField(R_FF_TEXTLINE, "Who's");
        document.AddField(R_FF_PUSHBUTTON, "Go");

        insert = &document.AddAction();
        insert->m_pCurrentDB = db;
        DQuery* add = insert->InitQObject("Add");
        insert->m_pQuery = add;
        insert->m_pDatabase = db;
        add->m_pOwner = insert;
        add->m_strCommand = "INSERT";
        DQueryWorkSet set;
        // A literal that would end a double-quoted Perl string and go on as a statement. If it
        // were ever taken as code, a file MARK would appear, and the test looks for that file.
        set.AddColumn("", price)->m_strValue = "\");system(\"touch MARK\");(\"";
        DQueryColumn* bound = set.AddColumn("", unit);
        bound->m_nValueKind = DQ_OPERAND_CONTROL;
        // Ties Unit name to the text box by id; Price$ keeps its literal. So one INSERT covers
        // both sources of a value.
        bound->m_nControlID = box.GetObjectID();
        // The same work set is filled again for the SELECT below, which relies on these lists
        // having been handed over to the INSERT.
        DQueryWorkSet::MoveList(add->m_From, set.m_Tables);
        DQueryWorkSet::MoveList(add->m_Select, set.m_Columns);

        select = &document.AddAction();
        select->m_pCurrentDB = db;
        DQuery* find = select->InitQObject("Find");
        select->m_pQuery = find;
        select->m_pDatabase = db;
        find->m_pOwner = select;
        find->m_strCommand = "SELECT";
        find->m_nStyle = 1;
        find->m_nResultPortion = 5;
        // Two lines, which the page must show as two separate headings, with "$", "\" and quotes
        // that all mean something in Perl strings.
        find->m_strHeading = "info@example.com\r\n$HOME \\ \"quoted\"";
        set.AddColumn("", unit);
        set.AddColumn("", price);
        DQueryWorkSet::MoveList(find->m_From, set.m_Tables);
        DQueryWorkSet::MoveList(find->m_Select, set.m_Columns);
        auto* condition = new DQueryCondition;
        condition->m_nItemKind = DQ_ITEM_CONDITION;
        condition->m_pField = price;
        condition->m_pTable = table;
        // Takes the names from the field and table nodes, so both pointers must be set before this
        // call.
        condition->TakeNamesFromNodes();
        condition->m_strOperator = "<>";
        // The same text that the INSERT stores in Price$. With "<>" the row added by add.pl is
        // left out, which is why the search later reports 0 matches.
        condition->m_strOperand1 = "\");system(\"touch MARK\");(\"";
        condition->m_nDepth = 1;
        find->m_Where.AddTail(condition);
    }

    std::string Generate(DR_SQL& action, const std::filesystem::path& path)
    {
        return GenerateScript(action, path);
    }
};

TEST_F(HostileScriptTest, AuthorAndSchemaTextArrivesAsTyped)
{
    AwkwardDocument awkward;
    ASSERT_EQ(awkward.Generate(*awkward.insert, m_folder / "add.pl"), "");
    ASSERT_EQ(awkward.Generate(*awkward.select, m_folder / "find.pl"), "");
    // The database file is named after the database node, "My DB", and the table and field names
    // are quoted because of the apostrophe, "$" and space.
    ASSERT_TRUE(cgitest::ExecBound(
        m_folder / "My DB.sqlite", "CREATE TABLE \"O'Hara\" (\"Price$\" TEXT, \"Unit name\" TEXT)", {}));
    for (const char* script : { "add.pl", "find.pl" }) {
        // With -c Perl compiles the script without running its main code, and -w adds warnings.
        // MARK in the messages would mean that part of the literal was read as code or quoted in a
        // complaint.
        auto check = RunProgram(
            "/usr/bin/perl", { "perl", "-wc", std::string("-I") + PERL_MODULE_DIR, script }, m_folder);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.err.find("syntax OK"), std::string::npos);
        EXPECT_EQ(check.err.find("MARK"), std::string::npos) << check.err;
    }
    // Goes first, as find.pl searches the row stored here.
    std::string page = PostValues("add.pl", { { "Who's", "Ann <b>" } });
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - INSERT command")) << page;
    EXPECT_TRUE(Contains(page, "Customer&#39;s name = Ann &lt;b&gt;"));
    // The database keeps "Ann <b>" as typed; escaping belongs to the page only. Columns are
    // separated by "|" in the dump.
    EXPECT_EQ(
        cgitest::DumpTable(m_folder / "My DB.sqlite", "O'Hara"), "\");system(\"touch MARK\");(\"|Ann <b>\n");
    page = PostValues("find.pl", {});
    EXPECT_TRUE(Contains(page, "<H1>info@example.com</H1>")) << page;
    EXPECT_TRUE(Contains(page, "<H1>$HOME \\ &quot;quoted&quot;</H1>"));
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - 0 matches"));
    EXPECT_TRUE(Contains(page, "<B>Customer&#39;s name</B>"));
    EXPECT_TRUE(Contains(page, "<B>@prices</B>"));
    // The page address is no link unless it is http, https, mailto or relative.
    EXPECT_FALSE(Contains(page, "javascript:"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "MARK"));
}

TEST_F(HostileScriptTest, QueriesThatCannotBePublishedGiveTheErrorScript)
{
    // damage breaks a sound document in one way, and cause is a part of the refusal that must name
    // that problem.
    struct Case {
        std::string what;
        std::function<void(AwkwardDocument&)> damage;
        std::string cause;
    };
    const Case cases[] = {
        { "control gone", [](AwkwardDocument& d) { d.document.fieldArray.RemoveAt(0); },
            "A form control the query uses is no longer on the form." },
        { "node gone", [](AwkwardDocument& d) { d.insert->m_pQuery->m_Select.GetHead()->m_pField = nullptr; },
            "is not in the database definitions" },
        { "name refused", [](AwkwardDocument&) { FindTable("My DB.O'Hara")->m_strName = "a]b"; },
            "cannot be used in SQL" },
        { "database gone", [](AwkwardDocument& d) { d.insert->m_pQuery->m_pDatabase = nullptr; },
            "is not in the document" },
        { "operator",
            [](AwkwardDocument& d) {
                d.insert->m_pQuery->m_strCommand = "DELETE";
                // Works on a copy of the SELECT's condition, so the SELECT itself is unchanged.
                // The operator is text from the document and would go into the SQL as it stands,
                // so one outside the known list must be refused.
                auto* c = new DQueryCondition(*d.select->m_pQuery->m_Where.GetHead());
                c->m_strOperator = "= 1 OR 1 =";
                d.insert->m_pQuery->m_Where.AddTail(c);
            },
            "is not one a query can use" },
        { "empty where",
            [](AwkwardDocument& d) {
                d.insert->m_pQuery->m_strCommand = "DELETE";
                // A WHERE list that is not empty but has no condition in it. Checking only whether
                // the list is empty would let this DELETE through.
                auto* root = new DQueryCondition;
                root->m_nDepth = 1;
                d.insert->m_pQuery->m_Where.AddTail(root);
            },
            "it would change every row" },
        // Queries no request could run: a control no value of which suits both its uses, a
        // pattern operator on a field that is not text.
        { "number and date",
            [](AwkwardDocument& d) {
                // Who's already feeds Unit name, now a number. Binding the date column Price$ to
                // the same box asks one value to be both.
                FindField("My DB.O'Hara.Unit name")->m_nDataType = DB_TYPE_INTEGER;
                FindField("My DB.O'Hara.Price$")->m_nDataType = DB_TYPE_DATE;
                DQueryColumn* price = d.insert->m_pQuery->m_Select.GetHead();
                price->m_nValueKind = DQ_OPERAND_CONTROL;
                price->m_nControlID = d.document.fieldArray.GetAt(0)->GetObjectID();
            },
            "The control Who's feeds O'Hara.Unit name, a number, and O'Hara.Price$, a date or time: no value "
            "is both." },
        { "check box and date",
            [](AwkwardDocument& d) {
                FindField("My DB.O'Hara.Unit name")->m_nDataType = DB_TYPE_TIME;
                // Price$ was added first and Unit name second, so the tail is the column that
                // already takes its value from a control; only the control is exchanged.
                DQueryColumn* unit = d.insert->m_pQuery->m_Select.GetTail();
                unit->m_nControlID = d.document.AddField(R_FF_CHECKBOX, "Sure").GetObjectID();
            },
            "The check box Sure feeds O'Hara.Unit name, a date or time: a check box gives YES or NO" },
    };
    // Copied into a vector because the cases for the pattern operators are built in the loop
    // below.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    const std::pair<const char*, int> patterns[] = { { "BEGINS WITH", DB_TYPE_DOUBLE },
        { "CONTAINS", DB_TYPE_DATE }, { "ENDS WITH", DB_TYPE_BOOLEAN }, { "BEGINS WITH", DB_TYPE_TIME } };
    for (const auto& [op, type] : patterns) {
        // The refusal must name the field's type in words: DB_TYPE_DOUBLE gives "on a number
        // field", DB_TYPE_BOOLEAN "on a Yes/No field".
        const std::string cause = std::string("The condition O'Hara.Price$ ") + op + " is on a "
            + (type == DB_TYPE_DOUBLE      ? "number"
                    : type == DB_TYPE_DATE ? "date"
                    : type == DB_TYPE_TIME ? "time"
                                           : "Yes/No")
            + " field: " + op + " compares only text.";
        all.push_back({ op,
            [op = std::string(op), type = type](AwkwardDocument& d) {
                d.insert->m_pQuery->m_strCommand = "DELETE";
                FindField("My DB.O'Hara.Price$")->m_nDataType = type;
                auto* c = new DQueryCondition(*d.select->m_pQuery->m_Where.GetHead());
                c->m_strOperator = op.c_str();
                d.insert->m_pQuery->m_Where.AddTail(c);
            },
            cause });
    }
    std::vector<std::string> aspCheck = { "python3", ASP_LEXICAL_CHECK };
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        // A new document for each case, because the damage is not undone.
        AwkwardDocument awkward;
        c.damage(awkward);
        const std::string refusal = awkward.Generate(*awkward.insert, m_folder / "refused.pl");
        EXPECT_NE(refusal.find(c.cause), std::string::npos) << c.what << ": " << refusal;
        // A refusal still writes a script, but one that just prints the message: it must hold no
        // "$stmt0", the name a statement would have, and must compile without the module folder on
        // its path.
        const std::string script = ReadWhole(m_folder / "refused.pl");
        EXPECT_NE(script.find("print '<B>"), std::string::npos) << c.what;
        EXPECT_EQ(script.find("$stmt0"), std::string::npos) << c.what;
        auto check = RunProgram("/usr/bin/perl", { "perl", "-wc", "refused.pl" }, m_folder);
        EXPECT_EQ(check.status, 0) << c.what << check.err;
        // The server page says the same.
        const std::string page = "refused" + std::to_string(i) + ".asp";
        {
            CFile file;
            ASSERT_TRUE(file.Open((m_folder / page).c_str(), CFile::modeCreate | CFile::modeWrite));
            DASPGenerator generator(&file, "");
            generator.m_pSQL = awkward.insert;
            generator.Generate();
            EXPECT_NE(generator.GetRefusal().find(c.cause), std::string::npos) << c.what;
        }
        EXPECT_EQ(ReadWhole(m_folder / page).find("GeneratedSQL"), std::string::npos) << c.what;
        // Pages have numbered names so that all of them are still there for the single checker run
        // after the loop.
        aspCheck.push_back(page);
    }
    auto lexical = RunProgram("/usr/bin/python3", aspCheck, m_folder);
    EXPECT_EQ(lexical.status, 0) << lexical.out;

    // querytool says so with its status and writes nothing: a script already there stays.
    std::ofstream(m_folder / "kept.pl") << "kept";
    struct Stored {
        std::function<void(formsample::QueryDocument&)> damage;
        const char* query;
        const char* cause;
    };
    const Stored stored[] = {
        { [](formsample::QueryDocument& document) {
             // The pointer leaves the array before its owner in fields is erased, so the array
             // does not hold a pointer to a destroyed field.
             document.fieldArray.RemoveAt(0);
             document.fields.erase(document.fields.begin());
         },
            "RemoveItem", "no longer on the form" },
        { [](formsample::QueryDocument& document) {
             document.FindAction("Reprice")->m_pQuery->m_Where.GetHead()->m_strOperator = "BEGINS WITH";
         },
            "Reprice", "The condition Items.Qty BEGINS WITH is on a number field" },
    };
    for (const Stored& s : stored) {
        formsample::QueryDocument document;
        // Unlike the cases above, this damage goes through a saved file, so it also shows that a
        // broken query can be stored and loaded and is refused only when a script is asked for.
        ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
        s.damage(document);
        ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "broken.qdoc").string()), "");
        // out.pl does not exist before the run and must not appear; kept.pl exists and must keep
        // its text.
        for (const char* out : { "out.pl", "kept.pl" }) {
            auto run = RunTool("querytool", { "generate", "broken.qdoc", s.query, out }, m_folder);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(s.cause), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("Nothing was written."), std::string::npos) << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.pl"));
        EXPECT_EQ(ReadWhole(m_folder / "kept.pl"), "kept");
    }
}

TEST_F(HostileScriptTest, TheModuleOpensOnlyFilesOfItsFolder)
{
    // Prints "open" or "closed", and for an open database one row. In that row a date inside
    // quotes stays text, while the bare one is read month first: #1/2/2000# is 2000-01-02. YES and
    // NO become 1 and 0, and [Name] is a column name in brackets.
    const std::string probe = R"(
        my $db = Win32::ODBC->new($ARGV[0]);
        print defined $db ? "open" : "closed";
        if ($db) {
            $db->Sql("SELECT '#1/1/2000#' AS t, #1/2/2000# AS d, YES AS y, NO AS n, [Name] FROM Items WHERE Name = 'ab'");
            $db->FetchRow();
            my %row = $db->DataHash();
            print " $row{t} $row{d} $row{y} $row{n} $row{Name}";
        }
    )";
    struct Case {
        const char* dsn;
        const char* expected;
    };
    // A name is accepted only as a plain name with a database file in the data folder. Slashes and
    // backslashes are both refused, as is an empty name.
    const Case cases[] = {
        { "Catalog", "open #1/1/2000# 2000-01-02 1 0 ab" },
        { "Unknown", "closed" },
        { "../work/Catalog", "closed" },
        { "sub/Catalog", "closed" },
        { "sub\\Catalog", "closed" },
        { "", "closed" },
    };
    for (const Case& c : cases) {
        // Run through env so that the variable with the data folder is set for this one process.
        // The name to open is the last argument, which the probe reads as $ARGV[0].
        auto run = RunProgram("/usr/bin/env",
            { "env", "PRAVANE_DSN_DIR=" + m_folder.string(), "/usr/bin/perl",
                std::string("-I") + PERL_MODULE_DIR, "-MWin32::ODBC", "-e", probe, c.dsn },
            m_folder);
        EXPECT_EQ(run.out, c.expected) << c.dsn << run.err;
    }
}

TEST_F(HostileScriptTest, PatternsOfChangesTakeNoWildcardOfTheVisitor)
{
    // RemoveItem with each pattern operator on Name. "[" opens a character class where the
    // database reads patterns as Jet does: "[a-z]" would delete every name that starts with a letter.
    const char* const operators[] = { "BEGINS WITH", "CONTAINS", "ENDS WITH" };
    for (size_t i = 0; i < std::size(operators); ++i) {
        // Loaded again for each operator, so that each script differs from the stored RemoveItem
        // in one operator only. The number in the script name is the index that the cases use.
        formsample::QueryDocument document;
        ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
        DR_SQL& action = *document.FindAction("RemoveItem");
        action.m_pQuery->m_Where.GetHead()->m_strOperator = operators[i];
        ASSERT_EQ(GenerateScript(action, m_folder / ("remove" + std::to_string(i) + ".pl")), "");
    }
    struct Case {
        int script; // index in operators
        const char* value;
        const char* pattern; // the rows the delete should take, or null when it is refused
    };
    // A pattern shows which rows go: BEGINS WITH adds "%" at the end, ENDS WITH at the start,
    // CONTAINS at both, so "Brien" becomes "%Brien%". "[O]'Brien" would match O'Brien if the
    // bracket were read as a class. For a delete, such values are refused rather than escaped.
    const Case cases[] = {
        { 0, "[a-z]", nullptr },
        { 0, "[", nullptr },
        { 0, "%", nullptr },
        { 0, "_", nullptr },
        { 1, "[O]'Brien", nullptr },
        { 2, "[b]", nullptr },
        { 0, "Item 2", "Item 2%" },
        { 1, "Brien", "%Brien%" },
        { 2, "b", "%b" },
    };
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> requests;
    for (const Case& c : cases)
        requests.push_back({ "remove" + std::to_string(c.script) + ".pl", { { "NameBox", c.value } } });
    const auto runs = RunOnCopies(requests);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(operators[c.script]) + " " + c.value);
        EXPECT_EQ(runs[i].err, "");
        // Checks both directions: the message must be there when pattern is null and must be
        // absent when the delete is meant to run.
        EXPECT_EQ(Contains(runs[i].out, "may not hold %, _ or [."), !c.pattern) << runs[i].out;
        const std::filesystem::path expected = Copy(i) / "expected.sqlite";
        std::filesystem::copy_file(m_root / "pristine.sqlite", expected);
        if (c.pattern) {
            // The expected database gets the delete only for accepted values; for the refused ones
            // it stays equal to the untouched copy.
            EXPECT_TRUE(cgitest::ExecBound(expected, "DELETE FROM Items WHERE Name LIKE ?", { c.pattern }));
        }
        EXPECT_TRUE(
            cgitest::DumpTable(Copy(i) / "Catalog.sqlite", "Items") == cgitest::DumpTable(expected, "Items"))
            << "the database holds another change than the one intended";
    }
}

// The sample's database with a query of every statement kind fed by a Date box (Added) and a
// Time box (Opens), and one that finds items by their opening time alone.
class DatedScriptTest : public HostileScriptTest {
protected:
    // The base set-up has to come first, since it writes the catalog.qdoc loaded here. The new
    // fields and queries exist only in this in-memory document and in the scripts made from it;
    // the stored file is not changed.
    void SetUp() override
    {
        HostileScriptTest::SetUp();
        formsample::QueryDocument document;
        ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
        // These lookups work only after LoadQueries has brought the database definitions in.
        DBObject* db = FindDBObject("Catalog", DB_LEVEL_DATABASE);
        DBObject* name = FindField("Catalog.Items.Name");
        DBObject* added = FindField("Catalog.Items.Added");
        DBObject* opens = FindField("Catalog.Items.Opens");
        DR_FrmFldPrp* nameBox = nullptr;
        for (const auto& field : document.fields)
            if (field->GetName() == "NameBox")
                nameBox = field.get();
        ASSERT_NE(nameBox, nullptr);
        DR_FrmFldPrp& dateBox = document.AddField(R_FF_TEXTLINE, "DateBox");
        DR_FrmFldPrp& timeBox = document.AddField(R_FF_TEXTLINE, "TimeBox");
        DR_FrmFldPrp& dateTo = document.AddField(R_FF_TEXTLINE, "DateTo");
        DR_FrmFldPrp& timeTo = document.AddField(R_FF_TEXTLINE, "TimeTo");

        DQuery& find = AddQuery(document, db, "FindDated", "SELECT", { name });
        // The AND stands at depth 1 and the two conditions at depth 2, which places them under it.
        // The other queries with two conditions are built the same way.
        querytest::AddLogic(find, DQ_LOGIC_AND, 1);
        AddControlCondition(find, added, "=", 2, dateBox);
        AddControlCondition(find, opens, "=", 2, timeBox);
        DQuery& between = AddQuery(document, db, "FindBetween", "SELECT", { name });
        querytest::AddLogic(between, DQ_LOGIC_AND, 1);
        AddControlCondition(between, added, "BETWEEN", 2, dateBox, &dateTo);
        AddControlCondition(between, opens, "BETWEEN", 2, timeBox, &timeTo);
        DQuery& add = AddQuery(document, db, "AddDated", "INSERT", { name, added, opens });
        // The first column, Name, takes a fixed text, so an added row differs only by the date and
        // time posted.
        add.m_Select.GetHead()->m_strValue = "Dated";
        BindColumn(add, added, dateBox);
        BindColumn(add, opens, timeBox);
        // Name is not among the columns, so the update cannot change it; it only chooses the row
        // through NameBox.
        DQuery& redate = AddQuery(document, db, "Redate", "UPDATE", { added, opens });
        BindColumn(redate, added, dateBox);
        BindColumn(redate, opens, timeBox);
        AddControlCondition(redate, name, "=", 1, *nameBox);
        DQuery& remove = AddQuery(document, db, "RemoveDated", "DELETE", { name });
        querytest::AddLogic(remove, DQ_LOGIC_AND, 1);
        AddControlCondition(remove, added, "=", 2, dateBox);
        AddControlCondition(remove, opens, "=", 2, timeBox);
        // With no date condition beside it, a time that is read wrongly cannot be hidden by a date
        // that matches nothing.
        DQuery& byTime = AddQuery(document, db, "FindOpens", "SELECT", { name });
        AddControlCondition(byTime, opens, "=", 1, timeBox);
        for (const char* script :
            { "FindDated", "FindBetween", "AddDated", "Redate", "RemoveDated", "FindOpens" })
            ASSERT_EQ(
                GenerateScript(*document.FindAction(script), m_folder / (std::string(script) + ".pl")), "")
                << script;
    }

    // Sound values for every control: the date and time of Item 04, the name of Item 05.
    static std::vector<std::pair<std::string, std::string>> SoundFields()
    {
        // All five are posted to every script, though each script uses just some of them. Callers
        // replace one value and leave the rest, so any difference in the result comes from that
        // value.
        return { { "DateBox", "3/5/2002" }, { "TimeBox", "4:30:00 AM" }, { "DateTo", "12/31/2002" },
            { "TimeTo", "23:59" }, { "NameBox", "Item 05" } };
    }
};

TEST_F(DatedScriptTest, ValuesAimedAtTheDateLiteralChangeNothing)
{
    // Values that leave the literal, values the check passes but no date or time is, empty ones.
    const char* const values[] = { "x OR 1=1 --'", "1/1/2000# OR 1=1 OR #1/1/2000", "1/1/2000#) OR (1=1", "#",
        "' OR ''='", "3/5/2002# UNION SELECT sql FROM sqlite_master --", "12:00 AM#; DELETE FROM Items; --",
        "4:30 AM OR 1=1", "3/5/2002\r\n OR 1=1", "3/5/2002 |#| OR 1=1", "3/5/2002 : - .", "99/99/2002",
        "3/5/2002 13:00 PM", "" };
    const char* const scripts[]
        = { "FindDated.pl", "FindBetween.pl", "AddDated.pl", "Redate.pl", "RemoveDated.pl" };
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> requests;
    // Parallel to requests, to name the failing request in the output.
    std::vector<std::string> what;
    for (const char* script : scripts)
        for (const char* control : { "DateBox", "TimeBox" })
            for (const char* value : values) {
                auto fields = SoundFields();
                for (auto& [name, sound] : fields)
                    if (name == control)
                        sound = value;
                requests.push_back({ script, fields });
                what.push_back(std::string(script) + " " + control + " = " + value);
            }
    // The whole database is dumped, not just Items, so a change to another table or to the schema
    // would show. One dump serves all requests, since none of them may change anything.
    const std::string pristine = cgitest::DumpDatabase(m_root / "pristine.sqlite");
    const auto runs = RunOnCopies(requests);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(what[i]);
        EXPECT_EQ(runs[i].status, 0);
        EXPECT_EQ(runs[i].err, "");
        // An error page is required, not merely an empty result: a search that quietly found
        // nothing would fail here.
        EXPECT_TRUE(Contains(runs[i].out, "QUERY EXECUTION ERROR:")) << runs[i].out;
        EXPECT_FALSE(Contains(runs[i].out, "QUERY RESULTS"));
        // The schema table of SQLite holds CREATE statements, so this word on the page would mean
        // that the UNION value had been run.
        EXPECT_FALSE(Contains(runs[i].out, "CREATE"));
        EXPECT_TRUE(Contains(runs[i].out, "</html>"));
        EXPECT_TRUE(cgitest::DumpDatabase(Copy(i) / "Catalog.sqlite") == pristine)
            << "the database was changed";
    }
}

// A day, month or hour that does not exist is the visitor's mistake, said as the page says a
// value of the wrong shape is, not a query the database could not carry out.
TEST_F(DatedScriptTest, ImpossibleDatesAndTimesGetThePageThatNamesTheValue)
{
    // Each value is impossible in its own way: 1900 is no leap year, as it divides by 100 but not
    // by 400; hours end at 23, so 24:00 is out; with AM the hours run from 1 to 12, so 0:30 AM is
    // out; and "4" has no minutes.
    const struct {
        const char* control;
        const char* value;
    } cases[] = { { "DateBox", "2/30/2002" }, { "DateBox", "13/13/2013" }, { "DateBox", "2/29/1900" },
        { "DateBox", "2002-02-30" }, { "TimeBox", "99:99" }, { "TimeBox", "24:00" }, { "TimeBox", "0:30 AM" },
        { "TimeBox", "12:60" }, { "TimeBox", "4" } };
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> requests;
    for (const auto& c : cases) {
        auto fields = SoundFields();
        // Only the named control gets the bad value. The message must therefore name that control
        // although the other values are sound.
        for (auto& [name, value] : fields)
            if (name == c.control)
                value = c.value;
        requests.push_back({ "FindDated.pl", fields });
    }
    const auto runs = RunOnCopies(requests);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].control) + " = " + cases[i].value);
        EXPECT_EQ(runs[i].err, "");
        EXPECT_TRUE(Contains(
            runs[i].out, std::string("The value of ") + cases[i].control + " is not a date or time."))
            << runs[i].out;
        EXPECT_FALSE(Contains(runs[i].out, "could not carry out"));
    }
}

TEST_F(DatedScriptTest, DatesAndTimesFindAndChangeTheirRows)
{
    struct Case {
        const char* script;
        // An empty name matches no field in the loop below, so such a case posts the sound values
        // as they are.
        const char* control; // the one control whose value differs from the sound one
        const char* value;
        const char* shown; // on the page
        const char* change; // what the request should do to the sample, or null
    };
    // Item 01 opens at 1:30, Item 12 at 12:30 and Item 13 at 13:30. So the range from 4:30 AM to
    // 1:30 PM takes Items 04 to 13, which is 10 matches, and a range up to 23:59 takes 20. 12:30
    // AM is half past midnight, not noon, and finds nothing. 4:30 PM leaves Item 04 alone, because
    // the date fits but the time does not.
    const Case cases[] = {
        { "FindDated.pl", "", "", "QUERY RESULTS - 1 matches", nullptr },
        { "FindDated.pl", "DateBox", "2002-03-05", "QUERY RESULTS - 1 matches", nullptr },
        { "FindDated.pl", "TimeBox", "04:30", "QUERY RESULTS - 1 matches", nullptr },
        // A date with the time midnight is the day a date alone names.
        { "FindDated.pl", "DateBox", "3/5/2002 12:00:00 AM", "QUERY RESULTS - 1 matches", nullptr },
        { "FindBetween.pl", "", "", "QUERY RESULTS - 20 matches", nullptr },
        { "FindBetween.pl", "TimeTo", "1:30 PM", "QUERY RESULTS - 10 matches", nullptr },
        // Opening times are kept on the base day; AM, PM, 24 hours, with or without the day.
        { "FindOpens.pl", "TimeBox", "1:30:00 PM", ">Item 13<", nullptr },
        { "FindOpens.pl", "TimeBox", "01:30:00 AM", ">Item 01<", nullptr },
        { "FindOpens.pl", "TimeBox", "13:30:00", ">Item 13<", nullptr },
        { "FindOpens.pl", "TimeBox", "12:30 PM", ">Item 12<", nullptr },
        { "FindOpens.pl", "TimeBox", "12/30/1899 1:30 PM", ">Item 13<", nullptr },
        { "FindOpens.pl", "TimeBox", "1899-12-30 13:30", ">Item 13<", nullptr },
        { "FindOpens.pl", "TimeBox", "12:30 AM", "QUERY RESULTS - 0 matches", nullptr },
        { "AddDated.pl", "", "", "QUERY RESULTS - INSERT command",
            "INSERT INTO Items(Name, Added, Opens) VALUES ('Dated', '2002-03-05', '1899-12-30 04:30:00')" },
        { "AddDated.pl", "TimeBox", "13:05", "QUERY RESULTS - INSERT command",
            "INSERT INTO Items(Name, Added, Opens) VALUES ('Dated', '2002-03-05', '1899-12-30 13:05:00')" },
        { "Redate.pl", "", "", "Updated 1 records",
            "UPDATE Items SET Added = '2002-03-05', Opens = '1899-12-30 04:30:00' WHERE Name = 'Item 05'" },
        { "RemoveDated.pl", "", "", "Deleted 1 records",
            "DELETE FROM Items WHERE Added = '2002-03-05' AND Opens = '1899-12-30 04:30:00'" },
        { "RemoveDated.pl", "TimeBox", "4:30 PM", "Deleted 0 records", nullptr },
        { "RemoveDated.pl", "DateBox", "3/5/2002 0:00", "Deleted 1 records",
            "DELETE FROM Items WHERE Added = '2002-03-05' AND Opens = '1899-12-30 04:30:00'" },
    };
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> requests;
    for (const Case& c : cases) {
        auto fields = SoundFields();
        for (auto& [name, value] : fields)
            if (name == c.control)
                value = c.value;
        requests.push_back({ c.script, fields });
    }
    const auto runs = RunOnCopies(requests);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.script) + " " + c.control + " = " + c.value);
        EXPECT_EQ(runs[i].err, "");
        EXPECT_TRUE(Contains(runs[i].out, c.shown)) << runs[i].out;
        const std::filesystem::path expected = Copy(i) / "expected.sqlite";
        std::filesystem::copy_file(m_root / "pristine.sqlite", expected);
        // Without a change the expected database stays untouched, so the searches are also checked
        // for leaving the data alone.
        if (c.change) {
            EXPECT_TRUE(cgitest::ExecBound(expected, c.change, {}));
        }
        EXPECT_TRUE(cgitest::DumpDatabase(Copy(i) / "Catalog.sqlite") == cgitest::DumpDatabase(expected))
            << "the database holds another change than the one intended";
    }
}

TEST_F(HostileScriptTest, TheModuleReadsDateLiteralsAsTheEngineDoes)
{
    // Each argument goes into "SELECT <argument> AS v"; the module's answer, or "refused".
    const std::string probe = R"(
        my $db = Win32::ODBC->new('Catalog');
        for my $literal (@ARGV) {
            if ($db->Sql("SELECT $literal AS v")) {
                print "refused\n";
            } else {
                $db->FetchRow();
                my %row = $db->DataHash();
                print "$row{v}\n";
            }
        }
    )";
    // Sql returns a true value on failure, hence the probe prints "refused" in that branch. Each
    // literal yields one line, which keeps the output in step with the cases.
    struct Case {
        const char* literal;
        const char* read;
    };
    // The pair with two-digit years marks the turning point: 29 is read as 2029 and 30 as 1930. A
    // time without a date falls on 1899-12-30, the zero day of OLE dates. In "'#x' || #3/5/2002#"
    // the first "#" is inside quotes and must be left alone, while the second starts a real date.
    const Case cases[] = {
        { "#3/5/2002#", "2002-03-05" },
        { "#2002-03-05#", "2002-03-05" },
        { "#12-31-1999 23:59:59#", "1999-12-31 23:59:59" },
        { "#1/2/29#", "2029-01-02" },
        { "#1/2/30#", "1930-01-02" },
        { "#2/29/2000#", "2000-02-29" },
        { "#1:30:00 PM#", "1899-12-30 13:30:00" },
        { "#01:30:00 AM#", "1899-12-30 01:30:00" },
        { "#13:30#", "1899-12-30 13:30:00" },
        { "#12:00:00 AM#", "1899-12-30 00:00:00" },
        { "#3/5/2002 1 pm#", "2002-03-05 13:00:00" },
        { "'#x' || #3/5/2002#", "#x2002-03-05" },
        { "YES + NO", "1" },
        // A "#" that opens no date or time never stands as SQL.
        { "#2/29/2001#", "refused" },
        { "#13:30 PM#", "refused" },
        { "#24:00#", "refused" },
        { "#3/5/2002 x#", "refused" },
        { "#x OR 1=1 --''#", "refused" },
        { "#1/1/2000' OR 1=1 --#", "refused" },
        { "##", "refused" },
        { "#3/5/2002", "refused" },
        { "1 #", "refused" },
        { "#1# UNION SELECT sql FROM sqlite_master", "refused" },
    };
    // One Perl process takes every literal as its own argument, so no shell quoting touches the
    // "#" and quote characters.
    std::vector<std::string> args = { "env", "PRAVANE_DSN_DIR=" + m_folder.string(), "/usr/bin/perl",
        std::string("-I") + PERL_MODULE_DIR, "-MWin32::ODBC", "-e", probe };
    std::string expected;
    for (const Case& c : cases) {
        args.push_back(c.literal);
        expected += std::string(c.read) + "\n";
    }
    auto run = RunProgram("/usr/bin/env", args, m_folder);
    EXPECT_EQ(run.err, "");
    // Lines are compared one at a time, so a failure names the literal that was read wrongly.
    std::istringstream got(run.out);
    std::string line;
    for (const Case& c : cases) {
        std::getline(got, line);
        EXPECT_EQ(line, c.read) << c.literal;
    }
}

TEST_F(HostileScriptTest, TheModuleComparesDatesAsInstants)
{
    // Day is kept as a date alone, At as a date and time; each statement's rows, by name, after
    // the deletes before it.
    ASSERT_TRUE(
        cgitest::ExecBound(m_folder / "Dates.sqlite", "CREATE TABLE T (Name TEXT, Day TEXT, At TEXT)", {}));
    ASSERT_TRUE(cgitest::ExecBound(m_folder / "Dates.sqlite",
        "INSERT INTO T VALUES ('midnight', '2002-03-02', '2002-12-31 00:00:00'), "
        "('morning', '2002-03-03', '2002-12-31 10:00:00'), ('next', '2002-03-01', '2003-01-01 00:00:00')",
        {}));
    const std::string probe = R"(
        my $db = Win32::ODBC->new('Dates');
        for my $sql (@ARGV) {
            if ($db->Sql($sql)) {
                print "refused\n";
                next;
            }
            my @names;
            while ($db->FetchRow()) {
                my %row = $db->DataHash();
                push @names, $row{Name};
            }
            print "@names\n";
        }
    )";
    struct Case {
        const char* sql;
        const char* rows;
    };
    // The statements run in this order on one connection, and the last SELECT depends on the
    // DELETE before it. "Day < #3/2/2002 0:00:01#" includes the row of 3/2, whose date alone means
    // midnight, one second earlier. The DELETE returns no rows and so prints an empty line.
    const Case cases[] = {
        { "SELECT Name FROM T WHERE At = #12/31/2002#", "midnight" },
        { "SELECT Name FROM T WHERE Day = #3/2/2002 12:00:00 AM#", "midnight" },
        { "SELECT Name FROM T WHERE At > #12/31/2002#", "morning next" },
        { "SELECT Name FROM T WHERE At <= #12/31/2002 10:00#", "midnight morning" },
        { "SELECT Name FROM T WHERE Day < #3/2/2002 0:00:01#", "midnight next" },
        { "SELECT Name FROM T WHERE Day BETWEEN #3/2/2002 00:00# AND #3/3/2002#", "midnight morning" },
        { "SELECT Name FROM T WHERE Name > 'm' AND At <> #1/1/2003 12:00 AM#", "midnight morning" },
        { "DELETE FROM T WHERE At = #12/31/2002#", "" },
        { "SELECT Name FROM T", "morning next" },
    };
    std::vector<std::string> args = { "env", "PRAVANE_DSN_DIR=" + m_folder.string(), "/usr/bin/perl",
        std::string("-I") + PERL_MODULE_DIR, "-MWin32::ODBC", "-e", probe };
    // Appended in case order, as the output is matched to the cases line by line.
    for (const Case& c : cases)
        args.push_back(c.sql);
    auto run = RunProgram("/usr/bin/env", args, m_folder);
    EXPECT_EQ(run.err, "");
    std::istringstream got(run.out);
    std::string line;
    for (const Case& c : cases) {
        std::getline(got, line);
        EXPECT_EQ(line, c.rows) << c.sql;
    }
}

TEST_F(HostileScriptTest, NamesYesAndNoStayNames)
{
    // The module turns the bare words YES and NO into 1 and 0. Here the same words name a table
    // and two columns, so the generated SQL has to mark them as names for the query to find
    // anything.
    formsample::QueryDocument document;
    auto node = [](int level, const char* name, DBObject* parent, int type) {
        auto* n = new DBObject;
        n->m_nLevel = level;
        n->m_strName = name;
        n->m_pParent = parent;
        n->m_nDataType = type;
        DDB::pDDBList->AddTail(n);
        return n;
    };
    DBObject* db = node(DB_LEVEL_DATABASE, "Flags", nullptr, 0);
    DBObject* table = node(DB_LEVEL_TABLE, "Yes", db, 0);
    DBObject* no = node(DB_LEVEL_FIELD, "No", table, DB_TYPE_VARCHAR);
    DBObject* on = node(DB_LEVEL_FIELD, "yes", table, DB_TYPE_BOOLEAN);
    const DR_FrmFldPrp& box = document.AddField(R_FF_TEXTLINE, "Box");
    DQuery& find = AddQuery(document, db, "Find", "SELECT", { no, on });
    // The field No is used in the condition, among the columns and in the order, so each of those
    // places is checked for the name.
    AddControlCondition(find, no, "<>", 1, box);
    auto* order = new DQueryOrder;
    order->m_pField = no;
    order->m_pTable = table;
    // As with a condition, the nodes must be set before the names are taken from them.
    order->TakeNamesFromNodes();
    order->m_bDescending = 1;
    find.m_Order.AddTail(order);
    ASSERT_EQ(GenerateScript(*document.FindAction("Find"), m_folder / "find.pl"), "");
    ASSERT_TRUE(cgitest::ExecBound(m_folder / "Flags.sqlite", "CREATE TABLE Yes (No TEXT, yes INTEGER)", {}));
    // Box "c" leaves out one row, so a and b remain. They are inserted with a before b, and
    // descending order must turn them round.
    ASSERT_TRUE(cgitest::ExecBound(
        m_folder / "Flags.sqlite", "INSERT INTO Yes VALUES ('a', 1), ('c', 0), ('b', 1)", {}));
    const std::string page = PostValues("find.pl", { { "Box", "c" } });
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - 2 matches")) << page;
    // If b were not on the page, find would give npos, the largest position, and this would fail
    // as well.
    EXPECT_LT(page.find(">b<"), page.find(">a<"));
}

} // namespace
