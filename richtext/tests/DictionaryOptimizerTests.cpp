// Rebuilding user dictionaries and importing word lists through the spelling library built
// beside the engine: the words all survive, in order, a failure at any point leaves the old
// dictionary, and progress is told as the run goes.
#include <jvword32/DictionaryOptimizer.h>
#include <jvword32/SpellLibrary.h>
#include <jvword32/StringIds.h>

#include <testkit/TempFolderTest.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using richtext::DictionaryCalls;
using richtext::OptimizeResult;

class Recorder : public richtext::DictionaryProgress {
public:
    void Status(UINT textId) override { statuses.push_back(static_cast<int>(textId)); }
    void Step(int percent) override { steps.push_back(percent); }

    std::vector<int> statuses;
    std::vector<int> steps;
};

// The library's calls, with the words added recorded and one kind of call made to fail.
class FaultyCalls : public DictionaryCalls {
public:
    using DictionaryCalls::DictionaryCalls;

    int AddWord(const char* word, const char* file, int bulk) const override
    {
        added.push_back(word);
        if (failAddAfter >= 0 && static_cast<int>(added.size()) > failAddAfter)
            return 0;
        return DictionaryCalls::AddWord(word, file, bulk);
    }
    void MakeDictionary(const char* file, int nodes) const override
    {
        if (!failMake)
            DictionaryCalls::MakeDictionary(file, nodes);
    }
    bool DumpDictionary(DumpWordProc proc) const override
    {
        return !failDump && DictionaryCalls::DumpDictionary(proc);
    }

    int failAddAfter = -1;
    bool failMake = false;
    bool failDump = false;
    mutable std::vector<std::string> added;
};

class DictionaryOptimizer : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_TRUE(m_library.Load());
        std::filesystem::create_directory(Posix("dicts"));
        m_path = Windows("dicts/mine.dct");
    }
    void TearDown() override
    {
        m_calls.CloseDictionary();
        m_library.Unload();
        TempFolderTest::TearDown();
    }

    // A user dictionary at m_path holding the words (OEM, any case), added one at a time.
    void MakeUser(const std::vector<std::string>& words)
    {
        m_calls.CloseDictionary();
        m_calls.MakeDictionary(m_path.c_str(), 500);
        for (const std::string& word : words)
            ASSERT_EQ(m_calls.AddWord(word.c_str(), m_path.c_str(), 0), 1) << word;
        m_calls.CloseDictionary();
    }
    // Which of the words the dictionary at m_path knows, opened alone.
    std::vector<std::string> Known(const std::vector<std::string>& words)
    {
        m_calls.CloseDictionary();
        EXPECT_EQ(m_calls.OpenDictionary(m_path.c_str(), 0), 1);
        std::vector<std::string> known;
        for (const std::string& word : words)
            if (m_calls.GoodWord(word.c_str()))
                known.push_back(word);
        m_calls.CloseDictionary();
        return known;
    }
    std::vector<std::string> FilesInFolder()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Posix("dicts")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    richtext::SpellLibrary m_library;
    DictionaryCalls m_calls { m_library };
    std::string m_path;
};

// A leading apostrophe and an accented capital (OEM 0x90) have no letter group of their own.
const std::vector<std::string> kWords = { "CATALOG", "ZEBRAS", "'TWAS", "\x90T\x90", "APPLE", "CAT", "QUUX" };

TEST_F(DictionaryOptimizer, RebuildsEveryWordInOrderAndCompacts)
{
    MakeUser(kWords);
    // A file of the user's where the old word file went is left alone.
    WriteText("dicts/mine.TXT", "my own notes");
    FaultyCalls calls(m_library);
    Recorder progress;
    EXPECT_EQ(richtext::OptimizeUserDictionary(calls, m_path, progress), OptimizeResult::Optimized);

    // Letter groups in order, a word before its longer continuations, then the catch-all group.
    EXPECT_EQ(calls.added,
        (std::vector<std::string> { "APPLE", "CAT", "CATALOG", "QUUX", "ZEBRAS", "'TWAS", "\x90T\x90" }));
    EXPECT_EQ(progress.statuses,
        (std::vector<int> { IDS_SPELL_RETRIEVING_WORDS, IDS_SPELL_SORTING_WORDS, IDS_SPELL_OPTIMIZING,
            IDS_SPELL_OPTIMIZED }));
    EXPECT_EQ(progress.steps.front(), 0);
    EXPECT_THAT(progress.steps, testing::IsSupersetOf({ 3 * ('C' - 'A'), 3 * ('Z' - 'A'), 3 * 32, 100 }));
    EXPECT_EQ(Known(kWords), kWords);
    EXPECT_EQ(ReadText("dicts/mine.TXT"), "my own notes");
    EXPECT_THAT(FilesInFolder(), testing::UnorderedElementsAre("mine.dct", "mine.TXT"));

    // Once optimised it is left as it is.
    m_calls.OpenDictionary(m_path.c_str(), 0);
    EXPECT_EQ(m_calls.IsOptimized(m_path.c_str()), 1);
    m_calls.CloseDictionary();
    const std::string before = ReadText("dicts/mine.dct");
    Recorder again;
    EXPECT_EQ(richtext::OptimizeUserDictionary(m_calls, m_path, again), OptimizeResult::AlreadyOptimized);
    EXPECT_EQ(again.statuses, std::vector<int> { IDS_SPELL_ALREADY_OPTIMIZED });
    EXPECT_EQ(ReadText("dicts/mine.dct"), before);
}

