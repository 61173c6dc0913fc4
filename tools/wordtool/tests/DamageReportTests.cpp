// wordtool on damaged input and on what it cannot hold whole: the readable part used, each
// damage named on standard error with where it lies, status 3; the tool's own documents refused
// as files to import; pictures taller than the drawing coordinates reach cut with a message.
#include "RunTool.h"
#include "ToolLocale.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tooltest::RunTool;

class DamageReport : public tooltest::ToolFolderTest {
protected:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    tooltest::ToolLocale m_locale { "C" };
};

TEST_F(DamageReport, DamagedRtfIsImportedAsFarAsItReadsAndSaysWhatWasDamaged)
{
    std::string overLimit = "{\\rtf1\\intbl ";
    for (int i = 0; i < 5000; ++i)
        overLimit += "x\\cell ";
    const std::string firstRefused = std::to_string(overLimit.size());
    overLimit += "y\\cell z\\cell\\row\\pard after}";
    const struct {
        const char* name;
        std::string rtf;
        std::string first, last; // how what `text` prints of the stored import starts and ends
        std::vector<std::string> messages;
    } cases[] = {
        { "cut.rtf", "{\\rtf1 kept\\par{\\pict\\bin999 ab", "kept\n", "kept\n",
            { "cut.rtf: damaged at byte 21: binary data runs 997 bytes past the end of the input" } },
        { "open.rtf", "{\\rtf1 kept{\\b open", "keptopen\n", "keptopen\n",
            { "open.rtf: damaged at byte 19: the input ends with 2 groups never closed" } },
        { "cells.rtf", overLimit, "x\tx\t", "x\ny\tz\nafter\n",
            { "cells.rtf: damaged at byte " + firstRefused + ": 2 table cells past the limit of 5000" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.rtf);
        for (const std::vector<std::string>& args :
            { std::vector<std::string> { "import", c.name, "out.wdc" }, { "text", c.name },
                { "find", c.name, "x" } }) {
            const auto run = RunTool("wordtool", args, m_folder);
            EXPECT_EQ(run.status, 3) << args[0];
            for (const std::string& message : c.messages)
                EXPECT_NE(run.err.find("wordtool: " + message), std::string::npos)
                    << args[0] << ": " << run.err;
        }
        const auto stored = RunTool("wordtool", { "text", "out.wdc" }, m_folder);
        EXPECT_EQ(stored.status, 0) << stored.err;
        EXPECT_TRUE(stored.out.starts_with(c.first) && stored.out.ends_with(c.last))
            << stored.out.substr(0, 80);
    }
}

TEST_F(DamageReport, ImportRefusesBlockFilesAndTheToolsOwnDocuments)
{
    ASSERT_EQ(RunTool("wordtool", { "new", "doc.wdc", "--text", "Hello" }, m_folder).status, 0);
    Write("sound.wav", std::string("RIFF\4\0\0\0WAVE", 12));
    const struct {
        const char* in;
        const char* message;
    } cases[] = {
        { "doc.wdc", "doc.wdc: already a document holding a flow, not a file to import" },
        { "sound.wav", "sound.wav: a block file, not RTF, Write or text" },
    };
    for (const auto& c : cases) {
        const auto run = RunTool("wordtool", { "import", c.in, "out.wdc" }, m_folder);
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.wdc"));
}

TEST_F(DamageReport, RenderSaysWhenThePictureIsCut)
{
    std::vector<std::string> args { "new", "tall.wdc" };
    for (int i = 0; i < 3000; ++i) {
        args.push_back("--text");
        args.push_back("line " + std::to_string(i));
    }
    ASSERT_EQ(RunTool("wordtool", args, m_folder).status, 0);
    const auto run = RunTool("wordtool", { "render", "tall.wdc", "--width", "100", "tall.png" }, m_folder);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("tall.png: the content is "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" pixels tall; the picture holds its first 32767"), std::string::npos) << run.err;
    EXPECT_EQ(tooltest::PngSize(m_folder / "tall.png"), std::make_pair(100, 32767));

    ASSERT_EQ(RunTool("wordtool", { "new", "short.wdc", "--text", "one line" }, m_folder).status, 0);
    const auto whole
        = RunTool("wordtool", { "render", "short.wdc", "--width", "100", "short.png" }, m_folder);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

} // namespace
