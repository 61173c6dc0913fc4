// querytool and the scripts it publishes: golden scripts, perl -wc, and the sample's scripts run
// under Perl with CGI.pm and DBI over SQLite as a web server runs them: paging, values, dates,
// the error pages, changes checked in the database file, and every page through xmllint.
#include "BlockSweep.h"
#include "CgiRun.h"
#include "ToolLocale.h"
#include <QueryFiles.h>

#include <jvcgi32/ScriptGenerator.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <regex>
#include <set>

namespace {

using cgitest::CgiRequest;
using cgitest::Contains;
using cgitest::FormEncode;
using testkit::ReadWhole;
using tooltest::RunProgram;
using tooltest::RunTool;

const char* const kSampleQueries[] = { "FindItems", "ListItems", "AddItem", "Reprice", "RemoveItem" };
const char kPageURL[] = "http://example.com/form.html";

// The names perl -w reports as used only once: variables the scripts set for the record and
// never read.
std::set<std::string> UsedOnce(const std::string& diagnostics)
{
    std::set<std::string> names;
    static const std::regex once(R"re(Name "main::(\w+)" used only once: possible typo)re");
    for (auto it = std::sregex_iterator(diagnostics.begin(), diagnostics.end(), once);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// What perl -wc says besides the used-once notes and "syntax OK".
std::string OtherDiagnostics(const std::string& diagnostics)
{
    std::string rest;
    std::istringstream in(diagnostics);
    std::string line;
    while (std::getline(in, line))
        if (line.find("used only once: possible typo") == std::string::npos
            && line.find(" syntax OK") == std::string::npos)
            rest += line + "\n";
    return rest;
}

class QueryScriptTest : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        auto sample = RunTool("querytool", { "sample", "catalog.qdoc", "--sqlite", "." }, m_folder);
        ASSERT_EQ(sample.status, 0) << sample.err;
        for (const char* query : kSampleQueries) {
            auto run = RunTool("querytool",
                { "generate", "catalog.qdoc", query, std::string(query) + ".pl", "--page-url", kPageURL },
                m_folder);
            ASSERT_EQ(run.status, 0) << query << run.err;
        }
    }

    std::filesystem::path Database() const { return m_folder / "Catalog.sqlite"; }

    // The page a script gives for the request; the run must succeed and the page must pass
    // xmllint's HTML check.
    std::string Page(const std::string& script, const CgiRequest& request)
    {
        auto run = cgitest::RunCgi(m_folder, script, request, m_folder.string());
        EXPECT_EQ(run.status, 0) << script << "\n" << run.err;
        EXPECT_EQ(run.err, "") << script;
        ExpectValidPage(run.out);
        return run.out;
    }

    // The response is a header and a page that xmllint's HTML check passes.
    void ExpectValidPage(const std::string& response)
    {
        const size_t body = response.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos);
        std::ofstream(m_root / "page.html", std::ios::binary) << response.substr(body + 4);
        auto lint = RunProgram("/usr/bin/xmllint",
            { "xmllint", "--html", "--noout", (m_root / "page.html").string() }, m_folder);
        EXPECT_EQ(lint.status, 0) << lint.err;
        EXPECT_EQ(lint.err, "");
    }

    std::string Post(
        const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        CgiRequest request;
        request.body = FormEncode(fields);
        return Page(script, request);
    }
};

using QuerytoolSample = tooltest::ToolFolderTest;

