// Suggestions: sound keys, the similarity score, filing order, the three modes, splitting and
// the Escape key.
#include "SpellTestSupport.h"

#include "Similarity.h"
#include "Suggest.h"

#include <testkit/Keyboard.h>

#include <algorithm>
#include <cstring>

using namespace spelltest;

namespace {

class Suggestions : public SpellTest {
protected:
    void TearDown() override
    {
        testkit::ResetKeyboard();
        SpellTest::TearDown();
    }

    std::vector<std::string> Run(int (*suggest)(const char*, char*), const char* word, int want = 1)
    {
        char results[10][30];
        std::memset(results, 'x', sizeof results);
        EXPECT_EQ(suggest(word, &results[0][0]), want) << word;
        return Slots(results);
    }
};

bool Contains(const std::vector<std::string>& slots, const std::string& word)
{
    return std::find(slots.begin(), slots.end(), word) != slots.end();
}

TEST(SoundKey, Table)
{
    struct Case {
        const char* text;
        std::array<char, 6> want;
    };
    const Case cases[] = {
        { "SMITH", { 'S', 5, 3, 0, 0, 0 } },
        { "PEPPER", { 'P', 1, 6, 0, 0, 0 } },
        { "DISTRICT", { 'D', 2, 3, 6, 0, 0 } }, // later repeats go, though not next to the first
        { "A", { 'A', 0, 0, 0, 0, 0 } },
        { "BFPVCGDLMR", { 'B', 1, 2, 3, 4, 0 } },
        { "X0178", { 'X', 'O', 'I', 1, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(spell::SoundKey({}, c.text, spell::KeyPad::Nul), c.want);
    }
    // Filling copies the missing places from the target.
    const spell::SoundKeyText target { 'S', 5, 3, 2, 0, 0 };
    EXPECT_EQ(spell::SoundKey(target, "SM", spell::KeyPad::FromTarget), target);
    EXPECT_NE(spell::SoundKey(target, "ST", spell::KeyPad::FromTarget), target);
}

TEST(Similarity, Table)
{
    struct Case {
        const char *a, *b;
        unsigned want;
    };
    const Case cases[] = {
        { "CAT", "CAT", 100 },
        { "A", "A", 0 },
        { "CAT", "CUT", 66 },
        { "SPELING", "SPELLING", 93 },
        { "", "", 0 },
        { "AB", "", 0 },
        { "AB", "AB", 100 },
        { "ABC", "XYZ", 0 },
        { "ABCD", "DCBA", 25 },
        { "HOUSE", "HOUSES", 90 },
        { "AXwEY", "AWAY", 44 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        EXPECT_EQ(spell::Similarity(c.a, c.b), c.want);
    }
}

TEST_F(Suggestions, BestMatchComesFirst)
{
    MakeUser("user.dct", { "SPELLING", "SPILLING", "SPEAKING", "SELLING", "ZEBRA" });
    const std::vector<std::string> slots = Run(SuggestWords, "speling");
    EXPECT_EQ(slots[0], "SPELLING");
    EXPECT_TRUE(Contains(slots, "SPILLING"));
    EXPECT_FALSE(Contains(slots, "ZEBRA")); // a first letter the S row does not try
    EXPECT_TRUE(Contains(slots, "A")); // the one-letter root word fills a late slot, once
    EXPECT_EQ(std::count(slots.begin(), slots.end(), "A"), 1);
}

TEST_F(Suggestions, ElevenEqualScoresKeepTheFirstTenFound)
{
    // Every two-letter candidate scores the same against the word, so the walk order decides.
    std::vector<std::string> words;
    for (char c = 'B'; c <= 'L'; ++c)
        words.push_back(std::string("Q") + c);
    MakeUser("user.dct", words);
    const std::vector<std::string> slots = Run(SuggestWords, "QZZZZ");
    // New letters enter a group first, so the walk finds them newest first.
    const std::vector<std::string> want = { "QL", "QK", "QJ", "QI", "QH", "QG", "QF", "QE", "QD", "QC" };
    EXPECT_EQ(slots, want);
}

TEST_F(Suggestions, SplitsIntoTwoKnownWords)
{
    MakeUser("user.dct", { "WAY", "HE", "LONGER" });
    EXPECT_TRUE(Contains(Run(SuggestWords, "AWAY"), "A WAY"));
    EXPECT_TRUE(Contains(Run(SuggestPho, "AWAY"), "A WAY"));
    EXPECT_FALSE(Contains(Run(SuggestWords, "THE"), "T HE")); // three letters are not split
    EXPECT_TRUE(Contains(Run(SuggestWords, "WAYLONGER"), "WAY LONGER"));
}

TEST_F(Suggestions, ModesUseTheirOwnFirstLetters)
{
    MakeUser("user.dct", { "CORRECT", "LIGHT", "PHONE", "FONE" });
    EXPECT_EQ(Run(SuggestOCR, "C0RRECT")[0], "CORRECT");
    EXPECT_EQ(Run(SuggestOCR, "1GHT")[0], "LIGHT"); // "1" reads as "LI"
    EXPECT_TRUE(Contains(Run(SuggestPho, "FONE"), "FONE"));
    EXPECT_EQ(Run(SuggestPho, "Q")[0], "A"); // one letter: the search still runs
}

TEST_F(Suggestions, BadAndOversizedWords)
{
    MakeUser("user.dct", { "WORD" });
    char results[10][30];
    std::memset(results, 'x', sizeof results);
    EXPECT_EQ(SuggestWords(nullptr, &results[0][0]), 0);
    EXPECT_EQ(SuggestWords("", &results[0][0]), 0);
    EXPECT_EQ(SuggestOCR("WORD", nullptr), 0);
    EXPECT_EQ(results[0][0], 'x'); // untouched

    // Longer than any word: a finished search that finds nothing.
    EXPECT_EQ(Run(SuggestWords, std::string(40, 'W').c_str()), std::vector<std::string>(10));
    // Each "1" becomes two letters; the mapped word stays bounded.
    Run(SuggestOCR, std::string(31, '1').c_str());
    Run(SuggestOCR, "W0RD!!!!!!!!!!!!!!!!!!!!!!!!!!");
}

TEST_F(Suggestions, EscapeStopsTheSearchAndKeepsWhatWasFound)
{
    MakeUser("user.dct", { "WAY", "AWAYS" });
    testkit::SetAsyncKeyDown(VK_ESCAPE, true);
    const std::vector<std::string> slots = Run(SuggestWords, "AWAY", 0);
    // The walk stops at once; the split still runs and is copied out.
    EXPECT_EQ(slots[0], "A WAY");
    EXPECT_FALSE(Contains(slots, "AWAYS"));

    // A press released before the next search is forgotten at its start.
    testkit::SetAsyncKeyDown(VK_ESCAPE, false);
    EXPECT_TRUE(Contains(Run(SuggestWords, "AWAY"), "AWAYS"));
}

} // namespace
