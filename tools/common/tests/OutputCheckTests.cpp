// Every command that writes, found from the tools' --help, holds its output against its inputs
// and against the form it writes: an output that is one of its inputs (also through a link), or
// whose extension names another form, is refused with status 2 and nothing is written; the
// inputs stay byte for byte. Where replacing the input is the command's job, it does.
#include "SampleInputs.h"

#include <tools/OutputCheck.h>

#include <imagingkit/ImageCodec.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testkit::ReadWhole;
using tooltest::RunTool;

// A writing command's run: "OUT" in `args` stands for its output.
struct WritingCommand {
    const char* tool;
    const char* command; // as its usage names it; empty for a tool without commands
    std::vector<std::string> args;
    const char* wrongName = "out.jpg"; // a name of another form the tools know
};

const WritingCommand kWritingCommands[] = {
    { "wordtool", "new", { "new", "OUT", "--text", "words" } },
    { "wordtool", "render", { "render", "doc.doc", "--width", "100", "OUT" } },
    { "wordtool", "replay", { "replay", "doc.doc", "script.txt", "--png", "OUT" } },
    { "wordtool", "replay", { "replay", "doc.doc", "script.txt", "--out", "OUT" } }, // OUT may be doc.doc
    { "wordtool", "import", { "import", "text.txt", "OUT" } },
    { "querytool", "sample", { "sample", "OUT" } },
    { "querytool", "generate", { "generate", "catalog.doc", "ListItems", "OUT" } },
    { "querytool", "generate", { "generate", "--asp", "catalog.doc", "ListItems", "OUT" } },
    { "formtool", "sample", { "sample", "OUT" } },
    { "formtool", "html", { "html", "form.doc", "OUT" } },
    { "formtool", "copy", { "copy", "form.doc", "OUT" } },
    { "embedtool", "new", { "new", "--picture", "picture.wmf", "OUT" } },
    { "embedtool", "extract", { "extract", "note.doc", "OUT" } },
    { "embedtool", "render", { "render", "note.doc", "OUT" } },
    { "embedtool", "pack", { "pack", "Stream", "pixel.bmp", "OUT" } },
    { "mftool", "render", { "render", "picture.wmf", "OUT" } },
    { "mftool", "convert", { "convert", "picture.wmf", "OUT" } },
    { "mftool", "sample", { "sample", "OUT" } },
    { "mftool", "warp", { "warp", "picture.wmf", "--envelope", "arch", "OUT" } },
    { "mftool", "import", { "import", "picture.wmf", "OUT" } },
    { "itemtool", "import", { "import", "--type", "2", "pixel.bmp", "OUT" } },
    { "itemtool", "draw", { "draw", "pixel.item", "OUT" } },
    { "itemtool", "export", { "export", "pixel.item", "OUT" } },
    { "itemtool", "browse", { "browse", "--type", "2", "OUT" } },
    { "charttool", "create", { "create", "--data", "table.csv", "OUT" } },
    { "charttool", "render", { "render", "--data", "table.csv", "--size", "40x30", "OUT" } },
    { "charttool", "render", { "render", "chart.doc", "--size", "40x30", "OUT" } },
    { "charttool", "sheet", { "sheet", "OUT" } },
    { "charttool", "dialog", { "dialog", "chart.doc", "OUT" } },
    { "imagetool", "convert", { "convert", "pixel.bmp", "OUT" }, "out.wmf" },
    { "imagetool", "filter", { "filter", "NegativeImage", "pixel.bmp", "OUT" }, "out.wmf" },
    { "imagetool", "op", { "op", "match", "pixel.bmp", "other.bmp", "OUT" }, "out.wmf" },
    { "imagetool", "sheet", { "sheet", "OUT" } },
    { "imagetool", "scan", { "scan", "OUT" } },
    { "rulertool", "render", { "render", "OUT" } },
    { "dingbattool", "sheet", { "sheet", "OUT" } },
    { "tlinetool", "render", { "render", "--text", "Line", "--size", "40x20", "OUT" } },
    { "tlinetool", "sheet", { "sheet", "OUT" } },
    { "tlinetool", "sheet", { "sheet", "--presets", "OUT" } },
    { "dctbuild", "", { "words.txt", "OUT" } },
    { "dctbuild", "", { "words.txt", "OUT", "second.dct" } },
    { "spelltool", "add", { "add", "OUT", "dogs" } }, // the dictionary is its own input
    { "spelltool", "optimize", { "optimize", "OUT" } },
    { "colorlib", "write", { "write", "OUT", "#102030" } },
    { "blocksample", "", { "OUT" } },
};

