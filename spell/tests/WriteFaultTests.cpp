// Every writer of a dictionary under injected file faults: each open, read, write, seek and close
// of an add, an add to a full or an optimised dictionary, an optimisation and a make is made to
// fail in turn. A failed call must answer 0 and leave the file byte for byte as it was, with no
// temporary file behind and nothing locked; a call that succeeds must have made its whole change.
#include "SpellTestSupport.h"

#include <pravane/kernel/Faults.h>
#include <testkit/FaultLoop.h>

#include <windows.h>

#include <functional>

using namespace spelltest;

namespace {

using kernel::Fault;

constexpr Fault kKinds[]
    = { Fault::FileOpen, Fault::FileRead, Fault::FileWrite, Fault::FileSeek, Fault::FileClose };

const char* KindName(Fault kind)
{
    switch (kind) {
    case Fault::FileOpen:
        return "open";
    case Fault::FileRead:
        return "read";
    case Fault::FileWrite:
        return "write";
    case Fault::FileSeek:
        return "seek";
    default:
        return "close";
    }
}

// The dictionary is alone in its folder: no temporary was left.
void ExpectNoTemporary(const std::string& path)
{
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path(), std::filesystem::path(path)) << "left beside the dictionary";
}

const std::vector<std::string> kWords = { "ZEBRA", "APPLE", "APRICOT", "BANANA", "CHERRY", "DATE", "ELDER",
    "FIG", "GRAPE", "MANGO", "MELON", "OLIVE", "PEACH", "PEAR", "PLUM", "QUINCE" };

class WriteFaults : public SpellTest {
protected:
    struct Writer {
        const char* name;
        std::function<void(const std::string& path)> prepare; // leaves the dictionary open
        std::function<int(const std::string& path)> write; // 1 done, 0 not
        std::set<std::string> wordsAfter; // when the write is done
        Sharing sharing;
    };

    // Runs the writer once per call of each kind it makes, failing that call, with the cache
    // off (nodes read from the file) and on (the dictionary held in memory).
    void Sweep(const Writer& w)
    {
        for (bool cache : { false, true }) {
            NoCache();
            if (cache)
                CacheStart();
            for (Fault kind : kKinds)
                SweepKind(w, kind, cache);
        }
    }

    void SweepKind(const Writer& w, Fault kind, bool cache)
    {
        SCOPED_TRACE(testing::Message() << w.name << ", " << KindName(kind) << (cache ? ", cache on" : ""));
        std::string path;
        std::vector<uint8_t> before;
        std::set<std::string> wordsBefore;
        int result = 0;
        testkit::ForEachFailure(
            kind,
            [&] {
                result = w.write(path);
                return result != 0;
            },
            { .prepare =
                    [&] {
                        path = Fresh(w);
                        before = ReadBytes(path);
                        wordsBefore = InspectDictionary(path, w.sharing).words;
                    },
                .afterEach =
                    [&] {
                        if (result != 0) { // the whole change was made
                            const TrieReport report = InspectDictionary(path, w.sharing);
                            EXPECT_EQ(report.error, "");
                            EXPECT_EQ(report.words, w.wordsAfter);
                            EXPECT_EQ(Found(w.wordsAfter), w.wordsAfter);
                        }
                        ExpectNoTemporary(path);
                        // Nothing is left locked: the dictionary opens again and takes the next word.
                        CloseDictionary();
                        ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
                        EXPECT_EQ(AddWord("KIWI", path.c_str(), 0), 1);
                    },
                .afterFailure =
                    [&] {
                        EXPECT_EQ(ReadBytes(path), before);
                        EXPECT_EQ(Found(w.wordsAfter), wordsBefore);
                    } },
            500);
    }

private:
    // The words of the set that the open dictionaries answer for.
    static std::set<std::string> Found(const std::set<std::string>& words)
    {
        std::set<std::string> found;
        for (const std::string& word : words)
            if (GoodWord(word.c_str()))
                found.insert(word);
        return found;
    }

    std::string Fresh(const Writer& w)
    {
        CloseDictionary();
        const std::string path = Path("user.dct");
        std::filesystem::remove(path);
        w.prepare(path);
        return path;
    }
};

std::set<std::string> With(std::initializer_list<std::string> more)
{
    std::set<std::string> words(kWords.begin(), kWords.end());
    words.insert("A");
    words.insert(more);
    return words;
}

void MakeWithWords(const std::string& path, int nodes)
{
    MakeDictionary(path.c_str(), nodes);
    for (const std::string& word : kWords)
        ASSERT_EQ(AddWord(word.c_str(), path.c_str(), 0), 1) << word;
}

int AddApt(const std::string& path)
{
    return AddWord("APT", path.c_str(), 0); // a new letter in a group near the front: nodes shift
}

TEST_F(WriteFaults, AddingAWord)
{
    Sweep({ "add", [](const std::string& path) { MakeWithWords(path, 500); }, AddApt, With({ "APT" }),
        Sharing::Forbidden });
}

TEST_F(WriteFaults, AddingInBulk)
{
    Sweep({ "bulk add", [](const std::string& path) { MakeWithWords(path, 500); },
        [](const std::string& path) { return AddWord("ZOO", path.c_str(), 1); }, With({ "ZOO" }),
        Sharing::Forbidden });
}

TEST_F(WriteFaults, AddingToAFullDictionary)
{
    // Made with no free nodes: the add makes the file longer.
    Sweep({ "add to a full dictionary", [](const std::string& path) { MakeWithWords(path, 0); }, AddApt,
        With({ "APT" }), Sharing::Forbidden });
}

TEST_F(WriteFaults, AddingToAnOptimisedDictionary)
{
    Sweep({ "add to an optimised dictionary",
        [](const std::string& path) {
            MakeWithWords(path, 0);
            ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
        },
        AddApt, With({ "APT" }), Sharing::Allowed });
}

TEST_F(WriteFaults, Optimising)
{
    Sweep({ "optimise", [](const std::string& path) { MakeWithWords(path, 500); },
        [](const std::string& path) {
            const int result = NewOptimize(path.c_str(), nullptr);
            EXPECT_EQ(IsOptimized(path.c_str()), result);
            return result;
        },
        With({}), Sharing::Allowed });
}

// A new dictionary is there whole or not at all. Making one only opens and writes files.
TEST_F(WriteFaults, MakingADictionary)
{
    for (Fault kind : { Fault::FileOpen, Fault::FileWrite }) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = Path("new.dct");
        testkit::ForEachFailure(
            kind,
            [&] {
                MakeDictionary(path.c_str(), 500);
                return std::filesystem::exists(path);
            },
            { .prepare =
                    [&] {
                        CloseDictionary();
                        std::filesystem::remove(path);
                    },
                .afterEach =
                    [&] {
                        ExpectNoTemporary(path);
                        if (std::filesystem::exists(path)) {
                            EXPECT_EQ(ReadBytes(path).size(), 1586u);
                            EXPECT_EQ(AddWord("KIWI", path.c_str(), 0), 1);
                        }
                    } },
            500);
    }
}

} // namespace