TEST_F(QuerytoolSample, AMissingDatabaseFolderFailsBeforeAnythingIsWritten)
{
    auto run = RunTool("querytool", { "sample", "catalog.qdoc", "--sqlite", "missing" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing: no such folder"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
    run = RunTool("querytool", { "sample", "catalog.qdoc", "--sqlite", "/dev/null" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/dev/null: is not a folder"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

// The help says how to run a script here, as the README does.
TEST_F(QuerytoolSample, HelpSaysHowToRunAScript)
{
    const auto help = RunTool("querytool", { "--help" }, m_folder);
    ASSERT_EQ(help.status, 0);
    for (const char* part : { "PERL5LIB=build/bin/perl", "PRAVANE_DSN_DIR=", "REQUEST_METHOD=GET",
             "QUERY_STRING=", "perl /tmp/query.pl", "docs/query-scripts.md" })
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// The field and query lists' ends are told from blocks that cannot be stepped over: a damaged
// list is named, not read as a shorter one.
TEST_F(QuerytoolSample, ADamagedListIsNamed)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    const size_t fields = bytes.find("FLDS") - 8;
    const size_t firstField = bytes.find("FLD ", fields + 12) - 8;
    const size_t queries = bytes.find("QRYS") - 8;
    struct Case {
        size_t header; // of the block whose size changes
        int32_t change;
        const char* says;
    };
    const Case cases[] = {
        { firstField, 2, "field 1 is damaged" },
        { queries, -4, "query 5 is damaged" },
        { 0, -4, "the query list is damaged" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string damaged = bytes;
        uint32_t size = 0;
        std::memcpy(&size, damaged.data() + c.header + 4, 4);
        size += static_cast<uint32_t>(c.change);
        std::memcpy(damaged.data() + c.header + 4, &size, 4);
        std::ofstream(m_folder / "damaged.qdoc", std::ios::binary) << damaged;
        const auto dump = RunTool("querytool", { "dump", "damaged.qdoc" }, m_folder);
        EXPECT_EQ(dump.status, 1);
        EXPECT_EQ(dump.err, std::string("querytool: ") + c.says + "\n");
    }
}

// What querytool's commands take from a stored document: the damage or the blocks passed over,
// and of a document read whole, the dump and each sample query's script.
struct QueryReading {
    std::string damage;
    std::vector<std::string> notes;
    std::string output;
};

// The dump of the document and each sample query's script.
std::string OutputOf(formsample::QueryDocument& document, const std::filesystem::path& folder);

// What the tool reads of `bytes`; the output is left empty for a document not read whole unless
// `always`. `saved`, when given, gets what the tool saves of what it read.
QueryReading ReadAsTheToolDoes(const std::filesystem::path& folder, const std::string& bytes,
    bool always = false, const std::filesystem::path* saved = nullptr)
{
    std::ofstream(folder / "read.qdoc", std::ios::binary | std::ios::trunc) << bytes;
    formsample::QueryDocument document;
    QueryReading reading;
    reading.damage = querytool::LoadQueries(document, (folder / "read.qdoc").string(), &reading.notes);
    // The library writes no field of a kind it does not know, which the tool names as it reads.
    if (saved && reading.damage.empty()) {
        const std::string problem = querytool::SaveQueries(document, saved->string());
        if (!problem.empty() && reading.notes.empty())
            ADD_FAILURE() << problem;
        if (!problem.empty())
            std::filesystem::remove(*saved);
    }
    if ((!reading.damage.empty() || !reading.notes.empty()) && !always)
        return reading;
    reading.output = OutputOf(document, folder);
    return reading;
}

std::string OutputOf(formsample::QueryDocument& document, const std::filesystem::path& folder)
{
    std::string output
        = formsample::DumpQueries(document, [](std::string_view text) { return std::string(text); });
    for (const char* name : kSampleQueries) {
        DR_SQL* action = document.FindAction(name);
        if (!action) {
            output += std::string("no ") + name + "\n";
            continue;
        }
        const std::filesystem::path script = folder / "script.pl";
        CFile file;
        if (!file.Open(script.c_str(), CFile::modeCreate | CFile::modeWrite))
            return "cannot create " + script.string();
        DPerlGenerator generator(&file, kPageURL);
        generator.m_pSQL = action;
        generator.Generate();
        file.Close();
        output += generator.GetRefusal() + testkit::ReadWhole(script);
    }
    return output;
}

// Every block of the sample document with its size moved, and every list with its "LIST" id
// flipped: each is damage or a block passed over (status 1 or 3), or reads as the whole document
// does, its dump and scripts alike. A damaged database list is named as that list.
TEST_F(QuerytoolSample, EveryDamagedBlockIsNamedOrReadsAsTheWholeDocument)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    const QueryReading whole = ReadAsTheToolDoes(m_folder, bytes);
    ASSERT_EQ(whole.damage, "");
    ASSERT_TRUE(whole.notes.empty());
    size_t named = 0;
    for (const tooltest::DamagedCopy& copy : tooltest::DamagedCopies(bytes)) {
        const QueryReading read = ReadAsTheToolDoes(m_folder, copy.bytes);
        if (!read.damage.empty() || !read.notes.empty())
            ++named;
        else
            EXPECT_EQ(read.output, whole.output) << copy.what;
    }
    EXPECT_GT(named, 3000u);

    const size_t definitions = bytes.find("DBAS") - 8;
    for (const int32_t change : { 3, -3 }) {
        std::string damaged = bytes;
        uint32_t size = 0;
        std::memcpy(&size, damaged.data() + definitions + 4, 4);
        size += static_cast<uint32_t>(change);
        std::memcpy(damaged.data() + definitions + 4, &size, 4);
        std::ofstream(m_folder / "damaged.qdoc", std::ios::binary) << damaged;
        for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "damaged.qdoc" },
                 std::vector<std::string> { "generate", "damaged.qdoc", "FindItems", "find.pl" } }) {
            const auto run = RunTool("querytool", args, m_folder);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_EQ(run.err, "querytool: the database list is damaged\n") << args[0] << " " << change;
            EXPECT_EQ(run.out, "");
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder / "find.pl"));
    }
}

// One damaged byte in the id of any block of a database node or a query gives an id no block has,
// a neighbour's or no id at all: each is damage, or a block passed over named with the members it
// hid (status 3), or reads as the whole document does. A flag whose id was damaged is not read as
// its default unnamed.
TEST_F(QuerytoolSample, EveryDamagedIdIsNamedOrReadsAsTheWholeDocument)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    const QueryReading whole = ReadAsTheToolDoes(m_folder, bytes);
    ASSERT_EQ(whole.damage, "");
    // The nodes of the database, its table and its first field, and the first query, FindItems,
    // which holds elements of every kind: the other nodes and queries are stored alike.
    const size_t nodes = bytes.find("DBAS") - 8;
    size_t fourthNode = nodes;
    for (int node = 0; node < 4; ++node)
        fourthNode = bytes.find("DBOb", fourthNode + 1);
    const size_t query = bytes.find("QURY") - 8;
    uint32_t querySize = 0;
    std::memcpy(&querySize, bytes.data() + query + 4, 4);
    std::vector<tooltest::DamagedCopy> copies = tooltest::FlippedIds(bytes, nodes, fourthNode - 8);
    for (tooltest::DamagedCopy& copy : tooltest::FlippedIds(bytes, query, query + 8 + querySize))
        copies.push_back(std::move(copy));
    size_t named = 0;
    for (const tooltest::DamagedCopy& copy : copies) {
        const QueryReading read = ReadAsTheToolDoes(m_folder, copy.bytes);
        if (!read.damage.empty() || !read.notes.empty())
            ++named;
        else
            EXPECT_EQ(read.output, whole.output) << copy.what;
    }
    EXPECT_GT(named, 1500u);

    // FindItems orders by its descending flag: with its id damaged, the order is named as read
    // without it, and the script says so by its status.
    std::string damaged = bytes;
    const size_t flag = bytes.find("nflg", bytes.find("orel"));
    damaged[flag + 3] = 'h';
    std::ofstream(m_folder / "damaged.qdoc", std::ios::binary) << damaged;
    for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "damaged.qdoc" },
             std::vector<std::string> { "generate", "damaged.qdoc", "FindItems", "find.pl" } }) {
        const auto run = RunTool("querytool", args, m_folder);
        EXPECT_EQ(run.status, 3) << args[0];
        EXPECT_NE(run.err.find("(LIST \"orel\"): the block \"nflh\" after \"orcn\", which it does not "
                               "know, was passed over\n"),
            std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("(LIST \"orel\"): the block \"nflg\", which is always stored, is missing: its "
                               "value was kept as it was\n"),
            std::string::npos)
            << run.err;
    }

    // A member whose id became its neighbour's is stored twice: damage, and nothing is written.
    damaged = bytes;
    damaged[bytes.find("var1") + 3] = '2';
    std::ofstream(m_folder / "twice.qdoc", std::ios::binary) << damaged;
    const auto run = RunTool("querytool", { "generate", "twice.qdoc", "FindItems", "twice.pl" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(" is damaged"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_folder / "twice.pl"));
}