TEST_F(DictionaryOptimizer, AFailureAnywhereLeavesTheOldDictionaryWhole)
{
    const struct {
        const char* what;
        int failAddAfter;
        bool failMake;
        bool failDump;
        OptimizeResult result;
    } cases[] = {
        { "the first word refused", 0, false, false, OptimizeResult::NotRebuilt },
        { "a word in the middle refused", 4, false, false, OptimizeResult::NotRebuilt },
        { "a catch-all word refused", 5, false, false, OptimizeResult::NotRebuilt },
        { "no new dictionary", -1, true, false, OptimizeResult::NotRebuilt },
        { "no words read", -1, false, true, OptimizeResult::NotRead },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Posix("dicts/mine.dct"));
        MakeUser(kWords);
        const std::string before = ReadText("dicts/mine.dct");
        FaultyCalls calls(m_library);
        calls.failAddAfter = c.failAddAfter;
        calls.failMake = c.failMake;
        calls.failDump = c.failDump;
        Recorder progress;
        EXPECT_EQ(richtext::OptimizeUserDictionary(calls, m_path, progress), c.result);
        if (c.result == OptimizeResult::NotRebuilt) {
            EXPECT_EQ(progress.statuses.back(), IDS_SPELL_NOT_REBUILT);
        }
        EXPECT_EQ(ReadText("dicts/mine.dct"), before);
        EXPECT_EQ(FilesInFolder(), std::vector<std::string> { "mine.dct" });
        EXPECT_EQ(Known(kWords), kWords);
    }
}

TEST_F(DictionaryOptimizer, AMissingDictionaryIsNotRead)
{
    Recorder progress;
    EXPECT_EQ(richtext::OptimizeUserDictionary(m_calls, m_path, progress), OptimizeResult::NotRead);
    EXPECT_EQ(richtext::OptimizeUserDictionary(m_calls, "", progress), OptimizeResult::NotRead);
    EXPECT_TRUE(progress.statuses.empty());
    EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(DictionaryOptimizer, ImportsAWordListLineByLine)
{
    // CR LF, LF and CR line ends, blanks around words, empty lines, a word already there, one
    // too long for a dictionary, one with a digit, and a last line without an end.
    const std::string list
        = "apple\r\n  banana \n\ncherry\rAPPLE\r\n" + std::string(30, 'x') + "\nr2d2\n\t\ncaf\xe9\r\ndurian";
    WriteText("words.txt", list);
    Recorder progress;
    const richtext::WordListResult made
        = richtext::ImportWordList(m_calls, Windows("words.txt"), m_path, progress);
    EXPECT_TRUE(made.opened);
    EXPECT_EQ(made.added, 5);
    EXPECT_EQ(made.known, 1);
    EXPECT_EQ(made.refused, 2);
    // The bar starts over and is stepped to its end once.
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(progress.steps.front(), 0);
    EXPECT_EQ(progress.steps.size(), 101u);
    EXPECT_EQ(progress.steps.back(), 100);
    // "café" arrives in the OEM code page, as every word handed to the dictionaries.
    const std::vector<std::string> words = { "APPLE", "BANANA", "CHERRY", "CAF\x82", "DURIAN" };
    EXPECT_EQ(Known(words), words);

    // A second list goes into the same dictionary, which keeps its words.
    WriteText("more.txt", "fig\n");
    const richtext::WordListResult added
        = richtext::ImportWordList(m_calls, Windows("more.txt"), m_path, progress);
    EXPECT_EQ(added.added, 1);
    EXPECT_EQ(Known({ "APPLE", "FIG" }), (std::vector<std::string> { "APPLE", "FIG" }));

    // An unreadable list makes nothing.
    const std::string other = Windows("dicts/other.dct");
    EXPECT_FALSE(richtext::ImportWordList(m_calls, Windows("missing.txt"), other, progress).opened);
    EXPECT_FALSE(Exists("dicts/other.dct"));
}

} // namespace
