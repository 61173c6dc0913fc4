// Right-to-left text is drawn left to right in the order stored, and every tool command that draws
// or converts it names its letters, status 3: each command the tools' --help offers is either run
// here over text of six scripts, Hebrew named and the others (Latin, Greek, Cyrillic, Thai and
// Japanese) drawn with status 0 and nothing said, or said to draw no text it is given.
#include "RunTool.h"
#include "ToolLocale.h"

#include <pravane/gdi/Guards.h>
#include <win32/Gdi.h>
#include <win32/GdiMetafiles.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tooltest::RunTool;

// Every program of the tools, whose commands their --help gives.
const char* const kTools[] = { "blocksample", "charttool", "colorlib", "dbtool", "dctbuild", "dingbattool",
    "embedtool", "formtool", "helpbuild", "imagetool", "itemtool", "mftool", "querytool", "riffdump",
    "rulertool", "spelltool", "tlinetool", "wordtool" };

// The commands that draw nothing of what they are given as text: they print, write documents,
// pictures of pictures or samples of their own. "" is a tool of one form.
const std::map<std::string, std::set<std::string>> kDrawNoGivenText = {
    { "blocksample", { "" } },
    { "charttool", { "create", "dump", "fit", "sheet" } },
    { "colorlib", { "show", "write" } },
    { "dbtool", { "list", "show", "import", "schema" } },
    { "dctbuild", { "" } },
    { "dingbattool", { "names", "number", "sheet" } },
    { "embedtool", { "new", "list", "extract", "pack", "cat" } },
    { "formtool", { "sample", "dump", "html", "copy" } },
    { "helpbuild", { "" } },
    { "imagetool", { "info", "convert", "filter", "op", "sheet", "sources", "scan" } },
    { "itemtool", { "info", "libraries" } },
    { "mftool", { "info", "sample" } },
    { "querytool", { "sample", "dump", "generate" } },
    { "riffdump", { "" } },
    { "rulertool", { "render", "ticks" } },
    { "spelltool", { "check", "suggest", "add", "dump", "optimize", "phonemes" } },
    { "tlinetool", { "sheet", "presets", "dump" } },
    { "wordtool", { "new", "dump", "lines", "import", "text", "find", "spell" } },
};

// The commands the usage at the head of a tool's help offers, each form's first word after the
// tool's name; "" for a form that starts with an operand. Forms stand a line each or between
// " | ", the usage's lines after the first indented.
std::set<std::string> CommandsOf(const std::string& tool, const std::string& help)
{
    std::set<std::string> commands;
    std::istringstream lines(help);
    std::string line;
    for (bool first = true; std::getline(lines, line); first = false) {
        if (first ? !line.starts_with("usage:") : !line.starts_with(" "))
            break;
        std::istringstream words(first ? line.substr(6) : line);
        bool formStarts = true;
        int depth = 0; // within [ ]: an option's choices
        for (std::string word; words >> word;) {
            if (word == "|" && depth == 0) {
                formStarts = true;
            } else if (formStarts && word != tool) {
                // "check|suggest|add ..." gives each.
                std::istringstream choices(word);
                for (std::string choice; std::getline(choices, choice, '|');) {
                    const bool named = !choice.empty()
                        && choice.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
                    commands.insert(named ? choice : "");
                }
                formStarts = false;
            }
            depth += int(std::ranges::count(word, '[')) - int(std::ranges::count(word, ']'));
        }
    }
    return commands;
}

