// What imported documents look like: RTF that a word processor and pandoc wrote (a centred
// title, a bulleted list, a numbered list, an indented paragraph) imported and rendered shows its
// text in black with its bullets, numbers and indents, close to golden pictures; and the numbers
// of `new --item` show on the page.
#include "RunTool.h"

#include <testkit/Pictures.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using tooltest::RunTool;

class ImportedPicture : public tooltest::ToolFolderTest {
protected:
    // Imports the fixture and renders it at `width` into NAME.png in the work folder.
    testkit::Picture Render(const std::string& fixture, int width, const std::string& name)
    {
        const std::string input = std::string(HOST_TEST_DATA_DIR) + "/" + fixture;
        // 3: formatting the engine does not keep is named (LibreOffice's 1.15 line spacing).
        const int imported = RunTool("wordtool", { "import", input, name + ".wdc" }, m_folder).status;
        EXPECT_TRUE(imported == 0 || imported == 3) << imported;
        const auto run = RunTool("wordtool",
            { "render", name + ".wdc", "--width", std::to_string(width), name + ".png" }, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        auto page = testkit::ReadPicture((m_folder / (name + ".png")).string());
        EXPECT_TRUE(page.has_value());
        return page.value_or(testkit::Picture(0, 0, {}));
    }
};

bool IsInk(uint32_t pixel)
{
    return (pixel & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && ((pixel >> 16) & 0xFF) < 128;
}

// The columns of the first and last ink in rows [top, bottom); {-1, -1} without ink.
std::pair<LONG, LONG> InkColumns(const testkit::Picture& page, LONG top, LONG bottom)
{
    std::pair<LONG, LONG> columns { -1, -1 };
    for (LONG y = top; y < bottom; ++y) {
        for (LONG x = 0; x < page.Width(); ++x) {
            if (IsInk(page.At(x, y))) {
                columns.first = columns.first < 0 ? x : std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
    }
    return columns;
}

// Bands of rows holding ink, top to bottom: one per line of text.
std::vector<std::pair<LONG, LONG>> InkBands(const testkit::Picture& page)
{
    std::vector<std::pair<LONG, LONG>> bands;
    bool inBand = false;
    for (LONG y = 0; y < page.Height(); ++y) {
        const bool ink = InkColumns(page, y, y + 1).first >= 0;
        if (ink && !inBand)
            bands.push_back({ y, y + 1 });
        if (ink)
            bands.back().second = y + 1;
        inBand = ink;
    }
    return bands;
}

TEST_F(ImportedPicture, WordProcessorListsShowInBlackWithMarkersAndIndents)
{
    for (const char* fixture : { "libreoffice-lists", "pandoc-lists" }) {
        SCOPED_TRACE(fixture);
        const testkit::Picture page = Render(std::string(fixture) + ".rtf", 400, fixture);
        ASSERT_GT(page.Height(), 80);
        // Title, two headings' lines, two bullets, two numbers and the indented paragraph.
        const auto bands = InkBands(page);
        ASSERT_GE(bands.size(), 8u);
        // The title is centred.
        const auto title = InkColumns(page, bands[0].first, bands[0].second);
        EXPECT_NEAR((title.first + title.second) / 2, 200, 12);
        // Plain paragraphs start at the edge; the last one is indented.
        EXPECT_LT(InkColumns(page, bands[1].first, bands[1].second).first, 4);
        EXPECT_GT(InkColumns(page, bands.back().first, bands.back().second).first, 30);
        // Close to the golden picture: glyph edges may differ a little between font builds.
        const std::string golden = std::string(WORDTOOL_GOLDEN_DIR) + "/" + fixture + ".png";
        const auto compared
            = testkit::ComparePngWithGolden((m_folder / (std::string(fixture) + ".png")).string(), golden, 48,
                page.Width() * page.Height() / 100);
        EXPECT_TRUE(compared.matches)
            << compared.problem << " " << compared.differingPixels << " pixels differ";
    }
}

TEST_F(ImportedPicture, NumbersOfNewItemsShowBeforeTheirText)
{
    ASSERT_EQ(
        RunTool("wordtool",
            { "new", "items.wdc", "--face", "Unit", "--item", "aaaaaaaa", "--item", "bbbbbbbb" }, m_folder)
            .status,
        0);
    ASSERT_EQ(
        RunTool("wordtool", { "render", "items.wdc", "--width", "200", "items.png" }, m_folder).status, 0);
    const auto picture = testkit::ReadPicture((m_folder / "items.png").string());
    ASSERT_TRUE(picture.has_value());
    const testkit::Picture& page = *picture;
    // The unit face draws each letter as a bar one pixel wide: the text is the run of eight
    // inked columns; the number's glyphs stand before it, on the page.
    const auto bands = InkBands(page);
    ASSERT_EQ(bands.size(), 2u);
    for (const auto& [top, bottom] : bands) {
        const LONG textEnd = InkColumns(page, top, bottom).second;
        const LONG textStart = textEnd - 7;
        ASSERT_GT(textStart, 0);
        const auto before = InkColumns(page, top, bottom);
        EXPECT_LT(before.first, textStart - 2) << "no number before the text";
    }
}

} // namespace
