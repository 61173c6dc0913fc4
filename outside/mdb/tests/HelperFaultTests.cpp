// Opening a database through the helper: whatever goes wrong in the helper (a crash, a hang, a
// garbled stream, an error exit, no helper at all) fails only that Open, with a CDaoException
// that says why, and leaves no helper process behind.
#include <mdb/Dao.h>

#include "SchemaHelper.h"
#include "SchemaStream.h"

#include <testkit/TempFolderTest.h>

#include <sys/wait.h>

#include <filesystem>

namespace {

class HelperFaultTest : public testkit::TempFolderTest {
protected:
    void TearDown() override
    {
        mdb::SetHelperFaultForTesting({});
        mdb::SetHelperPathForTesting({});
        mdb::SetHelperDeadlineForTesting({});
        TempFolderTest::TearDown();
    }
};

// The message of the exception Open throws for `path`; empty when it did not throw.
std::string OpenFailure(const std::string& path)
{
    CDaoWorkspace workspace;
    CDaoDatabase database(&workspace);
    try {
        database.Open(path.c_str(), FALSE, TRUE, "");
    } catch (CDaoException* e) {
        char text[512] = {};
        e->GetErrorMessage(text, sizeof text);
        e->Delete();
        EXPECT_FALSE(database.IsOpen());
        return text;
    }
    return {};
}

TEST_F(HelperFaultTest, EachFaultFailsOnlyThatOpenWithItsReason)
{
    WriteText("any.mdb", "not read: the helper fakes its fault first");
    struct Case {
        const char* fault;
        const char* says;
    };
    const Case cases[] = {
        { "crash", "crashed (signal 6" },
        { "hang", "did not finish within 200 milliseconds" },
        { "garbage", "output is damaged" },
        { "exit", "ended with code 9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        mdb::SetHelperFaultForTesting(c.fault);
        // Only the hang waits for the deadline; the others end well before the usual one.
        mdb::SetHelperDeadlineForTesting(std::chrono::milliseconds(c.fault == std::string("hang") ? 200 : 0));
        const std::string failure = OpenFailure(Windows("any.mdb"));
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        EXPECT_NE(failure.find("any.mdb"), std::string::npos) << failure;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1); // every helper was reaped
    }
}

TEST_F(HelperFaultTest, FilesThatAreNoDatabaseFailWithTheHelpersReason)
{
    WriteText("empty.mdb", "");
    WriteText("picture.mdb", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(4096, '\0'));
    std::filesystem::create_directories(Posix("folder.mdb"));
    for (const char* name : { "empty.mdb", "picture.mdb", "missing.mdb", "folder.mdb" }) {
        SCOPED_TRACE(name);
        const std::string failure = OpenFailure(Windows(name));
        EXPECT_FALSE(failure.empty());
        EXPECT_NE(failure.find(name), std::string::npos) << failure;
    }
}

TEST_F(HelperFaultTest, AMissingHelperIsSaidToBeMissing)
{
    mdb::SetHelperPathForTesting(Posix("no-such-helper"));
    WriteText("any.mdb", "");
    const std::string failure = OpenFailure(Windows("any.mdb"));
    EXPECT_NE(failure.find("cannot be started"), std::string::npos) << failure;
}

// Names arrive in UTF-8 and are kept in the ANSI code page (1252 here): ASCII as it is, other
// characters through the page. A name holding one the page lacks is refused with it named: as
// "?" two names could become one. Two tables, or two fields of a table, of one name (as Open
// finds them) are refused whatever made them so. A stand-in helper prints a written stream.
TEST_F(HelperFaultTest, NamesComeInTheAnsiCodePage)
{
    WriteText("helper.sh", "#!/bin/sh\nexec cat '" + Posix("schema.bin") + "'\n");
    std::filesystem::permissions(Posix("helper.sh"), std::filesystem::perms::owner_all);
    mdb::SetHelperPathForTesting(Posix("helper.sh"));
    WriteText("any.mdb", "");
    const auto helperGives = [this](const mdb::Schema& schema) {
        const std::vector<uint8_t> stream = mdb::WriteSchemaStream(schema);
        WriteText("schema.bin", std::string(stream.begin(), stream.end()));
    };

    mdb::Schema schema;
    schema.tables.push_back({ "Orders", 0, { { "Qty", 4, 4 } } });
    schema.tables.push_back({ "Caf\xC3\xA9", 0, { { "Pr\xC3\xA9is", 10, 50 } } });
    helperGives(schema);
    CDaoWorkspace workspace;
    CDaoDatabase database(&workspace);
    database.Open(Windows("any.mdb").c_str(), FALSE, TRUE, "");
    ASSERT_EQ(database.GetTableDefCount(), 2);
    CDaoTableDefInfo info;
    database.GetTableDefInfo(1, info);
    EXPECT_EQ(std::string(info.m_strName), "Caf\xE9");
    CDaoTableDef table(&database);
    table.Open("CAF\xE9"); // only ASCII letters fold: the accented one is given as stored
    CDaoFieldInfo field;
    table.GetFieldInfo(0, field);
    EXPECT_EQ(std::string(field.m_strName), "Pr\xE9is");
    database.GetTableDefInfo(0, info);
    EXPECT_EQ(std::string(info.m_strName), "Orders");
    database.Close();

    const struct {
        const char* name;
        mdb::SchemaTable table;
        const char* says;
    } refused[] = {
        { "table", { "\xE5\x95\x86\xE5\x93\x81", 0, {} },
            "the name of table 2 holds U+5546, a character the code page (1252) cannot hold" },
        { "field", { "Caf\xC3\xA9", 0, { { "Qty", 4, 4 }, { "\xCE\xA9mega", 10, 50 } } },
            "the name of field 2 of table 2 (Caf\xE9) holds U+03A9, a character the code page (1252) cannot "
            "hold" },
        { "beyond the first plane", { "\xF0\x9F\x93\xA6", 0, {} },
            "the name of table 2 holds U+1F4E6, a character the code page (1252) cannot hold" },
        // F5 starts no UTF-8 character: each byte is a U+FFFD (it was read as U+5000).
        { "bytes that are no UTF-8", { "\xF5\x80\x80", 0, {} },
            "the name of table 2 holds U+FFFD, a character the code page (1252) cannot hold" },
        { "tables of one name", { "ORDERS", 0, {} }, "table 2 has the name of table 1 (ORDERS)" },
        { "fields of one name", { "Box ?", 0, { { "Id", 4, 4 }, { "N ?", 4, 4 }, { "n ?", 10, 50 } } },
            "field 3 of table 2 (Box ?) has the name of field 2 (n ?)" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        schema.tables.resize(1);
        schema.tables.push_back(c.table);
        helperGives(schema);
        std::string said;
        try {
            database.Open(Windows("any.mdb").c_str(), FALSE, TRUE, "");
        } catch (CDaoException* e) {
            char text[512] = {};
            e->GetErrorMessage(text, sizeof text);
            said = text;
            e->Delete();
        }
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_FALSE(database.IsOpen());
    }
}

TEST(DaoObjects, CallsOnWhatIsNotOpenThrow)
{
    CDaoDatabase database;
    CDaoTableDef table(&database);
    const auto throws = [](auto call) {
        try {
            call();
        } catch (CDaoException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(throws([&] { database.GetTableDefCount(); }));
    EXPECT_TRUE(throws([&] { table.Open("Orders"); }));
    EXPECT_TRUE(throws([&] { table.GetFieldCount(); }));
}

} // namespace
