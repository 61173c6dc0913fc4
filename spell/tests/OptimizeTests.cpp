// Optimisation: shared endings, the flag, progress, many compaction passes, failure leaving the
// file as it was, and adds to an optimised dictionary that must not reach other words.
#include "SpellTestSupport.h"

#include "GroupMerger.h"

#include <windows.h>

#include <new>
#include <random>
#include <stdexcept>

using namespace spelltest;

namespace {

class Optimize : public SpellTest { };

std::vector<int> g_optimizeProgress;
void Record(int value)
{
    g_optimizeProgress.push_back(value);
}

TEST_F(Optimize, SharesIdenticalEndings)
{
    const std::string path = MakeUser("user.dct", { "CATS", "HATS", "MATS" }, 0);
    EXPECT_EQ(InspectDictionary(path).last, 13);
    EXPECT_EQ(IsOptimized(path.c_str()), 0);

    g_optimizeProgress.clear();
    ASSERT_EQ(NewOptimize(path.c_str(), Record), 1);
    const TrieReport report = InspectDictionary(path, Sharing::Allowed);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.last, 7);
    EXPECT_TRUE(report.optimized);
    EXPECT_EQ(report.words, (std::set<std::string> { "A", "CATS", "HATS", "MATS" }));
    EXPECT_EQ(ReadBytes(path).size(), 86u + 3 * 7);
    EXPECT_EQ(IsOptimized(path.c_str()), 1);
    for (const char* w : { "CATS", "HATS", "MATS" })
        EXPECT_EQ(GoodWord(w), 1) << w;

    // Merging reports up to 25, then 25, 30, 35, 30 per moved tail node, 40, the link pass and
    // the check from 50 on.
    const auto at = [](int v) {
        return std::find(g_optimizeProgress.begin(), g_optimizeProgress.end(), v)
            - g_optimizeProgress.begin();
    };
    ASSERT_LT(at(25), at(30));
    EXPECT_LT(at(30), at(35));
    EXPECT_LT(at(35), at(40));
    EXPECT_GE(g_optimizeProgress.back(), 50);
    EXPECT_LE(*std::max_element(g_optimizeProgress.begin(), g_optimizeProgress.end()), 75);
}

TEST_F(Optimize, NothingToDoAnswersOne)
{
    const std::string path = MakeUser("user.dct", { "CATS", "HATS" });
    ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
    const std::vector<uint8_t> optimised = ReadBytes(path);
    EXPECT_EQ(NewOptimize(path.c_str(), Record), 1); // already optimised
    EXPECT_EQ(ReadBytes(path), optimised);
    EXPECT_EQ(NewOptimize(Path("other.dct").c_str(), nullptr), 1);
    EXPECT_EQ(NewOptimize("", nullptr), 0);
    EXPECT_EQ(IsOptimized(""), 0);

    const std::string main = Path("main.dct");
    MakeUser("main.dct", { "DOGS", "LOGS" });
    CloseDictionary();
    ASSERT_EQ(OpenDictionary(main.c_str(), 1), 1);
    const std::vector<uint8_t> before = ReadBytes(main);
    EXPECT_EQ(NewOptimize(main.c_str(), nullptr), 1); // read-only
    EXPECT_EQ(ReadBytes(main), before);
}

TEST_F(Optimize, SingleNodeDictionary)
{
    const std::string path = MakeUser("user.dct", {}, 0);
    ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.last, 1);
    EXPECT_TRUE(report.optimized);
    EXPECT_EQ(AddWord("WORD", path.c_str(), 0), 1);
    EXPECT_EQ(IsOptimized(path.c_str()), 0);
}

// After optimising CATS, HATS and MATS share one A-T-S chain; adding CAB must not make HAB
// or MAB words.
TEST_F(Optimize, AddsAfterOptimisingReachNoOtherWord)
{
    const std::string path = MakeUser("user.dct", { "CATS", "HATS", "MATS" });
    ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
    for (const char* w : { "CAB", "HATE", "MAT", "CATSUP", "ZOO" })
        ASSERT_EQ(AddWord(w, path.c_str(), 0), 1) << w;
    const TrieReport report = InspectDictionary(path, Sharing::Allowed);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.words,
        (std::set<std::string> { "A", "CATS", "HATS", "MATS", "CAB", "HATE", "MAT", "CATSUP", "ZOO" }));

    // Reopened, the sharing is found again from the file.
    CloseDictionary();
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    ASSERT_EQ(AddWord("HATED", path.c_str(), 0), 1);
    EXPECT_EQ(GoodWord("MATED"), 0);
    EXPECT_EQ(GoodWord("CATED"), 0);

    // And it optimises again to the same words.
    ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
    const TrieReport again = InspectDictionary(path, Sharing::Allowed);
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.words.size(), report.words.size() + 1);
}

