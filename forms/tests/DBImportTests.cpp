// The Import of an Access database into the library, over Jet files our writer makes
// (tests/jet/jetwriter.py): the user tables with their fields and mapped types, checked against
// what mdb-tables and mdb-schema read from the same files, the dialog's messages, and damaged
// files, which fail with a reason and leave no descriptor.
#include <jvcgi32/DBImport.h>
#include <jvcgi32/DDBLibraryDlg.h>
#include <mdb/Dao.h>

#include "DBLibraryIds.h"

#include <pravane/kernel/Faults.h>
#include <testkit/CommandOutput.h>
#include <testkit/ModalScript.h>
#include <testkit/TempFolderTest.h>
#include <testkit/UiLog.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

const std::string kSample = std::string(JET_FIXTURE_DIR) + "/sample.mdb";

// Field name to data type code of each user table, as the import should write them.
using TableTypes = std::map<std::string, std::vector<std::pair<std::string, int>>>;

TableTypes TypesOf(const DBDescriptor& descriptor)
{
    TableTypes types;
    for (const DBDescriptorTable& table : descriptor.tables) {
        auto& fields = types[std::string(table.name)];
        for (const DBDescriptorField& field : table.fields)
            fields.emplace_back(std::string(field.name), field.dataType);
    }
    return types;
}

// The tables and field types mdb-schema reads, mapped as the import maps them; OLE and
// Replication ID fields left out as the import leaves them out.
TableTypes SchemaOfOutsideReader(const std::string& path)
{
    const std::map<std::string, int> codes = {
        { "Boolean", 0 },
        { "Byte", 6 },
        { "Integer", 6 },
        { "Long Integer", 3 },
        { "Currency", 3 },
        { "Single", 4 },
        { "Double", 3 },
        { "DateTime", 2 },
        { "Text", 10 },
        { "Memo/Hyperlink", 10 },
    };
    TableTypes types;
    std::istringstream lines(testkit::CommandOutput("mdb-schema '" + path + "' 2>/dev/null"));
    std::string line;
    std::string table;
    while (std::getline(lines, line)) {
        if (line.rfind("CREATE TABLE [", 0) == 0) {
            table = line.substr(14, line.rfind(']') - 14);
            types[table];
            continue;
        }
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (table.empty() || open == std::string::npos || close == std::string::npos)
            continue;
        std::string type = line.substr(close + 1);
        type.erase(0, type.find_first_not_of('\t'));
        type = type.substr(0, type.find_first_of("(,"));
        while (!type.empty() && type.back() == ' ')
            type.pop_back();
        if (type.ends_with(" NOT NULL"))
            type.resize(type.size() - 9);
        if (type == "OLE" || type == "Replication ID")
            continue;
        EXPECT_TRUE(codes.count(type)) << "mdb-schema type " << type;
        types[table].emplace_back(
            line.substr(open + 1, close - open - 1), codes.count(type) ? codes.at(type) : -9);
    }
    return types;
}

