// The page engine alone: parsing into blocks and runs, word wrapping and the link hit-test.
#include "HtmlDocument.h"
#include "HtmlLayout.h"

#include <pravane/gdi/Guards.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

namespace {

using outside::BlockKind;

outside::HtmlDocument Parse(std::string_view html)
{
    std::optional<outside::HtmlDocument> doc
        = outside::ParseHtml(std::as_bytes(std::span(html.data(), html.size())));
    EXPECT_TRUE(doc) << "libxml2 did not load";
    return doc ? std::move(*doc) : outside::HtmlDocument {};
}

TEST(HtmlParse, BuildsBlocksRunsAndLinks)
{
    const auto doc
        = Parse("<html><head><title>\n  The   Title </title><style>p{}</style></head><body>"
                "<h1>Head</h1><p>One <b>bold</b> and <i>tilted</i>\n text.<br>Next</p>"
                "<ul><li>first</li><li><a href='b.htm' target='_blank'>second <b>link</b></a></li></ul>"
                "<h3>Small</h3>loose text<script>var x;</script></body></html>");
    EXPECT_EQ(doc.title, "The Title");
    ASSERT_EQ(doc.blocks.size(), 6u);
    EXPECT_EQ(doc.blocks[0].kind, BlockKind::Heading1);
    const auto& p = doc.blocks[1];
    ASSERT_EQ(p.runs.size(), 7u);
    EXPECT_EQ(p.runs[0].text, "One ");
    EXPECT_TRUE(p.runs[1].bold);
    EXPECT_TRUE(p.runs[3].italic);
    EXPECT_EQ(p.runs[4].text, " text.");
    EXPECT_TRUE(p.runs[5].lineBreak);
    EXPECT_EQ(doc.blocks[2].kind, BlockKind::ListItem);
    EXPECT_EQ(doc.blocks[2].listDepth, 1);
    const auto& item = doc.blocks[3];
    ASSERT_EQ(item.runs.size(), 2u);
    EXPECT_EQ(item.runs[0].link, 0);
    EXPECT_EQ(item.runs[1].link, 0);
    EXPECT_TRUE(item.runs[1].bold);
    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0].href, "b.htm");
    EXPECT_EQ(doc.links[0].target, "_blank");
    EXPECT_EQ(doc.blocks[4].kind, BlockKind::Heading3);
    EXPECT_EQ(doc.blocks[5].runs.at(0).text, "loose text");
}

TEST(HtmlParse, ConvertsUtf8ToTheAnsiPageAndSurvivesDamage)
{
    const auto doc = Parse("<meta charset='utf-8'><p>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</p>");
    ASSERT_EQ(doc.blocks.size(), 1u);
    EXPECT_EQ(doc.blocks[0].runs.at(0).text, "caf\xE9 \x80 ?");

    // Deep nesting, unclosed tags and stray bytes still give a document; the walk over the tree
    // does not recurse, so depth costs no stack.
    for (const int depth : { 100, 20000 }) {
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "<div><b>";
        deep += "bottom\x01\xFF<a href=x>";
        const auto damaged = Parse(deep);
        if (depth == 100) {
            EXPECT_FALSE(damaged.blocks.empty());
        }
    }
    EXPECT_TRUE(Parse("").blocks.empty());
}

class HtmlLayoutTest : public testing::Test {
protected:
    int Width(std::string_view text)
    {
        SIZE size {};
        const gdi::ScopedSelect font(m_hdc, m_fonts.Font({}));
        GetTextExtentPoint32A(m_hdc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    static int LineCount(const outside::PageLayout& layout)
    {
        std::set<LONG> tops;
        for (const auto& piece : layout.pieces)
            tops.insert(piece.rc.top);
        return static_cast<int>(tops.size());
    }

    const gdi::GdiObject<HDC> m_dc { CreateCompatibleDC(nullptr) };
    const HDC m_hdc = m_dc.Get();
    outside::HtmlFonts m_fonts;
};

TEST_F(HtmlLayoutTest, WrapsWordsAtTheWindowWidth)
{
    const auto doc = Parse("<p>alpha beta gamma</p>");
    const int two = Width("alpha beta");
    const int all = Width("alpha beta gamma");
    const int margins = 2 * outside::kPageMargin;
    struct Case {
        int width;
        int lines;
    };
    const Case cases[] = {
        { all + margins, 1 }, // exactly fits
        { all + margins - 1, 2 }, // one pixel short: "gamma" moves down
        { two + margins, 2 }, { two + margins - 1, 3 }, { 1, 3 }, // narrower than any word: one word per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto layout = outside::LayOutPage(doc, m_hdc, m_fonts, c.width);
        EXPECT_EQ(LineCount(layout), c.lines);
        for (const auto& piece : layout.pieces) {
            EXPECT_EQ(piece.rc.left, outside::kPageMargin);
            if (piece.text.find(' ') != std::string::npos) {
                EXPECT_LE(piece.rc.right, c.width - outside::kPageMargin) << piece.text;
            }
        }
    }
}

TEST_F(HtmlLayoutTest, HitTestsLinksAndTheBlanksBetweenTheirWords)
{
    const auto doc = Parse("<h1>Title</h1><p>before <a href='x.htm'>the link</a> after</p>");
    const auto layout = outside::LayOutPage(doc, m_hdc, m_fonts, 600);
    const auto link
        = std::find_if(layout.pieces.begin(), layout.pieces.end(), [](const auto& p) { return p.link >= 0; });
    ASSERT_NE(link, layout.pieces.end());
    EXPECT_EQ(link->text, "the link");
    const LONG midY = (link->rc.top + link->rc.bottom) / 2;
    const LONG blankX = link->rc.left + Width("the ") - 2;
    EXPECT_EQ(outside::LinkAtPoint(layout, { link->rc.left, midY }), 0);
    EXPECT_EQ(outside::LinkAtPoint(layout, { blankX, midY }), 0);
    EXPECT_EQ(outside::LinkAtPoint(layout, { link->rc.right, midY }), -1);
    EXPECT_EQ(outside::LinkAtPoint(layout, { link->rc.left, link->rc.top - 1 }), -1);
    EXPECT_GT(layout.height, link->rc.bottom);
}

} // namespace