// The lines of `text` that do not hold `what`.
std::string WithoutLinesHolding(const std::string& text, std::string_view what)
{
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

struct Script {
    const char* name;
    const char* page; // PRAVANE_ACP
    BYTE charSet; // of a metafile's font
    std::string text; // in UTF-8
    std::string bytes; // in the page
    std::string named; // the letters named; none for status 0
};

const Script kScripts[] = {
    { "Hebrew", "1255", HEBREW_CHARSET, "שלום עולם", "\xF9\xEC\xE5\xED \xF2\xE5\xEC\xED",
        "U+05E9 U+05DC U+05D5 U+05DD U+05E2" },
    { "Latin", "1252", ANSI_CHARSET, "Café crème", "Caf\xE9 cr\xE8me", "" },
    { "Greek", "1253", GREEK_CHARSET, "Αλφάβητο", "\xC1\xEB\xF6\xDC\xE2\xE7\xF4\xEF", "" },
    { "Cyrillic", "1251", RUSSIAN_CHARSET, "Привет мир", "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0", "" },
    { "Thai", "874", THAI_CHARSET, "สวัสดี", "\xCA\xC7\xD1\xCA\xB4\xD5", "" },
    { "Japanese", "932", SHIFTJIS_CHARSET, "日本語", "\x93\xFA\x96\x7B\x8C\xEA", "" },
};

// One run of a drawing command: `make` writes its input holding the script's text and gives its
// arguments; `out` is the output the message names.
struct DrawingRun {
    const char* tool;
    const char* command;
    const char* input; // what the text is in, for the trace
    std::function<std::vector<std::string>(const Script&)> make;
    std::string out;
};

class RightToLeftTools : public tooltest::ToolFolderTest {
protected:
    void SetUp() override
    {
        ToolFolderTest::SetUp();
        if (!tooltest::ToolLocale::Exists("C.UTF-8"))
            GTEST_SKIP() << "the system has no C.UTF-8 locale";
    }

    // A Windows metafile drawing the script's bytes in a font of its set.
    void WriteMetafile(const Script& script, const std::string& name) const
    {
        const HDC recorder = CreateMetaFileA((m_folder / name).c_str());
        ASSERT_TRUE(recorder);
        SetMapMode(recorder, MM_ANISOTROPIC);
        SetWindowOrgEx(recorder, 0, 0, nullptr);
        SetWindowExtEx(recorder, 400, 100, nullptr);
        const gdi::GdiObject<HFONT> font(
            CreateFontA(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, script.charSet, 0, 0, 0, 0, "Arial"));
        SelectObject(recorder, font.Get());
        TextOutA(recorder, 10, 10, script.bytes.data(), int(script.bytes.size()));
        DeleteMetaFile(CloseMetaFile(recorder));
    }

    // A Latin paragraph and a picture holding that metafile, imported from RTF.
    void WriteDocumentWithPicture(const Script& script) const
    {
        WriteMetafile(script, "p.wmf");
        std::string hex;
        for (const unsigned char byte : testkit::ReadWhole(m_folder / "p.wmf")) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", byte);
            hex += two;
        }
        std::ofstream(m_folder / "p.rtf") << "{\\rtf1\\ansi Latin text\\par {\\pict\\wmetafile8\\picw10583"
                                             "\\pich2646\\picwgoal6000\\pichgoal1500 "
                                          << hex << "}\\par}";
        Make("wordtool", { "import", "p.rtf", "t.riff" });
    }

    void Make(const std::string& program, const std::vector<std::string>& args) const
    {
        // An item imported names right-to-left text as well: asked of the commands below.
        const tooltest::ToolRun run = RunTool(program, args, m_folder);
        ASSERT_TRUE(run.status == 0 || run.status == 3) << program << " " << args[0] << ": " << run.err;
    }

    std::vector<DrawingRun> DrawingRuns() const
    {
        using Args = std::vector<std::string>;
        const auto metafile = [this](const Script& s, Args args) {
            WriteMetafile(s, "t.wmf");
            return args;
        };
        const auto table = [this](const Script& s, Args args) {
            std::ofstream(m_folder / "t.csv") << ",Sales\n" << s.text << ",5\nB,7\n";
            return args;
        };
        const auto item = [=, this](const Script& s, Args args) {
            Make("itemtool", metafile(s, { "import", "--type", "1", "t.wmf", "t.itm" }));
            return args;
        };
        const auto document = [this](const Script& s, Args args) {
            Make("wordtool", { "new", "t.riff", "--text", s.text });
            return args;
        };
        // browse runs a copy of itemtool, whose library base is beside it.
        const fs::path program = m_folder / "program";
        const auto library = [=, this](const Script& s) {
            const fs::path folder = program / "Library" / "Vector Image library" / s.text;
            fs::create_directories(folder);
            if (!fs::exists(program / "itemtool"))
                fs::copy_file(fs::path(TOOL_BIN_DIR) / "itemtool", program / "itemtool");
            Make("itemtool", metafile(s, { "import", "--type", "1", "t.wmf", (folder / "t.itm").string() }));
            return Args { "program/itemtool", "browse", "--type", "1", "--library", s.text, "o.png" };
        };
        const std::string png = "o.png";
        return {
            { "charttool", "render", "a category",
                [=](const Script& s) {
                    return table(s, { "render", "--data", "t.csv", "--size", "300x200", png });
                },
                png },
            { "charttool", "render", "a category, in a metafile",
                [=](const Script& s) {
                    return table(s, { "render", "--data", "t.csv", "--size", "300x200", "o.emf" });
                },
                "o.emf" },
            { "charttool", "dialog", "a category",
                [=, this](const Script& s) {
                    Make("charttool", table(s, { "create", "--data", "t.csv", "t.chart" }));
                    return Args { "dialog", "t.chart", png };
                },
                png },
            { "embedtool", "render", "a picture's metafile",
                [=, this](const Script& s) {
                    Make("embedtool", metafile(s, { "new", "--picture", "t.wmf", "t.doc" }));
                    return Args { "render", "t.doc", png };
                },
                png },
            { "embedtool", "render", "a note",
                [=, this](const Script& s) {
                    Make("embedtool", { "new", "--note", s.text, "t.doc" });
                    return Args { "render", "t.doc", png };
                },
                png },
            { "itemtool", "import", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "import", "--type", "1", "t.wmf", "o.itm" });
                },
                "o.itm" },
            { "itemtool", "draw", "a vector item",
                [=](const Script& s) {
                    return item(s, { "draw", "t.itm", png });
                },
                png },
            { "itemtool", "export", "a vector item",
                [=](const Script& s) {
                    return item(s, { "export", "t.itm", "o.emf" });
                },
                "o.emf" },
            { "itemtool", "thumb", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "thumb", "--type", "1", "t.wmf", "--out", "." });
                },
                "./t.bmp" },
            { "itemtool", "browse", "a library's name", library, png },
            { "mftool", "render", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "render", "t.wmf", png });
                },
                png },
            { "mftool", "convert", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "convert", "t.wmf", "o.emf" });
                },
                "o.emf" },
            { "mftool", "warp", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "warp", "t.wmf", "--envelope", "arch", png });
                },
                png },
            { "mftool", "import", "a metafile",
                [=](const Script& s) {
                    return metafile(s, { "import", "t.wmf", "o.wmf" });
                },
                "o.wmf" },
            { "tlinetool", "render", "a text line",
                [=](const Script& s) {
                    return Args { "render", "--text", s.text, "--size", "300x80", png };
                },
                png },
            { "wordtool", "render", "a paragraph",
                [=](const Script& s) {
                    return document(s, { "render", "t.riff", "--width", "300", png });
                },
                png },
            { "wordtool", "render", "a picture in a Latin document",
                [=, this](const Script& s) {
                    WriteDocumentWithPicture(s);
                    return Args { "render", "t.riff", "--width", "300", png };
                },
                png },
            { "wordtool", "replay", "a paragraph",
                [=, this](const Script& s) {
                    std::ofstream(m_folder / "t.script") << "key End\n";
                    return document(s, { "replay", "t.riff", "t.script", "--png", png });
                },
                png },
        };
    }
};

