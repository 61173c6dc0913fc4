// What visitors, authors and imported schemas cannot do to a published script: hostile values
// posted to every command and column kind change exactly what they should, author and schema
// text arrives as typed and never as code, queries that cannot be published faithfully give
// the error script, and our Win32::ODBC keeps to its data folder.
#include "CgiRun.h"
#include "QueryDocument.h"

#include <jvcgi32/ScriptGenerator.h>

#include <classlib/MemFile.h>

namespace {

using cgitest::CgiRequest;
using cgitest::Contains;
using cgitest::FormEncode;
using tooltest::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

// Publishes queries with querytool or DPerlGenerator, runs the scripts under Perl, and compares
// pages, databases and refusals with what was intended. SetUp leaves four generated scripts and
// Catalog.sqlite in m_folder, and a copy of the database in m_root from which the value test makes
// a fresh pair for each case. AwkwardDocument supplies two queries built by hand for the tests of
// awkward text and of refusals; its nodes go into the list behind the static DDB::pDDBList. The
// last test skips the scripts and calls the Win32::ODBC module directly.
class HostileScriptTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as m_folder is used right after it. A failed ASSERT in SetUp
        // makes GoogleTest skip the test body.
        ToolFolderTest::SetUp();
        auto sample = RunTool("querytool", { "sample", "catalog.qdoc", "--sqlite", "." }, m_folder);
        ASSERT_EQ(sample.status, 0) << sample.err;
        for (const char* query : { "FindItems", "AddItem", "Reprice", "RemoveItem" }) {
            auto run = RunTool(
                "querytool", { "generate", "catalog.qdoc", query, std::string(query) + ".pl" }, m_folder);
            ASSERT_EQ(run.status, 0) << query << run.err;
        }
        // Copied before any script has run, so it holds exactly the sample rows.
        std::filesystem::copy_file(m_folder / "Catalog.sqlite", m_root / "pristine.sqlite");
    }

    // The page of a POST; markup of the visitor never stands unescaped in it.
    std::string PostValues(
        const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        CgiRequest request;
        request.body = FormEncode(fields);
        auto run = cgitest::RunCgi(m_folder, script, request, m_folder.string());
        EXPECT_EQ(run.status, 0) << run.err;
        // An empty standard error matters as much as the status: Perl warnings and the scripts'
        // logged errors would appear there.
        EXPECT_EQ(run.err, "");
        return run.out;
    }
};

// How the database must look after a value is posted to a script: the change made with the
// value bound as a parameter, or none.
struct Intended {
    const char* sql; // null: no change
    int parameters; // how many times the (cleaned) value is bound
};

// Eight targets times eleven values give 88 cases. In each, the script runs on one copy of the
// database while the intended SQL, with the value bound, runs on another; the two tables must then
// be equal.
TEST_F(HostileScriptTest, HostileValuesChangeExactlyWhatTheyShould)
{
    const std::string longValue(100000, 'x');
    // "0" is the only value here that a number control accepts, and "|" becomes empty once
    // cleaned, so these two reach the branches the others miss.
    const std::vector<std::string> values = { "1 OR 1=1", "'; DROP TABLE x; --", "O'Brien",
        "<script>alert(1)</script>", "a'\r\nDELETE FROM Items; --", "0", "|", "#", "%", "_", longValue };
    struct Target {
        const char* script;
        const char* control; // the control the value goes to; the others get sound values
        std::vector<std::pair<std::string, std::string>> others;
        // What each value should do, by kind: text (any value), number (only "0"), check.
        Intended forText;
        Intended forNumber;
    };
    // The FindItems rows intend nothing in either slot because a SELECT changes no rows. For
    // InStockBox whatever is posted counts as a tick, so its statement stores 1 and binds no
    // value.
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
    std::vector<Prepared> prepared;
    std::vector<cgitest::CgiCall> calls;
    for (const Target& target : targets) {
        for (const std::string& value : values) {
            // calls and prepared grow together, one entry a round, so the number in the folder
            // name is also the index that later pairs a run with its case.
            const std::filesystem::path folder = m_root / ("case" + std::to_string(calls.size()));
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(m_root / "pristine.sqlite", folder / "Catalog.sqlite");
            std::filesystem::copy_file(m_root / "pristine.sqlite", folder / "expected.sqlite");
            // The visitor's text loses its "|" on the way in; a number must be one.
            std::string cleaned;
            // Mirrors the script's own cleaning, so the expected copy stores what the script
            // should store: "|" gives an empty string.
            for (char c : value)
                if (c != '|')
                    cleaned += c;
            const bool numberTarget = std::string(target.control) == "MinPrice"
                || std::string(target.control) == "QtyBox" || std::string(target.control) == "MaxPrice";
            // For Reprice.pl's MaxPrice, "0" intends a Price of 0 where Qty is 3, while "1 OR 1=1"
            // intends no change at all.
            const Intended intended
                = numberTarget ? (value == "0" ? target.forNumber : Intended { nullptr, 0 }) : target.forText;
            // An empty value cannot choose the records to delete.
            const bool refusedEmpty = std::string(target.script) == "RemoveItem.pl" && cleaned.empty();
            // Emptiness matters only for the delete: "|" sent to AddItem.pl as NameBox still adds
            // a row with an empty name, but sent to RemoveItem.pl it must remove nothing.
            if (intended.sql && !refusedEmpty) {
                // One copy of the value for each placeholder; with parameters 0 the list is empty
                // and the SQL runs as it stands.
                std::vector<std::string> bound(static_cast<size_t>(intended.parameters), cleaned);
                EXPECT_TRUE(cgitest::ExecBound(folder / "expected.sqlite", intended.sql, bound));
            }
            // A copy, because the target's own list is used again for the next value.
            auto fields = target.others;
            fields.push_back({ target.control, value });
            CgiRequest request;
            request.body = FormEncode(fields);
            calls.push_back({ target.script, request, folder.string() });
            // The label is cut to 40 characters, or the value of 100000 would flood a failure
            // message.
            prepared.push_back(
                { std::string(target.script) + " " + target.control + " = " + value.substr(0, 40), folder });
        }
    }
    const std::vector<tooltest::ToolRun> runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(prepared[i].what);
        EXPECT_EQ(runs[i].status, 0);
        EXPECT_EQ(runs[i].err, "");
        // The whole table is compared, so a row changed in addition to the intended one fails as
        // well.
        EXPECT_TRUE(cgitest::DumpTable(prepared[i].folder / "Catalog.sqlite", "Items")
            == cgitest::DumpTable(prepared[i].folder / "expected.sqlite", "Items"))
            << "the database holds another change than the one intended";
        EXPECT_FALSE(Contains(runs[i].out, "<script>"));
        // The closing tag shows that the script reached the end of its page instead of dying
        // partway.
        EXPECT_TRUE(Contains(runs[i].out, "</html>"));
    }
}

