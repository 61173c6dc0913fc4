// The spelling library's binding (from the engine's folder only) and the words a check looks at.
#include <jvword32/SpellLibrary.h>
#include <jvword32/SpellWords.h>

#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

using richtext::SpellLibrary;
using GoodWordFunction = int(const char*);

class SpellBinding : public testkit::TempFolderTest { };

TEST_F(SpellBinding, LoadsOnlyFromTheEngineFolder)
{
    SpellLibrary beside;
    ASSERT_TRUE(beside.Load());
    const std::string folder = SpellLibrary::EngineFolder();
    EXPECT_EQ(kernel::FolderOf(kernel::ModulePath(beside.Module())), folder);
    EXPECT_NE(beside.Find<GoodWordFunction>("GoodWord"), nullptr);
    EXPECT_EQ(beside.Find<GoodWordFunction>("NoSuchFunction"), nullptr);

    // A copy planted in the current folder is never taken for a folder that lacks the library.
    std::filesystem::copy_file(folder + "/libjvspell32.so", Posix("libjvspell32.so"));
    std::filesystem::create_directory(Posix("engine"));
    SpellLibrary planted;
    EXPECT_FALSE(planted.LoadFrom(Posix("engine")));
    EXPECT_FALSE(planted.IsLoaded());
    EXPECT_EQ(planted.Find<GoodWordFunction>("GoodWord"), nullptr);
    EXPECT_FALSE(planted.LoadFrom(""));

    beside.Unload();
    EXPECT_FALSE(beside.IsLoaded());
    EXPECT_EQ(beside.Find<GoodWordFunction>("GoodWord"), nullptr);
}

TEST(SpellWords, SplitsRunsAtLettersAndInnerApostrophes)
{
    const struct {
        const char* run;
        std::vector<std::string> words;
    } cases[] = {
        { "don't", { "don't" } },
        { "'quoted'", { "quoted" } },
        { "well-known", { "well", "known" } },
        { "rock'n'roll.", { "rock'n'roll" } },
        { "boys'", { "boys" } },
        { "42 caf\xe9s!", { "caf\xe9s" } },
        { "-- ' 7", {} },
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        size_t index = 0;
        for (std::string word; !(word = richtext::NextSpellWord(c.run, &index)).empty();)
            words.push_back(word);
        EXPECT_EQ(words, c.words) << c.run;
        // Backward the same words come in the opposite order, each index at the word's start.
        std::vector<std::string> backward;
        index = std::strlen(c.run);
        for (std::string word; !(word = richtext::PrevSpellWord(c.run, &index)).empty();) {
            EXPECT_EQ(std::string_view(c.run).substr(index, word.size()), word);
            backward.insert(backward.begin(), word);
        }
        EXPECT_EQ(backward, c.words) << c.run;
    }
}

TEST(SpellWords, ReplacementTakesTheWordsCase)
{
    const struct {
        const char* word;
        const char* replacement;
        const char* expected;
    } cases[] = {
        { "teh", "the", "the" },
        { "Teh", "the", "The" },
        { "TEH", "the", "THE" },
        { "teh", "THE", "THE" },
        { "tEH", "thE", "the" },
        // A suggestion's own capitals stay: capitalisation errors can be put right.
        { "london", "London", "London" },
        { "londn", "London", "London" },
        { "nasa", "NASA", "NASA" },
        { "LONDN", "London", "LONDON" },
        { "a", "I", "I" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(richtext::MatchSpellCase(c.word, c.replacement), c.expected)
            << c.word << " " << c.replacement;
    // The dictionaries' suggestions come in capitals and take the word's pattern.
    EXPECT_EQ(richtext::MatchSpellCase("Teh", "THE", false), "The");
    EXPECT_EQ(richtext::MatchSpellCase("teh", "THE", false), "the");
}
