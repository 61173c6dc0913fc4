// The main dictionaries of the build: every word of each source list that the alphabet can hold
// is found, and made-up words are not.
#include "WordList.h"

#include <jvspell32/jvspell32.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

// Checks built dictionaries against the word lists they come from. Each source's dictionaries are
// opened together, so a list split over two files is tested as one. The same conversion to
// dictionary form feeds the lookups and the set of known words, and that set then keeps a real
// word from being taken for a made-up one.
struct Source {
    const char* list;
    std::vector<const char*> dictionaries;
};

const Source kSources[] = {
    { "american-english", { "USA.dct" } },
    { "british-english", { "UK.dct" } },
    { "american-english-large", { "USA_Big1.dct", "USA_Big2.dct" } },
};

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

TEST(MainDictionaries, HoldEveryStorableWordOfTheirList)
{
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.list);
        const std::vector<std::string> lines = Lines(std::string(WORD_LIST_DIR) + "/" + source.list);
        // A missing file and an empty one both give no lines. GTEST_SKIP returns from the whole
        // test, so the sources after this one are not checked either.
        if (lines.empty())
            GTEST_SKIP() << "word list not installed";
        CloseDictionary();
        NoCache();
        CacheStart();
        for (const char* name : source.dictionaries)
            ASSERT_EQ(OpenDictionary((std::string(DICT_BIN_DIR) + "/" + name).c_str(), 1), 1) << name;

        std::set<std::string> known;
        size_t storable = 0;
        for (const std::string& line : lines) {
            const std::optional<std::string> word = dctbuild::ToDictionaryForm(line);
            if (!word)
                continue;
            ++storable;
            known.insert(*word);
            ASSERT_EQ(GoodWord(word->c_str()), 1) << line;
        }
        // Keeps the loop above from passing because nearly every line was passed over: of 1000
        // lines, at least 901 must convert.
        EXPECT_GT(storable, lines.size() * 9 / 10);

        // Made-up words: every tenth word with letters appended, unless that is a word too.
        size_t tried = 0;
        for (size_t i = 0; i < lines.size(); i += 10) {
            std::optional<std::string> word = dctbuild::ToDictionaryForm(lines[i]);
            if (!word)
                continue;
            for (const char* tail : { "QX", "ZZK", "XQJ" }) {
                const std::string made = *word + tail;
                // A 29-character word is tried with "QX" (31) but not with "ZZK" (32).
                if (known.count(made) || made.size() > 31)
                    continue;
                ++tried;
                EXPECT_EQ(GoodWord(made.c_str()), 0) << made;
            }
        }
        EXPECT_GT(tried, 1000u);
    }
    CloseDictionary();
    NoCache();
}

} // namespace