// A document whose names, captions, heading, database name and literals are all awkward.
struct AwkwardDocument {
    querytool::QueryDocument document;
    // Both point to actions made by document.AddAction, so they are valid only as long as this
    // object.
    DR_SQL* insert = nullptr;
    DR_SQL* select = nullptr;

    AwkwardDocument()
    {
        // Fills in a node and appends it to the static list, not to a member of document. Parents
        // are made before their children because each child takes the parent's pointer.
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
        // The location text is what the pages show as the column's caption: "Customer's name"
        // appears there instead of "Unit name".
        unit->m_strLocation = "Customer's name";
        price->m_strLocation = "@prices";
        // This control has to stay first in the form: the "control gone" case removes it with
        // RemoveAt(0).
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
        // Pasted unescaped into a double-quoted Perl string, this would close the string and call
        // system, leaving a file MARK in the folder.
        set.AddColumn("", price)->m_strValue = "\");system(\"touch MARK\");(\"";
        // This column takes its value from the visitor: it refers to the control by ID, so the
        // INSERT depends on that control still being on the form.
        DQueryColumn* bound = set.AddColumn("", unit);
        bound->m_nValueKind = DQ_OPERAND_CONTROL;
        bound->m_nControlID = box.GetObjectID();
        // The same set is filled again for the SELECT below, so its tables and columns must be
        // moved out first.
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
        // The at sign, dollar name, backslash and quotes each mean something in a double-quoted
        // Perl string. The line break must come out as two H1 headings.
        find->m_strHeading = "info@example.com\r\n$HOME \\ \"quoted\"";
        set.AddColumn("", unit);
        set.AddColumn("", price);
        DQueryWorkSet::MoveList(find->m_From, set.m_Tables);
        DQueryWorkSet::MoveList(find->m_Select, set.m_Columns);
        auto* condition = new DQueryCondition;
        condition->m_nItemKind = DQ_ITEM_CONDITION;
        condition->m_pField = price;
        condition->m_pTable = table;
        // Needs m_pField and m_pTable, so it comes after both are set.
        condition->TakeNamesFromNodes();
        condition->m_strOperator = "<>";
        // The same text that the INSERT stores in Price$. With the operator "<>", the one row
        // added does not match, hence the "0 matches" expected later.
        condition->m_strOperand1 = "\");system(\"touch MARK\");(\"";
        condition->m_nDepth = 1;
        find->m_Where.AddTail(condition);
    }

    // Writes straight to `path` with no temporary, so a refused query leaves its error script
    // there to be examined. The result is the refusal, empty when the query was published.
    std::string Generate(DR_SQL& action, const std::filesystem::path& path)
    {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
            return "cannot create";
        DPerlGenerator generator(&file, "javascript:alert(1)");
        generator.m_pSQL = &action;
        generator.Generate();
        // Closed before returning, so that the script is complete on disk when a test reads or
        // runs it.
        file.Close();
        return generator.GetRefusal();
    }
};

