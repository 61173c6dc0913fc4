// A run's character set: imported text in a font that names any set draws the letters it holds,
// typed text among them, before and after a save; a symbol font's run keeps its set and glyphs.
#include <wordhost/WordHost.h>

#include <jvword32/DContext.h>
#include <pravane/gdi/Guards.h>
#include <testkit/PixelCanvas.h>
#include <testkit/TempFolderTest.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void ImportRtfInto(wordhost::Flow& flow, const std::string& rtf)
{
    flow.AddParagraph();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
    std::memcpy(GlobalLock(block), rtf.c_str(), rtf.size() + 1);
    GlobalUnlock(block);
    ASSERT_EQ(flow.ImportText(block, UNDO_NONE, nullptr), 1);
    GlobalFree(block);
}

std::vector<wordhost::Text*> RunsIn(DWord& flow)
{
    std::vector<wordhost::Text*> runs;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        if (auto* run = dynamic_cast<wordhost::Text*>(tree->GetAt(n)); run && run->GetString())
            runs.push_back(run);
    return runs;
}

// The glyphs the runs show: each run's bytes drawn in its own format, a line each.
std::vector<uint32_t> GlyphsOfRuns(DWord& flow)
{
    testkit::PixelCanvas canvas(320, 160);
    int y = 0;
    for (wordhost::Text* run : RunsIn(flow)) {
        gdi::GdiObject<HFONT> font(CreateFontIndirectA(&run->Format().font));
        gdi::ScopedSelect select(canvas.dc(), font);
        TextOutA(canvas.dc(), 0, y, run->GetString(), run->GetStrLength());
        y += 32;
    }
    return canvas.Pixels();
}

std::vector<int> CharsetsOfRuns(DWord& flow)
{
    std::vector<int> charsets;
    for (const wordhost::Text* run : RunsIn(flow))
        charsets.push_back(run->Format().font.lfCharSet);
    return charsets;
}

class RunCharacterSets : public testkit::TempFolderTest { };

// The import holds the text in the ANSI page whatever set its font names, so the run is drawn in
// that page: a Greek, Cyrillic, Central European or Japanese font's "é" is no "ι", "й", "é" or
// lead byte.
TEST_F(RunCharacterSets, TextInAFontOfAnySetDrawsItsOwnLettersBeforeAndAfterASave)
{
    struct Drawn {
        std::vector<uint32_t> imported, typedInto, reopened;
    };
    const auto draw = [&](int charset) {
        SCOPED_TRACE(charset);
        const std::string rtf = R"({\rtf1{\fonttbl{\f0\fswiss\fcharset)" + std::to_string(charset)
            + R"( Arial;}}\f0 Caf\u233? cr\u232?me \u8364? na\u239?ve})";
        const std::string path = Posix("set" + std::to_string(charset) + ".wdc");
        Drawn drawn;
        {
            wordhost::Flow flow;
            ImportRtfInto(flow, rtf);
            drawn.imported = GlyphsOfRuns(flow);
            flow.InsertText(" d\xE9j\xE0", -1, UNDO_NONE, nullptr); // at the caret, as typing puts it
            drawn.typedInto = GlyphsOfRuns(flow);
            EXPECT_TRUE(wordhost::WriteDocument(path, flow));
        }
        wordhost::Flow read;
        EXPECT_TRUE(wordhost::ReadDocument(path, read));
        drawn.reopened = GlyphsOfRuns(read);
        std::string text;
        for (const wordhost::Text* run : RunsIn(read)) {
            text += run->GetString();
            EXPECT_STREQ(run->Format().font.lfFaceName, "Arial");
            EXPECT_EQ(run->Format().font.lfPitchAndFamily, 32); // \fswiss
        }
        EXPECT_EQ(text, "Caf\xE9 cr\xE8me \x80 na\xEFve d\xE9j\xE0");
        return drawn;
    };
    const Drawn western = draw(0);
    ASSERT_TRUE(western.imported != testkit::PixelCanvas(320, 160).Pixels()); // ink was drawn
    ASSERT_TRUE(western.imported != western.typedInto);
    for (const int charset : { 161, 204, 238, 128 }) {
        SCOPED_TRACE(charset);
        const Drawn other = draw(charset);
        // Compared whole: a printed difference would be thousands of pixels.
        EXPECT_TRUE(other.imported == western.imported);
        EXPECT_TRUE(other.typedInto == western.typedInto);
        EXPECT_TRUE(other.reopened == western.typedInto);
    }
}

// Word processors name Symbol and Wingdings by \fcharset2, older writers by \ftech: their bytes are
// the glyphs, and the runs keep the symbol set through a save.
TEST_F(RunCharacterSets, SymbolFontsKeepTheirSetAndGlyphsThroughASave)
{
    const std::string rtf
        = R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\ftech Sym;}{\f1\froman\fcharset2 Symbol;})"
          R"({\f2\fnil\fcharset2 Wingdings;}}{\f0 abc\'e8}{\f1 abc\'b7}{\f2 \'4a\'e8})";
    const std::string path = Posix("symbols.wdc");
    std::vector<uint32_t> before;
    {
        wordhost::Flow flow;
        ImportRtfInto(flow, rtf);
        std::vector<std::string> texts;
        for (const wordhost::Text* run : RunsIn(flow))
            texts.emplace_back(run->GetString());
        EXPECT_EQ(texts, (std::vector<std::string> { "abc\xE8", "abc\xB7", "J\xE8" })); // bytes as they are
        EXPECT_EQ(CharsetsOfRuns(flow), (std::vector<int> { 2, 2, 2 }));
        EXPECT_EQ(RunsIn(flow)[1]->Format().font.lfPitchAndFamily, 16); // \froman
        before = GlyphsOfRuns(flow);
        ASSERT_TRUE(wordhost::WriteDocument(path, flow));
    }
    wordhost::Flow read;
    ASSERT_TRUE(wordhost::ReadDocument(path, read));
    EXPECT_EQ(CharsetsOfRuns(read), (std::vector<int> { 2, 2, 2 }));
    EXPECT_TRUE(GlyphsOfRuns(read) == before);
}

} // namespace
