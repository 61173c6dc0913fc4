// The reference host's text runs: the automatic colour shown in the window text colour, and the
// whole character format (underline and strike-out too) compared and stored.
#include <wordhost/WordHost.h>

#include <jvword32/DContext.h>
#include <testkit/TempFolderTest.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(HostText, TheAutomaticColourShowsInTheWindowTextColour)
{
    wordhost::TextFormat format = wordhost::DefaultFormat();
    format.colour = wordhost::kAutomaticColour;
    wordhost::Text automatic("a", nullptr, format);
    COLORREF text = 0, background = 0;
    EXPECT_EQ(automatic.GetColors(&text, &background), TRANSPARENT);
    EXPECT_EQ(text, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(background, 0xFFFFFFFFu); // the DC's
    EXPECT_EQ(automatic.Format().colour, wordhost::kAutomaticColour); // kept as "automatic"

    format.colour = RGB(10, 20, 30);
    wordhost::Text coloured("a", nullptr, format);
    coloured.GetColors(&text, &background);
    EXPECT_EQ(text, RGB(10, 20, 30));

    // Imported text without a colour comes in automatic.
    wordhost::Flow flow;
    flow.AddParagraph();
    LOGFONTA font = wordhost::DefaultFormat().font;
    char run[] = "imported";
    flow.InsertFormattedText(run, 8, &font, 0xFFFFFFFF, UNDO_NONE, nullptr);
    DContext* tree = flow.GetContext();
    const wordhost::Text* inserted = nullptr;
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        if (auto* piece = dynamic_cast<wordhost::Text*>(tree->GetAt(n)))
            inserted = piece;
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->Format().colour, wordhost::kAutomaticColour);
}

class HostTextBlocks : public testkit::TempFolderTest { };

TEST_F(HostTextBlocks, UnderlineAndStrikeOutTellFormatsApartAndAreStored)
{
    const struct {
        BYTE underline;
        BYTE strike;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    const std::string path = Posix("runs.wdc");
    {
        wordhost::Flow flow;
        flow.AddParagraph();
        for (const auto& c : cases) {
            wordhost::TextFormat format = wordhost::DefaultFormat();
            format.font.lfUnderline = c.underline;
            format.font.lfStrikeOut = c.strike;
            flow.AddText("x", format);
        }
        ASSERT_TRUE(wordhost::WriteDocument(path, flow));
    }
    wordhost::Flow read;
    ASSERT_TRUE(wordhost::ReadDocument(path, read));
    std::vector<wordhost::Text*> runs;
    DContext* tree = read.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        if (auto* run = dynamic_cast<wordhost::Text*>(tree->GetAt(n)))
            runs.push_back(run);
    ASSERT_EQ(runs.size(), std::size(cases));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]->Format().font.lfUnderline, cases[i].underline) << i;
        EXPECT_EQ(runs[i]->Format().font.lfStrikeOut, cases[i].strike) << i;
        if (i > 0) {
            EXPECT_FALSE(runs[i]->IsSameFormat(runs[i - 1])) << i;
        }
    }
}

// What a run shows: the face the font mapper chooses for its format, with its character set and
// family.
std::string ShownFace(const wordhost::Text& run)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontIndirectA(&run.Format().font);
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return std::string(face) + " charset " + std::to_string(metrics.tmCharSet) + " family "
        + std::to_string(run.Format().font.lfPitchAndFamily & 0xF0);
}

std::vector<std::string> ShownFaces(DWord& flow)
{
    std::vector<std::string> faces;
    DContext* tree = flow.GetContext();
    for (POSITION n = tree->GetHeadPosition(); n; n = tree->GetNextInOrder(n))
        if (auto* run = dynamic_cast<wordhost::Text*>(tree->GetAt(n)))
            faces.push_back(ShownFace(*run));
    return faces;
}

// An imported run's character set and family (a symbol font, a fixed-width face the system lacks)
// choose the face shown; a saved run keeps them, so the document looks the same once opened.
TEST_F(HostTextBlocks, AnImportedRunLooksTheSameOnceSavedAndOpened)
{
    const std::string rtf
        = R"({\rtf1{\fonttbl{\f0\froman\fcharset2 Symbol;}{\f1\fmodern\fcharset0 No Such Mono;}})"
          R"({\f0 abc}{\f1 def}})";
    const std::string path = Posix("symbol.wdc");
    std::vector<std::string> before;
    {
        wordhost::Flow flow;
        flow.AddParagraph();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size());
        std::memcpy(GlobalLock(block), rtf.data(), rtf.size());
        GlobalUnlock(block);
        ASSERT_EQ(flow.ImportText(block, UNDO_NONE, nullptr), 1);
        GlobalFree(block);
        before = ShownFaces(flow);
        ASSERT_TRUE(wordhost::WriteDocument(path, flow));
    }
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(before[0].find("charset 2 "), std::string::npos) << before[0];
    EXPECT_NE(before[1].find("family 48"), std::string::npos) << before[1];
    wordhost::Flow read;
    ASSERT_TRUE(wordhost::ReadDocument(path, read));
    EXPECT_EQ(ShownFaces(read), before);
}

} // namespace