TEST_F(RightToLeftTools, EveryCommandThatDrawsNamesRightToLeftText)
{
    const std::vector<DrawingRun> runs = DrawingRuns();
    // Every command the help offers is run below or draws nothing it is given, and each named
    // here is one the help offers.
    std::map<std::string, std::set<std::string>> offered;
    for (const char* tool : kTools) {
        const tooltest::ToolRun help = RunTool(tool, { "--help" }, m_folder);
        ASSERT_EQ(help.status, 0) << tool;
        offered[tool] = CommandsOf(tool, help.out);
        EXPECT_FALSE(offered[tool].empty()) << tool << ": " << help.out;
    }
    std::map<std::string, std::set<std::string>> known = kDrawNoGivenText;
    for (const DrawingRun& run : runs) {
        EXPECT_FALSE(kDrawNoGivenText.at(run.tool).contains(run.command)) << run.tool << " " << run.command;
        known[run.tool].insert(run.command);
    }
    for (const auto& [tool, commands] : offered) {
        for (const std::string& command : commands)
            EXPECT_TRUE(known[tool].contains(command))
                << tool << " " << command
                << ": run it here if it draws text it is given, else say it draws none";
        for (const std::string& command : known[tool])
            EXPECT_TRUE(commands.contains(command)) << tool << " " << command << " is not in the help";
    }

    const tooltest::ToolLocale utf8("C.UTF-8");
    for (const Script& script : kScripts) {
        setenv("PRAVANE_ACP", script.page, 1);
        for (const DrawingRun& run : runs) {
            SCOPED_TRACE(std::string(script.name) + " in " + run.input + ": " + run.tool + " " + run.command);
            std::vector<std::string> args = run.make(script);
            // A program given by its path is run as it is.
            const tooltest::ToolRun ran = args[0].find('/') == std::string::npos
                ? RunTool(run.tool, args, m_folder)
                : tooltest::RunProgram((m_folder / args[0]).string(), args, m_folder);
            // The glyphs a font lacks (no Thai face is installed, Arial has no kanji) are import's
            // own note.
            const std::string said = WithoutLinesHolding(ran.err, "its fonts have no glyph for");
            const std::string named = script.named.empty() ? ""
                                                           : std::string(run.tool) + ": " + run.out
                    + ": right-to-left text is drawn left to right in the order stored, Arabic letters "
                      "unjoined: "
                    + script.named + "\n";
            EXPECT_EQ(ran.status, script.named.empty() && said == ran.err ? 0 : 3) << ran.err;
            EXPECT_EQ(said, named);
            EXPECT_TRUE(fs::exists(m_folder / run.out));
            fs::remove(m_folder / run.out);
        }
        fs::remove_all(m_folder / "program" / "Library");
    }
    unsetenv("PRAVANE_ACP");
}

} // namespace