// A result style, image mode or data type outside the values the document's formats list, or a
// node whose level disagrees with its parent's, is damage: dump and generate name it, and no
// script is written.
TEST_F(QuerytoolSample, KindsAndLevelsNoWriterStoresAreDamage)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    const auto set = [&bytes](size_t block, uint32_t value) {
        std::string changed = bytes;
        std::memcpy(changed.data() + block + 8, &value, 4);
        return changed;
    };
    const size_t lastNode = bytes.rfind("DBOb"); // a field's
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
        const char* query; // generated from it
    };
    const Case cases[] = {
        { "styl 255", set(bytes.find("styl"), 255), "query 1 is damaged", "FindItems" },
        { "imex 255", set(bytes.find("imex"), 255), "query 1 is damaged", "FindItems" },
        { "algn 3", set(bytes.find("algn"), 3), "query 1 is damaged", "FindItems" },
        { "a field's Datt 255", set(bytes.find("Datt", lastNode), 255), "the database list is damaged",
            "AddItem" },
        { "a field's Datt 0x7FFFFFFF", set(bytes.find("Datt", lastNode), 0x7FFFFFFF),
            "the database list is damaged", "RemoveItem" },
        { "the database's Ownt 1", set(bytes.find("Ownt"), 1), "the database list is damaged", "FindItems" },
        { "a field's Ownt 1", set(bytes.find("Ownt", lastNode), 1), "the database list is damaged",
            "AddItem" },
        { "a field's Part 0", set(bytes.find("Part", lastNode), 0), "the database list is damaged",
            "AddItem" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(m_folder / "damaged.qdoc", std::ios::binary | std::ios::trunc) << c.bytes;
        for (const std::vector<std::string>& args : { std::vector<std::string> { "dump", "damaged.qdoc" },
                 std::vector<std::string> { "generate", "damaged.qdoc", c.query, "out.pl" },
                 std::vector<std::string> { "generate", "--asp", "damaged.qdoc", c.query, "out.asp" } }) {
            const auto run = RunTool("querytool", args, m_folder);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_EQ(run.err, std::string("querytool: ") + c.says + "\n") << args[0];
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.pl"));
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.asp"));
    }
}

// Every block of the query sample.
std::set<std::string> QueryDocumentBlocks()
{
    return { "QDOC", "DBAS", "DBOb", "Parn", "Part", "Ownt", "Ownn", "Datt", "Datf", "Dstp", "Stru", "Locn",
        "Usrn", "Pswd", "Ppth", "FLDS", "FLD ", "_ID_", "TYPE", "PROP", "NAME", "FRID", "1PDI", "CHFL",
        "DIND", "VALU", "INMD", "HSIZ", "MXLN", "STAT", "BTYP", "QRYS", "QURY", "dnam", "qnam", "sqnm",
        "slcn", "frcn", "orcn", "wrcn", "brdr", "enum", "fcap", "styl", "algn", "imex", "fbhd", "quot",
        "elfr", "frel", "tnam", "fcnt", "elsl", "slel", "fd00", "tn00", "db00", "vchr", "nflg", "bmpd",
        "elor", "orel", "elwr", "wrel", "ityp", "cond", "cstr", "flag", "nlog", "dtyp", "rang", "var0",
        "var1", "var2", "cid1", "cid2" };
}

// The query document's checked fields: the nodes' levels and codes, the queries' counts and
// kinds, the form fields' kinds and item counts.
std::vector<tooltest::CheckedField> QueryDocumentFields()
{
    const auto within = [](int64_t low, int64_t high) {
        return [low, high](int64_t value) { return value >= low && value <= high; };
    };
    // A field of a kind this program does not know is carried as it came.
    const auto unknownKind = [](int64_t kind) { return kind < R_FF_TEXTLINE || kind > R_FF_HIDDEN; };
    return { { "Ownt" }, { "Part" }, { "Datt", 0, 4, within(-1, 10) }, { "Datf", 0, 4, within(0, 3) },
        { "Dstp", 0, 4, within(0, 7) }, { "slcn" }, { "frcn" }, { "orcn" }, { "wrcn" },
        { "styl", 0, 4, within(0, 1) }, { "imex", 0, 4, within(0, 1) }, { "algn", 0, 4, within(0, 2) },
        { "TYPE", 0, 4, unknownKind }, { "0000" } };
}

// Each checked field of the sample set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, and every
// block's size one down and one up: each read is named (status 1 or 3), or reads as the whole
// document does, or (a value the field gives a meaning) as stored; and what was read, saved again,
// reads as it was read, whole.
TEST_F(QuerytoolSample, EveryCheckedFieldAndSizeOneOffIsNamedOrReadsAsStored)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    EXPECT_EQ(tooltest::UnknownBlocks(bytes, QueryDocumentBlocks()), std::set<std::string>());
    const QueryReading whole = ReadAsTheToolDoes(m_folder, bytes);
    ASSERT_EQ(whole.damage, "");
    std::vector<tooltest::SetFieldCopy> copies = tooltest::SetFields(bytes, QueryDocumentFields());
    for (tooltest::DamagedCopy& copy : tooltest::SizesOneOff(bytes))
        copies.push_back({ std::move(copy), false });
    const std::filesystem::path saved = m_folder / "saved.qdoc";
    size_t named = 0;
    for (const tooltest::SetFieldCopy& copy : copies) {
        SCOPED_TRACE(copy.what);
        std::filesystem::remove(saved);
        const QueryReading read = ReadAsTheToolDoes(m_folder, copy.bytes, true, &saved);
        if (!read.damage.empty() || !read.notes.empty()) {
            ++named;
        } else if (!copy.meaningful) {
            EXPECT_EQ(read.output, whole.output);
        }
        if (!read.damage.empty() || !std::filesystem::exists(saved))
            continue;
        const QueryReading again = ReadAsTheToolDoes(m_folder, testkit::ReadWhole(saved));
        EXPECT_EQ(again.damage, "");
        EXPECT_TRUE(again.notes.empty());
        EXPECT_EQ(again.output, read.output);
    }
    EXPECT_GT(named, copies.size() / 2);
}