TEST_F(HostileScriptTest, AuthorAndSchemaTextArrivesAsTyped)
{
    AwkwardDocument awkward;
    ASSERT_EQ(awkward.Generate(*awkward.insert, m_folder / "add.pl"), "");
    ASSERT_EQ(awkward.Generate(*awkward.select, m_folder / "find.pl"), "");
    // The file bears the database's name, space included, because the module looks for DSN.sqlite
    // in its data folder.
    ASSERT_TRUE(cgitest::ExecBound(
        m_folder / "My DB.sqlite", "CREATE TABLE \"O'Hara\" (\"Price$\" TEXT, \"Unit name\" TEXT)", {}));
    for (const char* script : { "add.pl", "find.pl" }) {
        // -c compiles without running the main program, so a literal that broke out of its string
        // shows up before any request is made.
        auto check = RunProgram(
            "/usr/bin/perl", { "perl", "-wc", std::string("-I") + PERL_MODULE_DIR, script }, m_folder);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.err.find("syntax OK"), std::string::npos);
        EXPECT_EQ(check.err.find("MARK"), std::string::npos) << check.err;
    }
    // add.pl goes first: find.pl then has exactly one row to look at.
    std::string page = PostValues("add.pl", { { "Who's", "Ann <b>" } });
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - INSERT command")) << page;
    EXPECT_TRUE(Contains(page, "Customer&#39;s name = Ann &lt;b&gt;"));
    // Columns are joined by "|": the first is the author's literal, unchanged, and the second the
    // visitor's text, escaped in the page but not in the database.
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

// Each case breaks one thing in the INSERT action, then expects the matching cause and a script
// that compiles but holds no statement.
TEST_F(HostileScriptTest, QueriesThatCannotBePublishedGiveTheErrorScript)
{
    struct Case {
        const char* what;
        std::function<void(AwkwardDocument&)> damage;
        const char* cause;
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
                // Turned into a DELETE so that the Where list counts; the INSERT has none of its
                // own.
                d.insert->m_pQuery->m_strCommand = "DELETE";
                // A copy, so that the two queries do not hold the same condition object in their
                // lists.
                auto* c = new DQueryCondition(*d.select->m_pQuery->m_Where.GetHead());
                // Placed between a column and its operand, this would make the condition true for
                // every row.
                c->m_strOperator = "= 1 OR 1 =";
                d.insert->m_pQuery->m_Where.AddTail(c);
            },
            "is not one a query can use" },
        { "empty where",
            [](AwkwardDocument& d) {
                d.insert->m_pQuery->m_strCommand = "DELETE";
                // The list is not empty, yet its only entry names no field and no operator. A
                // check of the list's length alone would let this DELETE through.
                auto* root = new DQueryCondition;
                root->m_nDepth = 1;
                d.insert->m_pQuery->m_Where.AddTail(root);
            },
            "it would change every row" },
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's damage does not carry over into the next.
        AwkwardDocument awkward;
        c.damage(awkward);
        const std::string refusal = awkward.Generate(*awkward.insert, m_folder / "refused.pl");
        EXPECT_NE(refusal.find(c.cause), std::string::npos) << c.what << ": " << refusal;
        const std::string script = ReadWhole(m_folder / "refused.pl");
        EXPECT_NE(script.find("print '<B>"), std::string::npos) << c.what;
        EXPECT_EQ(script.find("$stmt0"), std::string::npos) << c.what;
        // No -I here, unlike the check of published scripts: the error script must compile without
        // the module's folder.
        auto check = RunProgram("/usr/bin/perl", { "perl", "-wc", "refused.pl" }, m_folder);
        EXPECT_EQ(check.status, 0) << c.what << check.err;
    }
    // querytool says so with its status.
    querytool::QueryDocument document;
    ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
    // The control is taken out of both containers that the document keeps for its fields, so the
    // two still agree when it is saved.
    document.fieldArray.RemoveAt(0);
    document.fields.erase(document.fields.begin());
    ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "broken.qdoc").string()), "");
    auto run = RunTool("querytool", { "generate", "broken.qdoc", "RemoveItem", "out.pl" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no longer on the form"), std::string::npos) << run.err;
}

TEST_F(HostileScriptTest, TheModuleOpensOnlyFilesOfItsFolder)
{
    // After opening, the probe also shows how the module rewrites Access-style SQL: a date between
    // # signs becomes 2000-01-02, month first, and YES and NO become 1 and 0, while the same signs
    // inside a quoted string stay as they are.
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
    // Only a plain name with a data file opens. Names holding a slash or backslash are refused, as
    // is the empty name.
    const Case cases[] = {
        { "Catalog", "open #1/1/2000# 2000-01-02 1 0 ab" },
        { "Unknown", "closed" },
        { "../work/Catalog", "closed" },
        { "sub/Catalog", "closed" },
        { "sub\\Catalog", "closed" },
        { "", "closed" },
    };
    for (const Case& c : cases) {
        // env sets the data folder for this one process; the name under test reaches the probe as
        // $ARGV[0].
        auto run = RunProgram("/usr/bin/env",
            { "env", "PRAVANE_DSN_DIR=" + m_folder.string(), "/usr/bin/perl",
                std::string("-I") + PERL_MODULE_DIR, "-MWin32::ODBC", "-e", probe, c.dsn },
            m_folder);
        EXPECT_EQ(run.out, c.expected) << c.dsn << run.err;
    }
}

} // namespace
