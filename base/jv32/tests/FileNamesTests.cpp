/*
 * Checks IsSafeFileName against a table of names, accepting plain ones and refusing empty or dot
 * names, separators, wildcards and control characters.
 */
#include <jv32/FileNames.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IsSafeFileName, RefusesWhatCouldLeaveTheFolder)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // The embedded zero needs an explicit length, or the string would end at "a". The split
    // literal keeps "fe" out of the hex escape.
    const Case cases[] = {
        { "Orders", true },
        { "Orders.bak", true },
        { "a b", true },
        { "...", true },
        { ".x", true },
        { "Gr\xE4"
          "fe",
            true }, // ANSI letters are fine
        { "", false },
        { ".", false },
        { "..", false },
        { "..\\x", false },
        { "a/b", false },
        { "a:b", false },
        { "a*", false },
        { "a?", false },
        { "\"a\"", false },
        { "<a>", false },
        { "a|b", false },
        { std::string("a\0b", 3), false },
        { "a\tb", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeFileName(c.name), c.safe);
    }
}

} // namespace