// Every command of querytool that reads a document refuses a damaged one (status 1), and names a
// block of another size than it is stored in as it does its work (status 3).
TEST_F(QuerytoolSample, EveryCommandNamesWhatItMeets)
{
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    std::string damaged = bytes;
    damaged[bytes.find("styl") + 8] = 9;
    std::ofstream(m_folder / "damaged.qdoc", std::ios::binary) << damaged;
    std::string shorter = bytes;
    shorter[bytes.find("quot") + 4] = 3; // the pad byte takes the fourth
    std::ofstream(m_folder / "short.qdoc", std::ios::binary) << shorter;
    // Each command's run on a document FILE, or none for one that reads none.
    const std::map<std::string, std::vector<std::string>> runs {
        { "sample", {} },
        { "dump", { "dump", "FILE" } },
        { "generate", { "generate", "FILE", "FindItems", "out.pl" } },
    };
    tooltest::ExpectEveryCommandOfHelp("querytool", m_folder, runs);
    for (auto [name, args] : runs) {
        if (args.empty())
            continue;
        for (const auto& [file, status] :
            { std::pair { "damaged.qdoc", 1 }, std::pair { "short.qdoc", 3 } }) {
            std::replace(args.begin(), args.end(), std::string("FILE"), std::string(file));
            const auto run = RunTool("querytool", args, m_folder);
            EXPECT_EQ(run.status, status) << name << " " << file << ": " << run.err;
            EXPECT_EQ(std::filesystem::exists(m_folder / "out.pl"), status == 3 && name == "generate")
                << name << " " << file;
            std::filesystem::remove(m_folder / "out.pl");
            std::replace(args.begin(), args.end(), std::string(file), std::string("FILE"));
        }
    }
    const auto noted = RunTool("querytool", { "dump", "short.qdoc" }, m_folder);
    EXPECT_NE(
        noted.err.find("the block \"quot\" is 3 bytes long, not the 4 it is stored in"), std::string::npos)
        << noted.err;
}