// Every tool: each folder of tools/ that builds one.
std::vector<std::string> ToolNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TOOLS_SOURCE_DIR))
        if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt")
            && entry.path().filename() != "common")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The commands of `tool` whose usage names an output ("OUT...", or the user dictionary that add
// and optimize replace): each line of the usage, and each alternative of a line between " | ",
// is one form of the command line.
std::set<std::string> WritingCommands(const std::string& tool, const std::string& help)
{
    std::set<std::string> commands;
    std::istringstream lines(help);
    std::string line;
    for (bool first = true; std::getline(lines, line) && (first || line.starts_with(' ')); first = false) {
        if (first)
            line.erase(0, line.find(':') + 1);
        std::istringstream words(line + " |");
        std::vector<std::string> form;
        for (std::string word; words >> word;) {
            if (word != "|") {
                form.push_back(word);
                continue;
            }
            if (!form.empty() && form.front() == tool)
                form.erase(form.begin());
            const bool writes = std::any_of(form.begin(), form.end(),
                [](const std::string& w) { return w.find("OUT") != std::string::npos || w == "USERDICT"; });
            if (writes) {
                const bool named = !form.empty()
                    && std::all_of(form.front().begin(), form.front().end(),
                        [](unsigned char c) { return std::islower(c) != 0; });
                commands.insert(tool + (named ? " " + form.front() : ""));
            }
            form.clear();
        }
    }
    return commands;
}

class OutputCheck : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        tooltest::MakeSampleInputs(m_folder);
    }

    // Every entry of the folder with its bytes, or where a link points.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            contents[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                                : ReadWhole(entry.path());
        }
        return contents;
    }

    // Runs `w` with OUT given as `out` and expects a refusal that names it and leaves every file
    // as it was.
    void ExpectRefused(const WritingCommand& w, const std::string& out, const std::string& reason)
    {
        SCOPED_TRACE(std::string(w.tool) + " with " + out + " as its output");
        std::vector<std::string> args = w.args;
        std::replace(args.begin(), args.end(), std::string("OUT"), out);
        const auto before = Contents();
        const auto run = RunTool(w.tool, args, m_folder);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("cannot write " + out + ": " + reason), std::string::npos) << run.err;
        EXPECT_EQ(Contents(), before);
    }
};

// The table runs every writing command the tools' usages name, and no other.
TEST_F(OutputCheck, TheTableHoldsEveryWritingCommand)
{
    std::set<std::string> named;
    for (const std::string& tool : ToolNames()) {
        const auto run = RunTool(tool, { "--help" }, m_folder);
        ASSERT_EQ(run.status, 0) << tool;
        named.merge(WritingCommands(tool, run.out));
    }
    std::set<std::string> run;
    for (const WritingCommand& w : kWritingCommands)
        run.insert(std::string(w.tool) + (*w.command ? std::string(" ") + w.command : ""));
    EXPECT_EQ(run, named);
}

