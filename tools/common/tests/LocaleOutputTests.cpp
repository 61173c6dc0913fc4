// Text printed in the locale's encoding: a text far longer than one piece of the conversion comes
// out whole, and a character the encoding lacks becomes '?' wherever it stands, also across the
// pieces' seams, counted and named. The code page's side goes through the platform's own
// conversion, whatever the page.
#include <tools/LocaleText.h>

#include <pravane/kernel/CodePages.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LocaleOutput, ALongTextComesOutWholeWithEachLackedCharacterAsAQuestionMark)
{
    // "café" in the code page (1252) and the euro sign (0x80), which Latin-1 lacks; each line is
    // 7 bytes, so the euro signs fall on every offset within the pieces in turn.
    std::string text, utf8, latin1;
    for (int i = 0; i < 60000; ++i) {
        const bool euro = i % 997 == 0;
        text += euro ? "caf\xe9 \x80\n" : "caf\xe9 x\n";
        utf8 += euro ? "caf\xc3\xa9 \xe2\x82\xac\n" : "caf\xc3\xa9 x\n";
        latin1 += euro ? "caf\xe9 ?\n" : "caf\xe9 x\n";
    }
    EXPECT_EQ(tools::LocaleText("UTF-8").ToOutput(text), utf8);
    EXPECT_EQ(tools::LocaleText("ISO-8859-1").ToOutput(text), latin1);
}

// Each character the encoding lacks is one '?', counted; the first distinct ones are named: a
// double-byte character of the code page as one character, a byte the page leaves undefined as a
// byte.
TEST(LocaleOutput, CountsAndNamesTheCharactersPrintedAsQuestionMarks)
{
    const struct {
        UINT page;
        const char* codeset;
        std::string text, out;
        uint64_t count;
        std::vector<std::string> named;
        bool more;
    } cases[] = {
        { 1252, "ISO-8859-1", "\x80 caf\xe9 \x9c\x80", "? caf\xe9 ??", 3, { "U+20AC", "U+0153" }, false },
        { 1252, "ISO-8859-1", "a\x81z", "a?z", 1, { "byte 0x81" }, false },
        { 1252, "CP1251", "\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xe0", "???????????", 11,
            { "U+00E0", "U+00E1", "U+00E2", "U+00E3", "U+00E4", "U+00E5", "U+00E6", "U+00E7" }, true },
        { 932, "ISO-8859-1", "a\x82\xa0z", "a?z", 1, { "U+3042" }, false },
        // A lead byte without its trail byte, and one whose next byte cannot trail it.
        { 932, "UTF-8", "a\x82 b\x82", "a? b?", 2, { "byte 0x82" }, false },
        // Mac Roman as the platform reads it: the increment sign, not the C library's delta.
        { 10000, "UTF-8", "d\x8Ej\x88 \xC6", "d\xC3\xA9j\xC3\xA0 \xE2\x88\x86", 0, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeset + (" from " + std::to_string(c.page)));
        ASSERT_TRUE(kernel::SetCodePages(c.page, 437));
        tools::UnshownCharacters unshown;
        EXPECT_EQ(tools::LocaleText(c.codeset).ToOutput(c.text, &unshown), c.out);
        EXPECT_EQ(unshown.count, c.count);
        EXPECT_EQ(unshown.named, c.named);
        EXPECT_EQ(unshown.more, c.more);
    }
    kernel::ResetCodePages();
}

// Text given to a tool goes into the code page through the platform's conversion: Mac Roman too,
// and a character the page lacks, or a byte it leaves undefined, is refused.
TEST(LocaleText, TextGoesIntoTheCodePageAsThePlatformConvertsIt)
{
    const struct {
        UINT page;
        std::string input;
        std::optional<std::string> text;
    } cases[] = {
        { 10000, "d\xC3\xA9j\xC3\xA0 \xE2\x88\x86", "d\x8Ej\x88 \xC6" },
        { 1252, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80" },
        { 1252, "a\xC2\x81", std::nullopt }, // U+0081, no character of 1252
        { 1252, "\xF0\x9F\x98\x80", std::nullopt },
        { 932, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << ": " << c.input);
        ASSERT_TRUE(kernel::SetCodePages(c.page, 437));
        std::string why;
        EXPECT_EQ(tools::LocaleText("UTF-8").FromInput(c.input, &why), c.text);
        EXPECT_EQ(why.empty(), c.text.has_value()) << why;
    }
    kernel::ResetCodePages();
}

// A locale's encoding that has no converter stops a tool that speaks text with status 1.
TEST(LocaleTextDeathTest, AnEncodingNoConverterOpensEndsTheTool)
{
    EXPECT_EXIT(tools::LocaleText("NO-SUCH-ENCODING"), testing::ExitedWithCode(1),
        "the locale's encoding \\(NO-SUCH-ENCODING\\) has no converter");
}

} // namespace
