// The letter-to-sound rules: the table's shape and the conversions the rules are known for.
#include "PhonemeRules.h"
#include "Phonemes.h"

#include <gtest/gtest.h>

namespace {

TEST(PhonemeRules, TwentySevenGroupsOf357Rules)
{
    std::vector<int> sizes;
    int rules = 0, inGroup = 0;
    for (const spell::PhonemeRule& rule : spell::kPhonemeRules) {
        // An empty match closes a group and is not a rule itself, yet it takes a slot. With 10
        // rules in the first group, slot 10 is its end row and slot 14 is the fourth rule of the
        // second group.
        if (rule.match.empty()) {
            sizes.push_back(inGroup);
            inGroup = 0;
        } else {
            ++rules;
            ++inGroup;
        }
    }
    // Rules after the last end row would be counted here but enter no group size, so this total
    // and the sizes together show that the table closes its last group.
    EXPECT_EQ(rules, 357);
    const std::vector<int> want
        = { 10, 35, 6, 11, 10, 52, 2, 10, 6, 28, 1, 2, 5, 2, 8, 48, 5, 3, 2, 23, 26, 35, 2, 12, 1, 11, 1 };
    EXPECT_EQ(sizes, want);
    // Rows the rule set is known by, at their slots.
    EXPECT_EQ(spell::kPhonemeRules[14].match, "ARE");
    EXPECT_EQ(spell::kPhonemeRules[17].phonemes, "EYs");
    EXPECT_EQ(spell::kPhonemeRules[63].match, "COM");
    EXPECT_EQ(spell::kPhonemeRules[102].phonemes, "yUW");
    EXPECT_EQ(spell::kPhonemeRules[113].match, "ELY");
}

TEST(TextToPhonemes, Table)
{
    struct Case {
        const char *text, *want;
    };
    // Lower case converts like upper case. The blank in "A WAY" leaves nothing behind, while a
    // comma, full stop, question mark or exclamation mark becomes one space.
    const Case cases[] = {
        { "ARE", "AAr" },
        { "are", "AAr" },
        { "A", "AX" },
        { "DOG'S", "dAAgz" },
        { "A WAY", "AXwEY" },
        { "THE", "DHAX" },
        { "CAT", "kAEt" },
        { "PHONE", "fOWn" },
        { "NEW", "nUW" },
        { "FEW", "fyUW" },
        { "LATELY", "lEYtlIY" },
        { "-", "" },
        { "'", "" },
        { ",", " " },
        { ".", " " },
        { "?", " " },
        { "!", " " },
        { "\x82", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(spell::TextToPhonemes(c.text), c.want);
    }
    // The scorer's buffer holds 39 phoneme characters.
    EXPECT_EQ(spell::TextToPhonemes(std::string(30, 'O') + " " + std::string(30, 'O')).size(), 39u);
}

} // namespace
