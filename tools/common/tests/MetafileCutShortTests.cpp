// A Windows metafile file cut at a record's end, as a full disk or an interrupted copy leaves it:
// the commands that show a metafile show the part there and name it cut short, status 3; every
// command that would store or write a picture from it refuses it and writes nothing.
#include "RunTool.h"

#include <pravane/kernel/ByteOrder.h>
#include <testkit/FileBytes.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

const uint8_t* Byte(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

class MetafileCutShort : public tooltest::ToolFolderTest { };

TEST_F(MetafileCutShort, IsNamedByReadersAndStoredByNoWriter)
{
    ASSERT_EQ(RunTool("mftool", { "sample", "sample.wmf" }, m_folder).status, 0);
    const std::string sample = testkit::ReadWhole(m_folder / "sample.wmf");
    constexpr size_t kPlaceable = 22, kHeader = 18;
    const size_t stated = 2 * size_t { kernel::LoadLE<uint32_t>(Byte(sample) + kPlaceable + 6) };
    ASSERT_EQ(kPlaceable + stated, sample.size());
    std::vector<size_t> ends; // of every record but the end record
    for (size_t at = kPlaceable + kHeader; at < sample.size();) {
        at += 2 * size_t { kernel::LoadLE<uint32_t>(Byte(sample) + at) };
        if (at < sample.size())
            ends.push_back(at);
    }
    ASSERT_GT(ends.size(), 40u);
    for (const size_t end : ends) {
        SCOPED_TRACE(end);
        std::ofstream(m_folder / "cut.wmf", std::ios::binary | std::ios::trunc)
            .write(sample.data(), std::streamsize(end));
        const std::string says = "cut.wmf is a Windows metafile cut short: its header states "
            + std::to_string(stated) + " bytes, " + std::to_string(end - kPlaceable) + " are there";
        struct Command {
            const char* tool;
            std::vector<std::string> args;
            int status;
            const char* writes; // nothing is left there after a refusal
        };
        const Command commands[] = {
            { "mftool", { "info", "cut.wmf" }, 3, nullptr },
            { "mftool", { "render", "cut.wmf", "cut.png", "--width", "80" }, 3, nullptr },
            { "mftool", { "convert", "cut.wmf", "out.emf" }, 1, "out.emf" },
            { "embedtool", { "new", "--picture", "cut.wmf", "doc.riff" }, 1, "doc.riff" },
            { "itemtool", { "import", "--type", "1", "cut.wmf", "item.itm" }, 1, "item.itm" },
        };
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.tool) + " " + c.args[0]);
            const tooltest::ToolRun run = RunTool(c.tool, c.args, m_folder);
            EXPECT_EQ(run.status, c.status);
            EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
            if (c.args[0] == "info") {
                EXPECT_NE(run.out.find(", " + std::to_string(stated) + " bytes,"), std::string::npos)
                    << run.out;
            }
            if (c.writes) {
                EXPECT_FALSE(std::filesystem::exists(m_folder / c.writes));
            }
        }
        EXPECT_TRUE(std::filesystem::exists(m_folder / "cut.png")); // the part there, drawn
    }
}

} // namespace