class DBImportTest : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        testkit::ClearUiLog();
    }
    CString Library() const { return Windows("lib").c_str(); }
    std::vector<uint8_t> SampleBytes() const
    {
        std::ifstream in(kSample, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
};

TEST_F(DBImportTest, ImportsTheUserTablesWithTheirMappedFields)
{
    std::filesystem::copy_file(kSample, Posix("Shop.mdb"));
    const DBImportOutcome outcome = ImportAccessDatabase(Windows("Shop.mdb").c_str(), Library());
    ASSERT_EQ(outcome.result, DBImportResult::Imported) << outcome.problem;
    EXPECT_EQ(std::string(outcome.name), "Shop");
    const std::optional<DBDescriptor> descriptor = LoadDescriptor(Windows("lib/Shop").c_str());
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(std::string(descriptor->name), "Shop");
    const TableTypes expected = {
        { "Orders",
            { { "Order Id", 3 }, { "Paid", 0 }, { "Qty", 6 }, { "Priority", 6 }, { "Total", 3 },
                { "Placed", 2 }, { "Note", 10 } } },
        { "Customer \"Ledger\"", { { "Name", 10 }, { "Rate", 4 }, { "Balance", 3 } } }, // no OLE, no GUID
        { "Empty Table", {} },
    };
    EXPECT_EQ(TypesOf(*descriptor), expected);
    EXPECT_EQ(std::filesystem::file_size(Posix("lib/Shop")), 904u + (56 + 7 * 112) + (56 + 3 * 112) + 56);
    for (const DBDescriptorTable& table : descriptor->tables)
        for (const DBDescriptorField& field : table.fields) {
            EXPECT_EQ(field.dateFormat, 0);
            EXPECT_TRUE(field.caption.IsEmpty());
        }
}

// A write that fails (a full disk, say) leaves no library folder the import made for it.
TEST_F(DBImportTest, AFailedWriteLeavesNoFolderItMade)
{
    std::filesystem::copy_file(kSample, Posix("Shop.mdb"));
    kernel::InjectPersistentFault(kernel::Fault::FileWrite);
    const DBImportOutcome outcome
        = ImportAccessDatabase(Windows("Shop.mdb").c_str(), Windows("new/lib").c_str());
    kernel::ClearFaults();
    EXPECT_EQ(outcome.result, DBImportResult::WriteFailed);
    EXPECT_FALSE(std::filesystem::exists(Posix("new")));
}

// The outside check: what mdb-tables and mdb-schema read from the same files.
TEST_F(DBImportTest, AgreesWithWhatMdbToolsRead)
{
    for (const std::string name : { "sample.mdb", "many200.mdb" }) {
        SCOPED_TRACE(name);
        const std::string path = std::string(JET_FIXTURE_DIR) + "/" + name;
        const DBDescriptor descriptor = DescribeAccessDatabase(path.c_str(), "x");
        std::string listed;
        for (const DBDescriptorTable& table : descriptor.tables)
            listed += std::string(table.name) + "\n";
        EXPECT_EQ(listed, testkit::CommandOutput("mdb-tables -1 '" + path + "'"));
        EXPECT_EQ(TypesOf(descriptor), SchemaOfOutsideReader(path));
    }
}

TEST_F(DBImportTest, TheDialogListsTheImportAndRefusesItTwice)
{
    std::filesystem::copy_file(kSample, Posix("Shop.mdb"));
    DDBLibraryDlg dialog;
    dialog.m_strFolder = Library();
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop&) {
            EXPECT_TRUE(dialog.ImportFile(Windows("Shop.mdb").c_str()));
            EXPECT_FALSE(dialog.ImportFile(Windows("Shop.mdb").c_str()));
        })
        .AnswerMessageBox(IDOK)
        .Click(IDOK);
    dialog.DoModal();
    const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Library Name already exists");
    EXPECT_EQ(std::filesystem::file_size(Posix("lib/Shop")), 904u + (56 + 7 * 112) + (56 + 3 * 112) + 56);
}

