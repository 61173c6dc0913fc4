// Text printed in the locale's encoding: a text far longer than one piece of the conversion comes
// out whole, and a character the encoding lacks becomes '?' wherever it stands, also across the
// pieces' seams, counted and named.
#include <tools/LocaleText.h>

#include <pravane/kernel/CodePages.h>

#include <gtest/gtest.h>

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

} // namespace