// A query's name is held in the code page, and typed and shown in the locale.
TEST_F(QuerytoolSample, AnAccentedQueryIsNamedAndShownInTheLocale)
{
    if (!tooltest::ToolLocale::Exists("C.UTF-8"))
        GTEST_SKIP() << "the system has no C.UTF-8 locale";
    const tooltest::ToolLocale locale("C.UTF-8");
    ASSERT_EQ(RunTool("querytool", { "sample", "catalog.qdoc" }, m_folder).status, 0);
    std::string bytes = testkit::ReadWhole(m_folder / "catalog.qdoc");
    const size_t at = bytes.find("FindItems");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = '\xEF'; // "F\xEFndItems", its length kept
    std::ofstream(m_folder / "catalog.qdoc", std::ios::binary) << bytes;

    const auto dump = RunTool("querytool", { "dump", "catalog.qdoc" }, m_folder);
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("query F\xC3\xAFndItems SELECT"), std::string::npos) << dump.out;
    const auto run
        = RunTool("querytool", { "generate", "catalog.qdoc", "F\xC3\xAFndItems", "find.pl" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(m_folder / "find.pl"));
}

TEST_F(QueryScriptTest, ScriptsMatchTheirGoldenCopiesAndCompileCleanly)
{
    // The query without columns and a refused query give the short error script.
    formsample::QueryDocument document;
    ASSERT_EQ(querytool::LoadQueries(document, (m_folder / "catalog.qdoc").string()), "");
    document.FindAction("ListItems")->m_pQuery->m_Select.DeleteAll();
    ASSERT_EQ(querytool::SaveQueries(document, (m_folder / "changed.qdoc").string()), "");
    auto none = RunTool("querytool", { "generate", "changed.qdoc", "ListItems", "NoColumns.pl" }, m_folder);
    EXPECT_EQ(none.status, 0) << none.err;

    const std::map<std::string, std::set<std::string>> usedOnce = {
        { "FindItems", { "command", "dbplat", "osplat", "template" } },
        { "ListItems", { "command", "dbplat", "fcaption", "osplat", "template" } },
        { "AddItem", { "captions", "columns", "columntype", "dbplat", "osplat", "template" } },
        { "Reprice", { "captions", "columns", "columntype", "dbplat", "osplat", "template" } },
        { "RemoveItem", { "captions", "columns", "columntype", "dbplat", "osplat", "template" } },
        { "NoColumns", { "cgiurl", "pageURL", "template" } },
    };
    for (const auto& [name, expected] : usedOnce) {
        const std::string script = ReadWhole(m_folder / (name + ".pl"));
        const std::string golden = ReadWhole(std::filesystem::path(QUERYTOOL_GOLDEN_DIR) / (name + ".pl"));
        EXPECT_EQ(script, golden) << name << ": the script differs from its golden copy";
        auto check = RunProgram(
            "/usr/bin/perl", { "perl", "-wc", std::string("-I") + PERL_MODULE_DIR, name + ".pl" }, m_folder);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.err.find(name + ".pl syntax OK"), std::string::npos) << check.err;
        EXPECT_EQ(UsedOnce(check.err), expected) << name << "\n" << check.err;
        EXPECT_EQ(OtherDiagnostics(check.err), "") << name;
    }
}

TEST_F(QueryScriptTest, ResultPagesAreCutIntoPortionsWithNextAndPrevious)
{
    struct Case {
        const char* cursor;
        const char* range;
        const char* next; // the Cursor the Next form posts, or null
        const char* previous;
    };
    const Case cases[] = {
        { nullptr, "From 1 to 10", "10", nullptr },
        { "0", "From 1 to 10", "10", nullptr },
        { "10", "From 11 to 20", "20", "0" },
        { "20", "From 21 to 23", nullptr, "10" },
        { "15", "From 16 to 23", nullptr, "5" },
        // Past the rows: the last page.
        { "23", "From 21 to 23", nullptr, "10" },
        { "999999999", "From 21 to 23", nullptr, "10" },
        { "x; 1", "From 1 to 10", "10", nullptr },
    };
    std::vector<cgitest::CgiCall> calls;
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> fields
            = { { "NameBox", "" }, { "MinPrice", "0" }, { "MaxPrice", "1000" } };
        if (c.cursor)
            fields.push_back({ "Cursor", c.cursor });
        calls.push_back({ "FindItems.pl", { "POST", FormEncode(fields), {} }, m_folder.string() });
    }
    const auto runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const std::string page = runs[i].out;
        SCOPED_TRACE(c.cursor ? c.cursor : "none");
        ExpectValidPage(page);
        EXPECT_TRUE(Contains(page, "QUERY RESULTS - 23 matches"));
        EXPECT_TRUE(Contains(page, c.range));
        EXPECT_EQ(Contains(page, "VALUE=\"Next\""), c.next != nullptr);
        EXPECT_EQ(Contains(page, "VALUE=\"Previous\""), c.previous != nullptr);
        if (c.next) {
            EXPECT_TRUE(Contains(page,
                "<INPUT TYPE=\"hidden\" NAME=\"Cursor\" VALUE=\"" + std::string(c.next)
                    + "\">\n"
                      "<INPUT TYPE=\"Submit\" NAME=\"\" VALUE=\"Next\">"));
        }
        if (c.previous) {
            EXPECT_TRUE(Contains(page,
                "<INPUT TYPE=\"hidden\" NAME=\"Cursor\" VALUE=\"" + std::string(c.previous)
                    + "\">\n<INPUT TYPE=\"Submit\" NAME=\"Submit\" VALUE=\"Previous\">"));
        }
        // The visitor's values go back as they were typed, once escaped.
        EXPECT_TRUE(Contains(page, "<INPUT TYPE=\"hidden\" NAME=\"MaxPrice\" VALUE=\"1000\">"));
        EXPECT_TRUE(Contains(page, "HREF=\"http://example.com/form.html\" TARGET=\"_top\">Go Back</A>"));
    }
}