TEST_F(DBImportTest, DamagedFilesFailWithAReasonAndWriteNothing)
{
    const std::vector<uint8_t> sample = SampleBytes();
    ASSERT_EQ(sample.size() % 4096, 0u);
    struct Damaged {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damaged> files;
    for (size_t pages = 0; pages < sample.size() / 4096; ++pages)
        files.push_back(
            { "cut at page " + std::to_string(pages), { sample.begin(), sample.begin() + pages * 4096 } });
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
    files.push_back({ "a PNG", { png.begin(), png.end() } });
    Damaged version { "Jet version 9", sample };
    version.bytes[0x14] = 9;
    files.push_back(version);
    Damaged catalogue { "catalogue definition page is a data page", sample };
    catalogue.bytes[2 * 4096] = 0x01;
    files.push_back(catalogue);
    for (const Damaged& file : files) {
        SCOPED_TRACE(file.name);
        WriteText("bad.mdb", std::string(file.bytes.begin(), file.bytes.end()));
        const DBImportOutcome outcome = ImportAccessDatabase(Windows("bad.mdb").c_str(), Library());
        EXPECT_EQ(outcome.result, DBImportResult::ReadFailed);
        EXPECT_NE(std::string(outcome.problem).find("bad.mdb"), std::string::npos) << outcome.problem;
        EXPECT_FALSE(std::filesystem::exists(Posix("lib/bad")));
        std::filesystem::remove(Posix("lib/bad"));
    }
}

// Flipped bytes anywhere in the catalogue's pages: libmdb may read them or give up, and may
// even crash in the helper; the host answers either way and writes a descriptor only for an
// import that succeeded.
TEST_F(DBImportTest, FlippedCatalogueBytesNeverHarmTheHost)
{
    const std::vector<uint8_t> sample = SampleBytes();
    for (size_t at = 2 * 4096; at < 2 * 4096 + 400; at += 29) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> bytes = sample;
        bytes[at] ^= 0xFF;
        WriteText("flipped.mdb", std::string(bytes.begin(), bytes.end()));
        const DBImportOutcome outcome = ImportAccessDatabase(Windows("flipped.mdb").c_str(), Library());
        const bool written = std::filesystem::exists(Posix("lib/flipped"));
        EXPECT_EQ(written, outcome.result == DBImportResult::Imported) << outcome.problem;
        if (outcome.result != DBImportResult::Imported) {
            EXPECT_FALSE(outcome.problem.IsEmpty());
        }
        std::filesystem::remove(Posix("lib/flipped"));
    }
}

TEST_F(DBImportTest, TitlesThatCannotBeNamesAreRefused)
{
    // "." cannot be a file's name; a hidden file or a backup would never be listed.
    for (const char* file : { "..mdb", ".mdb", ".hidden.mdb", "x.bak.mdb" }) {
        SCOPED_TRACE(file);
        std::filesystem::copy_file(kSample, Posix(file));
        EXPECT_EQ(ImportAccessDatabase(Windows(file).c_str(), Library()).result, DBImportResult::BadName);
        EXPECT_FALSE(std::filesystem::exists(Posix("lib")));
    }
    // What is imported is listed, under its title.
    std::filesystem::copy_file(kSample, Posix("x.bak.copy.mdb"));
    EXPECT_EQ(
        ImportAccessDatabase(Windows("x.bak.copy.mdb").c_str(), Library()).result, DBImportResult::Imported);
    const std::vector<CString> listed = ListDescriptors(Library());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(std::string(listed[0]), "x.bak.copy");
}

// A table definition opens by its name in any case of its ASCII letters; a name no table has
// throws.
TEST(DaoTableDef, OpensByNameInAnyCase)
{
    CDaoWorkspace workspace;
    CDaoDatabase database(&workspace);
    database.Open(kSample.c_str(), FALSE, TRUE, "");
    const struct {
        const char* name;
        short fields; // -1: not found
    } cases[] = { { "Orders", 7 }, { "oRDERS", 7 }, { "CUSTOMER \"LEDGER\"", 5 }, { "Empty Table", 0 },
        { "Order", -1 }, { "Orders ", -1 }, { "", -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDaoTableDef table(&database);
        try {
            table.Open(c.name);
            EXPECT_EQ(table.GetFieldCount(), c.fields);
        } catch (CDaoException* e) {
            e->Delete();
            EXPECT_EQ(c.fields, -1);
        }
    }
}

TEST(DaoTypeMap, MapsEachDaoTypeToItsDataType)
{
    const std::pair<int, int> cases[] = { { 1, 0 }, { 2, 6 }, { 3, 6 }, { 4, 3 }, { 5, 3 }, { 6, 4 },
        { 7, 3 }, { 8, 2 }, { 10, 10 }, { 12, 10 }, { 11, 6 }, { 15, 6 }, { 9, -1 }, { 16, -1 }, { 0, -1 } };
    for (const auto& [dao, code] : cases)
        EXPECT_EQ(DataTypeOfDaoType(dao), code) << dao;
}

} // namespace
