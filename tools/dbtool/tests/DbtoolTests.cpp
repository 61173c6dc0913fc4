// dbtool as people and scripts run it: import, list, show (never a password) and schema, and the
// reasons it gives for what it refuses.
#include "RunTool.h"

#include <jvcgi32/DBDescriptor.h>

#include <testkit/CommandOutput.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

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
    EXPECT_EQ(Run("import Shop.mdb --library lib"),
        "Shop\n"
        "dbtool: field \"Customer \"Ledger\"\".\"Photo\": an OLE Object field, left out\n"
        "dbtool: field \"Customer \"Ledger\"\".\"Row Guid\": a Replication ID field, left out\n");
    EXPECT_EQ(Status("import Shop.mdb --library lib"), 1); // the name is taken now
    EXPECT_EQ(Run("list --library lib"), "Shop\t\n");
    EXPECT_EQ(Run("list --library missing"), "dbtool: missing: no such folder\n");
    EXPECT_EQ(Run("list --library Shop.mdb"), "dbtool: Shop.mdb: is not a folder\n");
    EXPECT_EQ(Status("list --library Shop.mdb"), 1);
    const std::string shown = Run("show lib/Shop");
    EXPECT_EQ(
        shown.substr(0, shown.find("table ")), "name: Shop\ndescription: \nlocation: \nuser: \ntables: 3\n");
    EXPECT_NE(shown.find("table Orders: 7 fields\n  Order Id\t3 Double\tdate format 0\tcaption \n"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("table Customer \"Ledger\": 3 fields\n"), std::string::npos) << shown;
    // The name import printed and list shows names the library's descriptor, before any file
    // of that name here.
    WriteText("Shop", "not a descriptor");
    EXPECT_EQ(Run("show Shop --library lib"), shown);
    EXPECT_EQ(Run("show Gone --library lib"),
        "dbtool: Gone: no descriptor of that name in " + Posix("lib") + ", and no such file\n");
}

// Without --library the library is the user's, beside the Windows folder, made by the first
// import; nothing goes into the program's folder. An empty listing says where it looked.
TEST_F(DbtoolTest, TheDefaultLibraryIsTheUsersBesideTheWindowsFolder)
{
    const std::filesystem::path programs = std::filesystem::path(TOOL_BIN_DIR) / "Library";
    const bool programsHadLibrary = std::filesystem::exists(programs);
    const std::string library = Posix("Library/DBase Library");
    EXPECT_EQ(Run("list"), "dbtool: no descriptors in " + library + "\n");
    EXPECT_EQ(Status("list"), 0);
    EXPECT_FALSE(Exists("Library"));
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", Posix("Shop.mdb"));
    EXPECT_EQ(Run("import Shop.mdb").substr(0, 5), "Shop\n"); // then what it leaves out
    EXPECT_TRUE(Exists("Library/DBase Library/Shop"));
    EXPECT_EQ(Run("list"), "Shop\t\n");
    EXPECT_EQ(Run("show Shop").substr(0, 11), "name: Shop\n");
    EXPECT_EQ(std::filesystem::exists(programs), programsHadLibrary);
}