TEST_F(QueryScriptTest, VisitorValuesReachTheQueryAsTyped)
{
    struct Case {
        const char* name;
        const char* matches;
        const char* shown;
    };
    const Case cases[] = {
        { "O'Brien", "1 matches", "O&#39;Brien" },
        { "a|b", "1 matches", ">ab<" },
        { "Item 1", "10 matches", "Item 19" },
        { "0", "0 matches", "" },
    };
    for (const Case& c : cases) {
        const std::string page
            = Post("FindItems.pl", { { "NameBox", c.name }, { "MinPrice", "0" }, { "MaxPrice", "1000" } });
        EXPECT_TRUE(Contains(page, std::string("QUERY RESULTS - ") + c.matches)) << c.name;
        EXPECT_TRUE(Contains(page, c.shown)) << c.name;
    }
    // A number that is not one is refused before anything runs.
    const std::string refused
        = Post("FindItems.pl", { { "NameBox", "" }, { "MinPrice", "1 OR 1=1" }, { "MaxPrice", "9" } });
    EXPECT_TRUE(Contains(refused, "QUERY EXECUTION ERROR:"));
    EXPECT_TRUE(Contains(refused, "The value of MinPrice is not a number."));
    EXPECT_FALSE(Contains(refused, "QUERY STATEMENT"));
}

TEST_F(QueryScriptTest, FormsAreReadHoweverTheyAreSent)
{
    // Query strings, form-encoded and multipart bodies each give the values a browser typed. On a
    // second page, the Previous form echoes NameBox as the script read it.
    const std::string multipart = "--XyZ\r\nContent-Disposition: form-data; name=\"NameBox\"\r\n\r\nItem\r\n"
                                  "--XyZ\r\nContent-Disposition: form-data; name=\"MinPrice\"\r\n\r\n0\r\n"
                                  "--XyZ\r\nContent-Disposition: form-data; name=\"MaxPrice\"\r\n\r\n1000\r\n"
                                  "--XyZ\r\nContent-Disposition: form-data; name=\"Cursor\"\r\n\r\n10\r\n"
                                  "--XyZ--\r\n";
    struct Case {
        const char* method;
        const char* contentType; // empty: as CgiRun sets it
        std::string body;
        const char* nameBox; // the value echoed; null when the matches fit on one page
        const char* matches;
    };
    const Case cases[] = {
        { "GET", "", "NameBox=Ite%6D&MinPrice=0&MaxPrice=1000&Cursor=10", "Item", "21 matches" },
        { "POST", "", "NameBox=Item%20;MinPrice=0;MaxPrice=1000;Cursor=10", "Item ", "21 matches" },
        { "POST", "application/x-www-form-urlencoded; charset=windows-1252",
            "Name%42ox=O%27Brien&MinPrice=0&MaxPrice=1000&Cursor=10", nullptr, "1 matches" },
        { "POST", "", "NameBox=Item&NameBox=Other&MinPrice=0&&MaxPrice=1000&Cursor=10", "Item",
            "21 matches" },
        { "POST", "", "NameBox&MinPrice=0&MaxPrice=1000&Cursor=10", "", "23 matches" },
        // Kept as typed: Item 02, 12, 20 and 21.
        { "POST", "", "NameBox=I%2&MinPrice=0&MaxPrice=1000&Cursor=10", nullptr, "4 matches" },
        { "POST", "multipart/form-data; boundary=XyZ", multipart, "Item", "21 matches" },
    };
    std::vector<cgitest::CgiCall> calls;
    for (const Case& c : cases) {
        CgiRequest request { c.method, c.body, {} };
        if (*c.contentType)
            request.env["CONTENT_TYPE"] = c.contentType;
        calls.push_back({ "FindItems.pl", request, m_folder.string() });
    }
    const auto runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.body);
        EXPECT_EQ(runs[i].err, "");
        ExpectValidPage(runs[i].out);
        EXPECT_TRUE(Contains(runs[i].out, std::string("QUERY RESULTS - ") + c.matches));
        if (c.nameBox) {
            EXPECT_TRUE(Contains(runs[i].out, "NAME=\"NameBox\" VALUE=\"" + std::string(c.nameBox) + "\""));
        }
    }
}