TEST_F(Optimize, KeepsEveryWordOfARandomDictionary)
{
    std::mt19937 rng(7);
    const std::string letters = "ABCDEFS'";
    std::uniform_int_distribution<size_t> length(2, 10), letter(0, letters.size() - 1);
    std::set<std::string> words { "A" };
    const std::string path = Path("user.dct");
    MakeDictionary(path.c_str(), 0);
    while (words.size() < 1500) {
        std::string w(length(rng), ' ');
        for (char& c : w)
            c = letters[letter(rng)];
        if (GoodWord(w.c_str()))
            continue; // one letter, or a known word with 'S
        if (words.insert(w).second) {
            ASSERT_EQ(AddWord(w.c_str(), path.c_str(), 0), 1);
        }
    }
    const TrieReport before = InspectDictionary(path);
    ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
    const TrieReport after = InspectDictionary(path, Sharing::Allowed);
    EXPECT_EQ(after.error, "");
    EXPECT_EQ(after.words, words);
    EXPECT_LT(after.last, before.last);
    for (const std::string& w : words)
        ASSERT_EQ(GoodWord(w.c_str()), 1) << w;
}

TEST_F(Optimize, FailureLeavesTheDictionaryAsItWas)
{
    const std::string path = MakeUser("user.dct", { "CATS", "HATS" });
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Every group but the last loses its end mark (the last node keeps its own, or the open
    // refuses the file).
    const size_t last = bytes[69] | bytes[70] << 8;
    for (size_t n = 1; n < last; ++n)
        bytes[85 + 3 * n] &= 0x3F;
    WriteBytes(path, bytes);
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    EXPECT_EQ(NewOptimize(path.c_str(), Record), 0);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(IsOptimized(path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".opt~"));
}

// What a host's callback throws stays inside the library: the call fails with the reason as the
// last error, and the dictionary file and the open dictionary are as they were.
TEST_F(Optimize, AnExceptionFromACallbackFailsTheCallAndChangesNothing)
{
    struct ThrowCase {
        const char* what;
        OPTIMIZEPROC progress;
        DUMPWORDPROC dump;
        DWORD lastError;
    };
    const ThrowCase cases[] = {
        { "out of memory", [](int) { throw std::bad_alloc(); }, [](char*, int) { throw std::bad_alloc(); },
            ERROR_NOT_ENOUGH_MEMORY },
        { "a length past reach", [](int) { throw std::length_error("progress"); },
            [](char*, int) { throw std::length_error("word"); }, ERROR_GEN_FAILURE },
    };
    const std::string path = MakeUser("user.dct", { "CATS", "HATS", "MATS" }, 0);
    const std::vector<uint8_t> before = ReadBytes(path);
    for (const ThrowCase& t : cases) {
        SCOPED_TRACE(t.what);
        SetLastError(0);
        EXPECT_EQ(NewOptimize(path.c_str(), t.progress), 0);
        EXPECT_EQ(GetLastError(), t.lastError);
        EXPECT_EQ(ReadBytes(path), before);
        SetLastError(0);
        DumpDictionary(t.dump);
        EXPECT_EQ(GetLastError(), t.lastError);
        EXPECT_EQ(GoodWord("HATS"), 1);
    }
}

// Found by fuzzing the writers: a group that begins inside another shares its nodes, and
// sorting the first rewrote the second, so HA became HB and was lost. Such a file is damaged.
TEST_F(Optimize, GroupsSharingNodesAreDamage)
{
    const std::string path = MakeUser("user.dct", {}, 0);
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Root group: C -> 3, H -> 4. The group at 3 is B, A, T; the group at 4 is its A and T.
    const uint8_t nodes[] = { 3, 0, 'C' - 'A', 4, 0, ('H' - 'A') | 0x40, 0, 0, ('B' - 'A') | 0x80, 0, 0, 0x80,
        0, 0, ('T' - 'A') | 0xC0 };
    bytes.resize(86);
    bytes.insert(bytes.end(), std::begin(nodes), std::end(nodes));
    bytes[69] = 5; // L
    WriteBytes(path, bytes);
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    for (const char* w : { "CB", "CA", "CT", "HA", "HT" })
        ASSERT_EQ(GoodWord(w), 1) << w;
    EXPECT_EQ(NewOptimize(path.c_str(), nullptr), 0);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(GoodWord("HA"), 1);
}

// Found by fuzzing the writers, each a word found before optimising and lost by it. A link past L
// (65,001) moved down with the compaction onto the free mark; a group holding X twice was sorted
// so that the lookup followed the other X. The first keeps its words, the second is damage.
TEST_F(Optimize, KeepsWordsOfDamagedGroupsOrRefuses)
{
    struct DamageCase {
        const char* what;
        std::vector<uint8_t> nodes;
        const char* word;
        int result;
    };
    const DamageCase cases[] = {
        // Root: C -> 3, then a free node ending the group; node 3: D, ending CD, linked past L:
        // damage the open refuses.
        { "a link past L", { 3, 0, 'C' - 'A', 0xE8, 0xFD, 0x40, 0xE9, 0xFD, ('D' - 'A') | 0xC0 }, "CD", -1 },
        // Root: X ending a word -> 3, X -> 4; node 3: B ending XB, node 4: C ending XC (never found).
        { "a letter twice in a group",
            { 3, 0, ('X' - 'A') | 0x80, 4, 0, ('X' - 'A') | 0x40, 0, 0, ('B' - 'A') | 0xC0, 0, 0,
                ('C' - 'A') | 0xC0 },
            "XB", 0 },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = MakeUser("user.dct", {}, 0);
        CloseDictionary();
        std::vector<uint8_t> bytes = ReadBytes(path);
        bytes.resize(86);
        bytes.insert(bytes.end(), c.nodes.begin(), c.nodes.end());
        bytes[69] = static_cast<uint8_t>(c.nodes.size() / 3); // L
        WriteBytes(path, bytes);
        if (c.result < 0) {
            EXPECT_EQ(OpenDictionary(path.c_str(), 0), 0);
            std::filesystem::remove(path);
            continue;
        }
        ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
        ASSERT_EQ(GoodWord(c.word), 1);
        EXPECT_EQ(NewOptimize(path.c_str(), nullptr), c.result);
        EXPECT_EQ(GoodWord(c.word), 1);
        if (c.result == 0) {
            EXPECT_EQ(ReadBytes(path), bytes);
        }
        CloseDictionary();
        std::filesystem::remove(path);
    }
}

// More than 7000 separate free runs take two compaction passes; links across both stay right.
TEST(GroupMerger, ManyFreeRunsTakeSeveralPasses)
{
    spell::NodeArray dict;
    dict.nodes.push_back({ 0, 0xC0 }); // node 1: the word A
    constexpr uint32_t kRuns = 8000;
    for (uint32_t i = 0; i < kRuns; ++i) {
        dict.nodes.push_back({ spell::NodeArray::kFree, 0xC0 });
        // A node no word reaches, linking to the next one: it stays, and its link must follow.
        const uint32_t next = i + 1 < kRuns ? dict.Last() + 3 : 0;
        dict.nodes.push_back({ next, static_cast<uint8_t>(0x40 | (i % 26)) });
    }
    std::vector<int> progress;
    ASSERT_EQ(spell::MergeGroups(dict, [&](int v) { progress.push_back(v); }), spell::MergeResult::Done);
    ASSERT_EQ(dict.Last(), 1 + kRuns);
    for (uint32_t n = 2; n <= dict.Last(); ++n) {
        EXPECT_EQ(dict.nodes[n].letter & 0x3F, (n - 2) % 26);
        EXPECT_EQ(dict.nodes[n].child, n < dict.Last() ? n + 1 : 0u) << n;
    }
    // The first pass stops at 7000 gaps and moves the rest down as its tail, node by node.
    EXPECT_GT(std::count(progress.begin(), progress.end(), 30), 1000);
}

} // namespace