TEST_F(OutputCheck, NoCommandReplacesItsInput)
{
    for (const WritingCommand& w : kWritingCommands) {
        for (const std::string& arg : w.args) {
            if (arg == "OUT" || !fs::is_regular_file(m_folder / arg))
                continue;
            const bool itsJob = std::string_view(w.command) == "replay" && arg == "doc.doc"
                && std::find(w.args.begin(), w.args.end(), "--out") != w.args.end();
            if (itsJob)
                continue;
            ExpectRefused(w, arg, "it is the input " + arg);
            // Through a link too, whatever its name says.
            fs::create_symlink(arg, m_folder / "alias");
            ExpectRefused(w, "alias", "it is the input " + arg);
            fs::remove(m_folder / "alias");
        }
    }
    // Two outputs of one command are not one file either.
    ExpectRefused({ "dctbuild", "", { "words.txt", "OUT", "second.dct" } }, "second.dct",
        "it is also the output second.dct");
}

TEST_F(OutputCheck, NoCommandWritesUnderAnotherFormsExtension)
{
    for (const WritingCommand& w : kWritingCommands)
        ExpectRefused(w, w.wrongName,
            std::string(".") + fs::path(w.wrongName).extension().string().substr(1)
                + " names another form; this command writes ");
}

// Where replacing the input is the command's job, it is replaced: the document a replay edits, a
// user dictionary's adds and its optimisation.
TEST_F(OutputCheck, ACommandWhoseJobIsToReplaceItsInputDoes)
{
    const std::string document = ReadWhole(m_folder / "doc.doc");
    auto run = RunTool("wordtool", { "replay", "doc.doc", "script.txt", "--out", "doc.doc" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadWhole(m_folder / "doc.doc"), document);
    const std::string dictionary = ReadWhole(m_folder / "user.dct");
    run = RunTool("spelltool", { "add", "user.dct", "dogs" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadWhole(m_folder / "user.dct"), dictionary);
    run = RunTool("spelltool", { "optimize", "user.dct" }, m_folder);
    EXPECT_EQ(run.status, 0) << run.err;
}

// The forms the tools know hold every extension the imaging kit reads and writes by.
TEST(OutputForms, KnowEveryPictureExtension)
{
    using imagingkit::ImageFormat;
    for (const ImageFormat format : { ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Pcx,
             ImageFormat::Png, ImageFormat::Targa, ImageFormat::Tiff })
        for (const std::string_view extension : imagingkit::CodecFor(format).Extensions())
            EXPECT_TRUE(tools::IsKnownExtension(extension)) << extension;
    EXPECT_TRUE(tools::IsKnownExtension("JPG"));
    EXPECT_FALSE(tools::IsKnownExtension("riff"));
}

} // namespace

// A name that is not UTF-8 names its file by its bytes: each writer makes (or replaces) the file
// under the name as given, not under a UTF-8 spelling of it in the code page.
TEST_F(OutputCheck, EveryWriterKeepsTheBytesOfANameGiven)
{
    const WritingCommand kNamed[] = {
        { "imagetool", "convert", { "convert", "pixel.bmp", "OUT" } },
        { "imagetool", "filter", { "filter", "NegativeImage", "pixel.bmp", "OUT" } },
        { "imagetool", "op", { "op", "convert", "pixel.bmp", "OUT" } },
        { "itemtool", "import", { "import", "--type", "2", "pixel.bmp", "OUT" } },
        { "wordtool", "render", { "render", "doc.doc", "--width", "100", "OUT" } },
        { "spelltool", "add", { "add", "OUT", "dogs" } },
    };
    for (const WritingCommand& w : kNamed) {
        SCOPED_TRACE(w.tool + std::string(" ") + w.command);
        const std::string_view tool = w.tool;
        const std::string name = std::string("caf\xE9")
            + (tool == "spelltool"       ? ".dct"
                    : tool == "itemtool" ? ".item"
                                         : ".png");
        std::vector<std::string> args = w.args;
        std::replace(args.begin(), args.end(), std::string("OUT"), name);
        const auto run = RunTool(w.tool, args, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(m_folder / name));
        EXPECT_FALSE(
            fs::exists(m_folder / (std::string("caf\xC3\xA9") + fs::path(name).extension().string())));
        fs::remove(m_folder / name);
    }
}
