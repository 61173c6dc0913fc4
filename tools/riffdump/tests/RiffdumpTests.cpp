// riffdump through its command line: a file nested a hundred thousand levels deep prints one
// short line per block, and files it cannot read are named with the reason.
#include "BlockSweep.h"
#include "RunTool.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;

class RiffdumpTest : public tooltest::ToolFolderTest { };

void PutBlockHeader(std::string& out, const char* id, uint32_t size)
{
    out.append(id, 4);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(size >> (8 * i));
}

TEST_F(RiffdumpTest, DeepNestingKeepsLinesShort)
{
    // A RIFF form holding 99,999 lists, each inside the one before, around an empty data block.
    constexpr uint32_t kLevels = 100000;
    std::string file;
    for (uint32_t level = 0; level < kLevels; ++level) {
        PutBlockHeader(file, level == 0 ? "RIFF" : "LIST", 4 + 12 * (kLevels - 1 - level) + 8);
        file += "nest";
    }
    PutBlockHeader(file, "data", 0);
    std::ofstream(m_folder / "deep.riff", std::ios::binary) << file;

    const auto run = RunTool("riffdump", { "deep.riff" }, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> kept;
    size_t count = 0, longest = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        longest = std::max(longest, line.size());
        if (count == 32 || count == 33 || count == kLevels)
            kept.push_back(line);
    }
    EXPECT_EQ(count, kLevels + 1);
    EXPECT_LE(longest, 128u);
    ASSERT_EQ(kept.size(), 3u);
    const std::string indent(64, ' ');
    EXPECT_EQ(kept[0], indent + "LIST nest size 1199616 offset 392");
    EXPECT_EQ(kept[1], indent + "(level 33) LIST nest size 1199604 offset 404");
    EXPECT_EQ(kept[2], indent + "(level 100000) data size 0 offset 1200008");
}

// A stretch of zeros where blocks should be is damage, said once, not a block per 8 bytes.
TEST_F(RiffdumpTest, ARunOfZerosIsDamage)
{
    constexpr uint32_t kSize = 1 << 20;
    std::string form;
    PutBlockHeader(form, "RIFF", kSize - 8);
    form += "form";
    struct Case {
        const char* name;
        std::string head;
        const char* offset;
    };
    const Case kCases[] = { { "zeros", "", "0" }, { "form", form, "12" } };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_folder / c.name, std::ios::binary) << c.head;
        fs::resize_file(m_folder / c.name, kSize);
        const auto run = RunTool("riffdump", { c.name }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.out.size(), 1024u);
        EXPECT_EQ(run.err,
            "riffdump: " + std::string(c.name) + ": damaged: a run of zeros at offset " + c.offset
                + " where blocks should be\n");
    }
}

TEST_F(RiffdumpTest, NamesWhyAFileCannotBeRead)
{
    fs::create_directory(m_folder / "folder");
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    std::ofstream(m_folder / "empty.riff").close();
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case kCases[] = {
        { "missing.riff", "no such file" },
        { "folder", "is a folder" },
        { "missing/x.riff", "no such file" },
        // Opening a pipe would wait for a writer that never comes.
        { "pipe", "is not a regular file (a pipe, device or socket)" },
        { "/dev/zero", "is not a regular file (a pipe, device or socket)" },
        { "empty.riff", "empty file: no block to show" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const auto run = RunTool("riffdump", { c.path }, m_folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "riffdump: " + c.path + ": " + c.reason + "\n");
    }
}

TEST_F(RiffdumpTest, NamesAFileTheUserMayNotRead)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::ofstream(m_folder / "secret.riff") << "RIFF";
    fs::permissions(m_folder / "secret.riff", fs::perms::none);
    const auto run = RunTool("riffdump", { "secret.riff" }, m_folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "riffdump: secret.riff: permission denied\n");
}

// The sample block document with each block's size one down and one up: riffdump names the damage
// (status 1), or prints the tree the file holds: the whole file's, that block's size as stored.
// riffdump is the one command that reads a block file; blocksample reads back only its own.
TEST_F(RiffdumpTest, EverySizeOneOffIsDamageOrPrintedAsStored)
{
    ASSERT_EQ(RunTool("blocksample", { "sample.riff" }, m_folder).status, 0);
    const std::string bytes = testkit::ReadWhole(m_folder / "sample.riff");
    EXPECT_EQ(
        tooltest::UnknownBlocks(bytes, { "PRVD", "Titl", "PLST", "TLST", "Text", "Posi", "Colr", "Note" }),
        std::set<std::string>());
    const auto whole = RunTool("riffdump", { "sample.riff" }, m_folder);
    ASSERT_EQ(whole.status, 0) << whole.err;
    size_t cases = 0;
    size_t damaged = 0;
    for (const tooltest::DamagedCopy& copy : tooltest::SizesOneOff(bytes)) {
        SCOPED_TRACE(copy.what);
        std::ofstream(m_folder / "copy.riff", std::ios::binary | std::ios::trunc) << copy.bytes;
        const auto run = RunTool("riffdump", { "copy.riff" }, m_folder);
        ++cases;
        if (run.status == 1) {
            ++damaged;
            EXPECT_NE(run.err.find("copy.riff: "), std::string::npos) << run.err;
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        std::smatch at;
        ASSERT_TRUE(std::regex_search(copy.what, at, std::regex(R"(at (\d+) ([-+]1)$)")));
        const size_t header = std::stoul(at[1]);
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + header + 4, 4);
        const std::string offset = " offset " + std::to_string(header + 8) + "\n";
        std::string expected = whole.out;
        const std::string line = " size " + std::to_string(size) + offset;
        ASSERT_NE(expected.find(line), std::string::npos);
        expected.replace(expected.find(line), line.size(),
            " size " + std::to_string(size + static_cast<uint32_t>(std::stoi(at[2]))) + offset);
        EXPECT_EQ(run.out, expected);
    }
    EXPECT_EQ(cases, 26u);
    EXPECT_EQ(damaged, 13u);
}

} // namespace
