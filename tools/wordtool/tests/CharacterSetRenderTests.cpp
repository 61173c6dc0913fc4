// Text in fonts that name a Greek, Cyrillic, Central European or Japanese character set, imported
// and rendered by wordtool: the letters it holds, drawn as in a Western font, also from a document
// saved when runs kept their font's set.
#include "RunTool.h"

#include <testkit/Pictures.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using tooltest::RunTool;

// "Café crème € naïve / à la Français" in two fonts of one character set, as a document written on
// a system of that set gives them.
std::string DocumentInFontsOfSet(int charset)
{
    const std::string set = std::to_string(charset);
    return R"({\rtf1{\fonttbl{\f0\fswiss\fcharset)" + set + R"( Arial;}{\f1\fswiss\fcharset)" + set
        + R"( Arial;}}\f0 Caf\u233? cr\u232?me \u8364? na\u239?ve\par\f1 \u224? la Fran\u231?ais})";
}

bool SamePixels(const testkit::Picture& a, const testkit::Picture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (LONG y = 0; y < a.Height(); ++y)
        for (LONG x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

class CharacterSetRender : public tooltest::ToolFolderTest {
protected:
    // The stored document drawn 240 pixels wide; empty when wordtool failed.
    std::optional<testkit::Picture> Rendered(const std::string& document)
    {
        const std::string picture = document + ".png";
        const auto run = RunTool("wordtool", { "render", document, "--width", "240", picture }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return testkit::ReadPicture((m_folder / picture).string());
    }

    // The document imported from RTF, saved and drawn.
    std::optional<testkit::Picture> ImportedAndRendered(int charset)
    {
        const std::string name = "set" + std::to_string(charset);
        const std::string rtf = DocumentInFontsOfSet(charset);
        std::ofstream(m_folder / (name + ".rtf"), std::ios::binary)
            .write(rtf.data(), std::streamsize(rtf.size()));
        const auto run = RunTool("wordtool", { "import", name + ".rtf", name + ".wdc" }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return Rendered(name + ".wdc");
    }
};

TEST_F(CharacterSetRender, TextInFontsOfOtherSetsDrawsAsInAWesternFont)
{
    const auto western = ImportedAndRendered(0);
    ASSERT_TRUE(western);
    for (const int charset : { 161, 204, 238, 128 }) {
        SCOPED_TRACE(charset);
        const auto other = ImportedAndRendered(charset);
        ASSERT_TRUE(other);
        EXPECT_TRUE(SamePixels(*other, *western));
    }
}

// Saved by the build that gave runs their font's set: the Cyrillic and Central European sets in
// the runs' stored character-set block are read as the system's.
TEST_F(CharacterSetRender, ADocumentSavedWithItsFontsSetsDrawsItsOwnLetters)
{
    const auto western = ImportedAndRendered(0);
    std::filesystem::copy_file(
        HOST_TEST_DATA_DIR "/runs-in-fonts-of-sets-204-238.wdc", m_folder / "saved.wdc");
    const auto saved = Rendered("saved.wdc");
    ASSERT_TRUE(western && saved);
    EXPECT_TRUE(SamePixels(*saved, *western));
}

// A Hebrew line, in a system whose code page holds it, is drawn as stored: render names its
// letters, status 3, the picture written all the same.
TEST_F(CharacterSetRender, RightToLeftTextIsNamed)
{
    setenv("PRAVANE_ACP", "1255", 1);
    const std::string rtf
        = R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}\f0 abc\par \u1513?\u1500?\u1493?\u1501? 12\par})";
    std::ofstream(m_folder / "h.rtf", std::ios::binary).write(rtf.data(), std::streamsize(rtf.size()));
    const auto imported = RunTool("wordtool", { "import", "h.rtf", "h.wdc" }, m_folder);
    const auto run = RunTool("wordtool", { "render", "h.wdc", "--width", "240", "h.png" }, m_folder);
    unsetenv("PRAVANE_ACP");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
        "wordtool: h.png: right-to-left text is drawn left to right in the order stored, Arabic letters "
        "unjoined: U+05E9 U+05DC U+05D5 U+05DD\n");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "h.png"));
}

} // namespace