TEST_F(QueryScriptTest, BodiesThatCannotBeReadGetAClearPageAndFilesAreNotTaken)
{
    const std::string form = "NameBox=Item+1&MinPrice=0&MaxPrice=1000&Pad=";
    const size_t limit = 1024 * 1024;
    const std::string atLimit = form + std::string(limit - form.size(), 'x');
    // A file in a multipart form is read past: its name does not become the control's value.
    const std::string upload
        = "--XyZ\r\nContent-Disposition: form-data; name=\"MinPrice\"\r\n\r\n0\r\n"
          "--XyZ\r\nContent-Disposition: form-data; name=\"MaxPrice\"\r\n\r\n1000\r\n"
          "--XyZ\r\nContent-Disposition: form-data; name=\"NameBox\"; filename=\"Item 1\"\r\n"
          "Content-Type: text/plain\r\n\r\n"
        + std::string(1000, 'f') + "\r\n--XyZ--\r\n";
    struct Case {
        std::string script;
        std::string body;
        const char* contentType;
        const char* shown;
    };
    const Case cases[] = {
        { "FindItems.pl", atLimit, "", "QUERY RESULTS - 10 matches" },
        { "FindItems.pl", atLimit + "x", "", "The form could not be read: 413 Request entity too large." },
        { "RemoveItem.pl", "NameBox=ab&Pad=" + std::string(limit, 'x'), "",
            "The form could not be read: 413 Request entity too large." },
        { "FindItems.pl", upload, "multipart/form-data; boundary=XyZ", "QUERY RESULTS - 23 matches" },
        // Multipart bodies without their closing boundary, cut in a part or after one, which
        // CGI.pm dies on: the script still answers with its own page.
        { "FindItems.pl", "--XyZ\r\nContent-Disposition: form-data; name=\"NameBox\"\r\n\r\nItem",
            "multipart/form-data; boundary=XyZ",
            "The form could not be read: 400 Bad request (malformed multipart POST)." },
        { "RemoveItem.pl", "--XyZ\r\nContent-Disposition: form-data; name=\"NameBox\"\r\n\r\nab\r\n",
            "multipart/form-data; boundary=XyZ",
            "The form could not be read: 400 Bad request (malformed multipart POST)." },
    };
    const std::string before = cgitest::DumpTable(Database(), "Items");
    std::vector<cgitest::CgiCall> calls;
    for (const Case& c : cases) {
        CgiRequest request { "POST", c.body, {} };
        if (*c.contentType)
            request.env["CONTENT_TYPE"] = c.contentType;
        calls.push_back({ c.script, request, m_folder.string() });
    }
    const auto runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].script + " " + std::to_string(cases[i].body.size()));
        EXPECT_EQ(runs[i].status, 0);
        EXPECT_EQ(runs[i].err, "");
        EXPECT_TRUE(Contains(runs[i].out, cases[i].shown)) << runs[i].out.substr(0, 2000);
        EXPECT_EQ(Contains(runs[i].out, "Status: 413"), Contains(cases[i].shown, "413"));
        EXPECT_EQ(Contains(runs[i].out, "Status: 400"), Contains(cases[i].shown, "400"));
        ExpectValidPage(runs[i].out);
    }
    EXPECT_EQ(cgitest::DumpTable(Database(), "Items"), before);
}

TEST_F(QueryScriptTest, ListPagesNumberRecordsAndFormatDates)
{
    const std::string first = Post("ListItems.pl", {});
    EXPECT_TRUE(Contains(first, "Record 1<"));
    EXPECT_TRUE(Contains(first, "Record 10<"));
    EXPECT_FALSE(Contains(first, "Record 11<"));
    // Added is DATE_1, Shipped DATE_2, Opens a time.
    EXPECT_TRUE(Contains(first, ">05-Mar-2002<"));
    EXPECT_TRUE(Contains(first, ">03/05/2002<"));
    EXPECT_TRUE(Contains(first, ">04:30:00<"));
    const std::string second = Post("ListItems.pl", { { "Cursor", "10" } });
    EXPECT_TRUE(Contains(second, "Record 11<"));
    EXPECT_TRUE(Contains(second, "Record 20<"));
    EXPECT_FALSE(Contains(second, "Record 10<"));
}

