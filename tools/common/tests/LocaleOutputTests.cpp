// Text printed in the locale's encoding: a text far longer than one piece of the conversion comes
// out whole, and a character the encoding lacks becomes '?' wherever it stands, also across the
// pieces' seams.
#include <tools/LocaleText.h>

#include <gtest/gtest.h>

#include <string>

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

} // namespace
