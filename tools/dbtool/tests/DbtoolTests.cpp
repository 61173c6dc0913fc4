// dbtool as people and scripts run it: import, list, show (never a password) and schema, and the
// reasons it gives for what it refuses.
#include <jvcgi32/DBDescriptor.h>

#include <testkit/CommandOutput.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kDbtool = std::string(TOOL_BIN_DIR) + "/dbtool";

class DbtoolTest : public testkit::TempFolderTest {
protected:
    // What the tool prints on both outputs, whatever its status.
    std::string Run(const std::string& arguments) const
    {
        return testkit::CommandOutput(kDbtool + " " + arguments + " 2>&1; true");
    }
    int Status(const std::string& arguments) const
    {
        const int status = std::system((kDbtool + " " + arguments + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(DbtoolTest, ImportsListsAndShows)
{
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", Posix("Shop.mdb"));
    EXPECT_EQ(Run("import Shop.mdb --library lib"), "Shop\n");
    EXPECT_EQ(Status("import Shop.mdb --library lib"), 1); // the name is taken now
    EXPECT_EQ(Run("list --library lib"), "Shop\t\n");
    const std::string shown = Run("show lib/Shop");
    EXPECT_EQ(
        shown.substr(0, shown.find("table ")), "name: Shop\ndescription: \nlocation: \nuser: \ntables: 3\n");
    EXPECT_NE(shown.find("table Orders: 7 fields\n  Order Id\t3 Double\tdate format 0\tcaption \n"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("table Customer \"Ledger\": 3 fields\n"), std::string::npos) << shown;
}

TEST_F(DbtoolTest, ShowLeavesOutAPasswordOfAnOldDescriptor)
{
    std::vector<uint8_t> bytes = WriteDescriptor({});
    const std::string secret = "s3cret";
    std::copy(secret.begin(), secret.end(), bytes.begin() + 642);
    WriteText("old", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Run("show old").find("s3cret"), std::string::npos);
}

TEST_F(DbtoolTest, SchemaShowsWhatTheHelperRead)
{
    const std::string schema = Run("schema " + std::string(JET_FIXTURE_DIR) + "/sample.mdb");
    EXPECT_NE(schema.find("table MSysObjects\tattributes 0x80000002\n"), std::string::npos) << schema;
    EXPECT_NE(
        schema.find("table Orders\tattributes 0x00000000\n  Order Id\ttype 4\tsize 4\n"), std::string::npos);
    EXPECT_NE(schema.find("  Row Guid\ttype 15\tsize 16\n"), std::string::npos);
    WriteText("bad.mdb", "not a database");
    EXPECT_EQ(Status("schema bad.mdb"), 1);
    EXPECT_NE(Run("schema bad.mdb").find("bad.mdb: the file is not an Access database"), std::string::npos);
    EXPECT_EQ(Status("schema"), 2);
    EXPECT_EQ(Status("frobnicate x"), 2);
}

} // namespace