TEST_F(QueryScriptTest, ChangeCommandsChangeWhatTheyShould)
{
    const std::string before = cgitest::DumpTable(Database(), "Items");
    std::string page = Post("Reprice.pl", { { "MaxPrice", "99" }, { "QtyBox", "3" } });
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - UPDATE command"));
    EXPECT_TRUE(Contains(page, "Updated 3 records"));
    auto count = RunProgram("/usr/bin/sqlite3",
        { "sqlite3", "Catalog.sqlite", "SELECT count(*) FROM Items WHERE Price = 99;" }, m_folder);
    EXPECT_EQ(count.out, "3\n");

    page = Post("AddItem.pl", { { "NameBox", "New one" }, { "MinPrice", "12.5" }, { "InStockBox", "on" } });
    EXPECT_TRUE(Contains(page, "QUERY RESULTS - INSERT command"));
    EXPECT_TRUE(Contains(page, "<B>Item name = New one</B>"));
    EXPECT_FALSE(Contains(page, "records"));
    page = Post("AddItem.pl", { { "NameBox", "Unticked" }, { "MinPrice", "1" } });
    auto added = RunProgram("/usr/bin/sqlite3",
        { "sqlite3", "Catalog.sqlite", "SELECT Name, Price, Qty, InStock FROM Items WHERE rowid > 23;" },
        m_folder);
    EXPECT_EQ(added.out, "New one|12.5|1|1\nUnticked|1.0|1|0\n");

    page = Post("RemoveItem.pl", { { "NameBox", "Unticked" } });
    EXPECT_TRUE(Contains(page, "Deleted 1 records"));

    // A GET changes nothing, and neither does an UPDATE without the value that picks the rows.
    const std::string afterPosts = cgitest::DumpTable(Database(), "Items");
    CgiRequest get;
    get.method = "GET";
    get.body = FormEncode({ { "NameBox", "New one" } });
    page = Page("RemoveItem.pl", get);
    EXPECT_TRUE(Contains(page, "QUERY EXECUTION ERROR:"));
    page = Post("Reprice.pl", { { "MaxPrice", "1" }, { "QtyBox", "" } });
    EXPECT_TRUE(Contains(page, "QtyBox is needed to choose the records"));
    EXPECT_EQ(cgitest::DumpTable(Database(), "Items"), afterPosts);
    EXPECT_NE(afterPosts, before);
}

TEST_F(QueryScriptTest, DataSourcesOutsideTheirFolderCannotBeOpened)
{
    std::filesystem::create_directories(m_folder / "web" / "data");
    std::filesystem::copy_file(Database(), m_folder / "web" / "data" / "Catalog.sqlite");
    // Links must not lead the module into the web root, whichever of the two folders they name.
    std::filesystem::create_directory_symlink(m_folder / "web" / "data", m_folder / "data-link");
    std::filesystem::create_directory_symlink(m_folder / "web", m_folder / "web-link");
    struct Case {
        const char* folder; // PRAVANE_DSN_DIR, relative to the work folder; empty: unset
        const char* documentRoot;
        const char* why; // what standard error says after the script's name; null: it opens
    };
    // The module names folders with their links resolved.
    const std::filesystem::path web = std::filesystem::canonical(m_folder / "web");
    const std::string inside = "PRAVANE_DSN_DIR lies inside DOCUMENT_ROOT: " + (web / "data").string();
    const std::string noFolder = "PRAVANE_DSN_DIR names no folder: " + (m_folder / "missing").string();
    const std::string noFile = "no data file " + (web / "Catalog.sqlite").string();
    const Case cases[] = {
        { ".", "", nullptr },
        { "", "", "PRAVANE_DSN_DIR is not set" },
        { "missing", "", noFolder.c_str() },
        { "web", "", noFile.c_str() },
        { "web/data", "web", inside.c_str() },
        { "web/data", "web/", inside.c_str() },
        { "web/data/", "other", nullptr },
        { "data-link", "web", inside.c_str() },
        { "web/data", "web-link", inside.c_str() },
        { "data-link", "other", nullptr },
    };
    std::vector<cgitest::CgiCall> calls;
    for (const Case& c : cases) {
        CgiRequest request;
        request.body = FormEncode({ { "NameBox", "" }, { "MinPrice", "0" }, { "MaxPrice", "1" } });
        request.env["DOCUMENT_ROOT"] = *c.documentRoot ? (m_folder / c.documentRoot).string() : "";
        calls.push_back({ "FindItems.pl", request, *c.folder ? (m_folder / c.folder).string() : "" });
    }
    const auto runs = cgitest::RunCgiBatch(m_folder, calls);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.folder) + " " + c.documentRoot);
        EXPECT_EQ(Contains(runs[i].out, "DATASOURCE OPEN ERROR:"), c.why != nullptr);
        EXPECT_EQ(Contains(runs[i].out, "QUERY RESULTS"), c.why == nullptr);
        // The page names the data source; the server's log gets the reason as well.
        EXPECT_EQ(runs[i].err,
            c.why ? std::string("FindItems: DATASOURCE OPEN ERROR: Catalog: ") + c.why + "\n" : "");
        ExpectValidPage(runs[i].out);
    }
}

// A data file that is no database opens (SQLite reads lazily) and then fails the query: the page
// keeps its generated words, and the server's log gets the database's reason.
TEST_F(QueryScriptTest, AQueryTheDatabaseCannotRunGivesItsReasonOnStandardError)
{
    std::filesystem::create_directory(m_folder / "broken");
    std::ofstream(m_folder / "broken" / "Catalog.sqlite") << std::string(4096, 'x');
    CgiRequest request;
    request.body = FormEncode({ { "NameBox", "" }, { "MinPrice", "0" }, { "MaxPrice", "1" } });
    const auto run = cgitest::RunCgi(m_folder, "FindItems.pl", request, (m_folder / "broken").string());
    EXPECT_TRUE(Contains(run.out, "QUERY EXECUTION ERROR:")) << run.out;
    EXPECT_TRUE(Contains(run.out, "The database could not carry out the query.")) << run.out;
    EXPECT_EQ(run.err, "FindItems: QUERY EXECUTION ERROR: Catalog: file is not a database\n");
    ExpectValidPage(run.out);
}

} // namespace