// A library folder that cannot be made is refused with the system's reason, not as a path that
// cannot be found. Root makes folders anywhere: the tool runs without that power.
TEST_F(DbtoolTest, ALibraryFolderThatCannotBeMadeSaysWhy)
{
    const std::string withoutRootsPower
        = geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
    if (!withoutRootsPower.empty() && std::system((withoutRootsPower + "true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot give up root's power over permissions (setpriv)";
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", Posix("Shop.mdb"));
    std::filesystem::create_directory(Posix("locked"));
    std::filesystem::permissions(
        Posix("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    WriteText("file", "");
    std::filesystem::create_symlink("gone", Posix("dangling"));
    const struct {
        const char* library;
        const char* reason;
    } cases[] = {
        { "locked/lib", "permission denied" },
        { "file/lib", "not a directory" },
        { "dangling", "its name is a link whose target does not exist" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        EXPECT_EQ(testkit::CommandOutput(withoutRootsPower + kDbtool + " import Shop.mdb --library "
                      + c.library + " 2>&1; echo $?"),
            "dbtool: The library folder " + Posix(c.library) + " could not be made: " + c.reason + ".\n1\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(Posix("locked")));
}

// A file's title names its descriptor in the code page, shown again as it was typed.
TEST_F(DbtoolTest, ImportsAFileOfAnAccentedName)
{
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb",
        Posix("B\xC3\xBC"
              "cher.mdb"));
    const std::string utf8 = "LC_ALL=C.UTF-8 " + kDbtool;
    EXPECT_EQ(testkit::CommandOutput(utf8
                  + " import B\xC3\xBC"
                    "cher.mdb --library lib 2>/dev/null; true"),
        "B\xC3\xBC"
        "cher\n");
    EXPECT_EQ(testkit::CommandOutput(utf8 + " list --library lib 2>&1"),
        "B\xC3\xBC"
        "cher\t\n");
    const std::string stored = ReadText("lib/B\xC3\xBC"
                                        "cher");
    EXPECT_EQ(stored.substr(0, 7),
        std::string("B\xFC"
                    "cher\0",
            7));
}

// Tables named 商品 and 注文 are both "??" in the code page, and names that differ only beyond
// the first plane came through libmdb as one: as such the second table (or field) would take the
// first's place. The file is refused with the character named, and nothing is imported.
TEST_F(DbtoolTest, NamesOutsideTheCodePageAreRefusedWithTheCharacter)
{
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        // Tables are counted as the user made them, the catalogue and other system tables apart.
        { "names", "the name of table 2 holds U+5546" },
        { "beyond-tables", "the name of table 1 holds U+1D11E" },
        { "beyond-fields", "the name of field 1 of table 1 (Boxes) holds U+1D11E" },
    };
    for (const auto& c : cases) {
        const std::string file = std::string(JET_FIXTURE_DIR) + "/" + c.file + ".mdb";
        for (const std::string& command : { "schema " + file, "import " + file + " --library lib" }) {
            SCOPED_TRACE(command);
            EXPECT_EQ(Status(command), 1);
            const std::string said = Run(command);
            EXPECT_NE(said.find(std::string(c.why) + ", a character the code page (1252) cannot hold"),
                std::string::npos)
                << said;
            EXPECT_EQ(said.find("?"), std::string::npos) << said;
        }
        EXPECT_FALSE(std::filesystem::exists(Posix("lib/") + c.file));
    }
}

// What the descriptor cannot keep as the file has it, or keeps as given though a listing hides
// it, is named, status 3. Two names that the cut or a comparison without regard to case makes
// one, in either order, and a name no listing could show on its line (shown escaped) are
// refused, naming both names or the character, and nothing is written.
TEST_F(DbtoolTest, ImportNamesWhatItDoesNotKeep)
{
    const std::string kTable = "Quarterly figures of every branch office, by region and by produ";
    const std::string kUpperTable = "QUARTERLY FIGURES OF EVERY BRANCH OFFICE, BY REGION AND BY PRODU";
    const std::string kField = "Amount of every order placed by the branch in the quarter";
    const std::string kCannotTell = ": the library could not tell them apart; nothing is imported";
    const std::string kCaseOnly
        = " differ only in case: a database, which compares names without regard to case, could not tell "
          "them apart; nothing is imported";
    const struct {
        const char* file;
        int status;
        std::vector<std::string> said;
    } cases[] = {
        { "long-names", 3,
            { "table \"" + kTable + "\": the name is cut to its first 51 characters, \""
                    + kTable.substr(0, 51) + "\"",
                "field \"" + kTable
                    + "\".\"Amount of every order placed by the branch in the quarter\": the name is cut to "
                      "its "
                      "first 51 characters, \"Amount of every order placed by the branch in the q\"" } },
        { "long-clash", 1,
            { "\"" + kTable.substr(0, 60) + " one\" and \"" + kTable.substr(0, 60)
                + " two\" are both cut to \"" + kTable.substr(0, 51)
                + "\": the library could not tell them apart; nothing is imported" } },
        { "types", 3,
            { "field \"Parts\".\"Drawing\": an OLE Object field, left out",
                "field \"Parts\".\"Row Guid\": a Replication ID field, left out",
                "field \"Parts\".\"Checksum\": a Binary field, which has no data type in the library: kept "
                "as "
                "none (-1)",
                "field \"Parts\".\"Weight\": a type 16 field, which has no data type in the library: kept as "
                "none "
                "(-1)" } },
        { "long-order", 1,
            { "\"" + kTable.substr(0, 51) + "s\" (cut to \"" + kTable.substr(0, 51) + "\") and \""
                + kTable.substr(0, 51) + "\" are one name" + kCannotTell } },
        { "long-case", 1,
            { "\"" + kTable.substr(0, 60) + " one\" (cut to \"" + kTable.substr(0, 51) + "\") and \""
                + kUpperTable.substr(0, 60) + " two\" (cut to \"" + kUpperTable.substr(0, 51) + "\")"
                + kCaseOnly } },
        { "long-fields", 1,
            { "\"" + kField + "\" (cut to \"" + kField.substr(0, 51) + "\") and \""
                + "AMOUNT OF EVERY ORDER PLACED BY THE BRANCH IN THE Q\"" + kCaseOnly } },
        { "blanks", 3,
            { "table \" Orders \": the name begins and ends with a blank, stored as given",
                "field \" Orders \".\"Qty \": the name ends with a blank, stored as given",
                "table \"\": the name is empty, stored as given",
                "field \"\".\" Name\": the name begins with a blank, stored as given",
                "field \"\".\"\": the name is empty, stored as given" } },
        { "control", 1,
            { "table \"Tab\\there\" holds the control character U+0009 (a tab), which no listing could show "
              "on its line; nothing is imported" } },
        { "delete", 1,
            { "field \"Parts\".\"Rub\\x7Fout\" holds the control character U+007F (delete), which no "
              "listing could show on its line; nothing is imported" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string import
            = "import " + std::string(JET_FIXTURE_DIR) + "/" + c.file + ".mdb --library lib";
        const std::string said = Run(import);
        for (const std::string& line : c.said)
            EXPECT_NE(said.find("dbtool: " + line + "\n"), std::string::npos) << said;
        EXPECT_EQ(said.find_first_of("\t\r\x7F"), std::string::npos) << said;
        EXPECT_EQ(std::filesystem::exists(Posix("lib/") + c.file), c.status == 3);
        std::filesystem::remove(Posix("lib/") + c.file);
        EXPECT_EQ(Status(import), c.status);
    }
    // Blank-edged and empty names are stored as the file gives them.
    Run("import " + std::string(JET_FIXTURE_DIR) + "/blanks.mdb --library lib");
    const std::string shown = Run("show lib/blanks");
    for (const char* table : { "table  Orders : 2 fields\n  Id\t3 Double", "table : 2 fields\n   Name\t10 " })
        EXPECT_NE(shown.find(table), std::string::npos) << shown;
}

// A descriptor the disk has no room for is refused in the words every tool gives a full disk
// (a small disk of its own, in a mount namespace that goes with the shell), and nothing is left.
TEST_F(DbtoolTest, AFullDiskIsWordedAsEveryToolWordsIt)
{
    std::filesystem::copy_file(std::string(JET_FIXTURE_DIR) + "/sample.mdb", Posix("Shop.mdb"));
    std::filesystem::create_directory(Posix("full"));
    const std::string script
        = "mount -t tmpfs -o size=64k tmpfs full || exit 99; mkdir full/lib; "
          "dd if=/dev/zero of=full/filler bs=4k 2>/dev/null; "
          "\"$0\" import Shop.mdb --library full/lib 2>&1; echo \"status $?\"; ls -A full/lib";
    const std::string said
        = testkit::CommandOutput("unshare -m sh -c '" + script + "' " + kDbtool + " 2>&1; echo \"ran $?\"");
    if (said.find("ran 0") == std::string::npos)
        GTEST_SKIP() << "a small disk of its own needs the superuser: " << said;
    EXPECT_EQ(said,
        "dbtool: The descriptor " + Posix("full/lib/Shop")
            + " could not be written: the disk is full (no space left).\nstatus 1\nran 0\n");
}

TEST_F(DbtoolTest, ShowLeavesOutAPasswordOfAnOldDescriptor)
{
    std::vector<uint8_t> bytes = WriteDescriptor({});
    const std::string secret = "s3cret";
    std::copy(secret.begin(), secret.end(), bytes.begin() + 642);
    WriteText("old", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Run("show old").find("s3cret"), std::string::npos);
}

// A descriptor holds its texts in the code page; they are shown in the locale's encoding.
TEST_F(DbtoolTest, ShowsTextsInTheLocale)
{
    DBDescriptor descriptor;
    descriptor.name = "Gr\xF6\xDF"
                      "e";
    descriptor.description = "caf\xE9";
    descriptor.tables.push_back({ "B\xFC"
                                  "cher",
        { { "Pr\xE9is", 3, 0, "\x80" } } });
    const std::vector<uint8_t> bytes = WriteDescriptor(descriptor);
    WriteText("sizes", std::string(bytes.begin(), bytes.end()));
    const std::string shown = testkit::CommandOutput("LC_ALL=C.UTF-8 " + kDbtool + " show sizes 2>&1");
    for (const char* line : { "name: Gr\xC3\xB6\xC3\x9F"
                              "e\ndescription: caf\xC3\xA9\n",
             "table B\xC3\xBC"
             "cher: 1 fields\n  Pr\xC3\xA9is\t3 Double\tdate format 0\tcaption \xE2\x82\xAC\n" })
        EXPECT_NE(shown.find(line), std::string::npos) << shown;
}

TEST_F(DbtoolTest, ShowRefusesWhatIsNoDescriptor)
{
    // A sound descriptor of one table with two fields (904 + 56 + 2 x 112 bytes), then damages.
    DBDescriptor sound;
    sound.name = "Shop";
    sound.tables.push_back({ "Orders", { { "Id", 3, 0, "Number" }, { "Sent", 2, 1, "Date" } } });
    const std::vector<uint8_t> bytes = WriteDescriptor(sound);
    ASSERT_EQ(bytes.size(), 1184u);
    auto changed = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> copy = bytes;
        std::copy(with.begin(), with.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    std::vector<uint8_t> noise(4096);
    uint32_t state = 51;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    struct Case {
        const char* name;
        std::vector<uint8_t> contents;
        const char* fault;
    };
    const Case kCases[] = {
        { "empty", {}, "the file is empty" },
        { "short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 903),
            "903 bytes, shorter than the 904-byte header" },
        { "unended", changed(0, std::vector<uint8_t>(50, 'A')),
            "the database name has no ending zero in its 50 bytes" },
        { "negative", changed(900, { 0xFF, 0xFF, 0xFF, 0xFF }), "the table count is negative (-1)" },
        { "caption", changed(1184 - 52, std::vector<uint8_t>(52, 'c')),
            "the caption of field 2 of table 1 has no ending zero in its 52 bytes" },
        { "cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
            "the file ends inside field 2 of table 1" },
        { "more", changed(956, { 3 }), "the file ends inside field 3 of table 1" },
        { "tail",
            [&] {
                auto copy = bytes;
                copy.push_back(0);
                return copy;
            }(),
            "1 byte follows the last record" },
        { "noise", noise, "the database name has no ending zero in its 50 bytes" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteText(c.name, std::string(c.contents.begin(), c.contents.end()));
        EXPECT_EQ(Status(std::string("show ") + c.name), 1);
        EXPECT_EQ(Run(std::string("show ") + c.name),
            std::string("dbtool: ") + c.name + ": not a descriptor: " + c.fault + "\n");
    }
    std::filesystem::create_directory(Posix("folder"));
    EXPECT_EQ(Run("show folder"), "dbtool: cannot read folder: is a folder\n");
    WriteText("sound", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Run("show sound"),
        "name: Shop\ndescription: \nlocation: \nuser: \ntables: 1\ntable Orders: 2 fields\n"
        "  Id\t3 Double\tdate format 0\tcaption Number\n  Sent\t2 Date\tdate format 1\tcaption Date\n");
}

// A descriptor's checked fields (the table count, each table's field count, each field's data type
// and date format) set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, and the file a byte shorter
// and longer: each is refused as no descriptor, or reads as stored (a count reads so only as the
// sound file does), and written again gives the same bytes.
TEST_F(DbtoolTest, EveryCheckedFieldIsRefusedOrReadsAsStored)
{
    DBDescriptor sound;
    sound.name = "Shop";
    sound.tables.push_back({ "Orders", { { "Id", 3, 0, "Number" }, { "Sent", 2, 1, "Date" } } });
    sound.tables.push_back({ "Notes", { { "Text", -1, 0, "" } } });
    const std::vector<uint8_t> bytes = WriteDescriptor(sound);
    const auto within = [](int32_t low, int32_t high) {
        return [low, high](int32_t value) { return value >= low && value <= high; };
    };
    const auto none = [](int32_t) { return false; };
    struct Field {
        size_t at;
        std::function<bool(int32_t)> meaningful;
    };
    const size_t firstTable = kDescriptorHeaderSize;
    const size_t secondTable = firstTable + kDescriptorTableSize + 2 * kDescriptorFieldSize;
    std::vector<Field> fields { { 900, none }, { firstTable + 52, none }, { secondTable + 52, none } };
    for (const size_t field : { firstTable + kDescriptorTableSize,
             firstTable + kDescriptorTableSize + kDescriptorFieldSize, secondTable + kDescriptorTableSize }) {
        fields.push_back({ field + 52, within(-1, 10) });
        fields.push_back({ field + 56, within(0, 3) });
    }
    size_t refused = 0;
    for (const Field& field : fields) {
        int32_t held = 0;
        std::memcpy(&held, bytes.data() + field.at, 4);
        for (const int32_t value : { 0, 1, held + 1, held - 1, 0xFF, 0x7FFFFFFF }) {
            if (value == held)
                continue;
            SCOPED_TRACE(std::to_string(field.at) + " set to " + std::to_string(value));
            std::vector<uint8_t> copy = bytes;
            std::memcpy(copy.data() + field.at, &value, 4);
            std::string fault;
            const std::optional<DBDescriptor> read = ReadWholeDescriptor(copy, fault);
            if (!read) {
                ++refused;
                continue;
            }
            EXPECT_TRUE(field.meaningful(value));
            EXPECT_EQ(WriteDescriptor(*read), copy);
        }
    }
    EXPECT_GT(refused, 20u);
    for (const size_t size : { bytes.size() - 1, bytes.size() + 1 }) {
        std::vector<uint8_t> copy = bytes;
        copy.resize(size);
        std::string fault;
        EXPECT_FALSE(ReadWholeDescriptor(copy, fault)) << size;
    }

    // The commands that read descriptors: show refuses a damaged one, list names it.
    std::filesystem::create_directory(Posix("lib"));
    std::vector<uint8_t> damaged = bytes;
    damaged[firstTable + kDescriptorTableSize + 52] = 0xFF;
    WriteText("lib/Shop", std::string(damaged.begin(), damaged.end()));
    // Each command's run on the library, or none for one that reads Access files only.
    const std::map<std::string, std::pair<std::string, int>> runs {
        { "list", { "list --library lib", 3 } },
        { "show", { "show Shop --library lib", 1 } },
        { "import", { "", 0 } },
        { "schema", { "", 0 } },
    };
    tooltest::ExpectEveryCommandOfHelp("dbtool", Posix(), runs);
    for (const auto& [name, run] : runs) {
        if (!run.first.empty()) {
            EXPECT_EQ(Status(run.first), run.second) << name;
        }
    }
    const std::string listed = Run("list --library lib");
    EXPECT_NE(listed.find("Shop\t\n"), std::string::npos) << listed;
    EXPECT_NE(
        listed.find(
            "/Shop: not a descriptor: the data type of field 1 of table 1 is none of the codes (255)\n"),
        std::string::npos)
        << listed;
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
