// Several processes adding words to one user dictionary at once: each add is one turn among
// them, so every acknowledged word is in the file afterwards and nothing else is.
#include "SpellTestSupport.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>

using namespace spelltest;

namespace {

constexpr int kProcesses = 8;
constexpr int kWordsEach = 200;

// A word only process p adds: letters that name p and i.
std::string WordOf(int p, int i)
{
    return std::string("W") + static_cast<char>('A' + p) + static_cast<char>('A' + i / 26)
        + static_cast<char>('A' + i % 26);
}

// Opens the dictionary and adds process p's words; answers the count of refused adds.
int AddAsProcess(const std::string& path, int p)
{
    int refused = 0;
    if (OpenDictionary(path.c_str(), 0) != 1)
        return kWordsEach;
    for (int i = 0; i < kWordsEach; ++i)
        refused += AddWord(WordOf(p, i).c_str(), path.c_str(), 1) == 1 ? 0 : 1;
    CloseDictionary();
    return refused;
}

// Runs `work` in kProcesses processes at once, each given its number; answers their exit
// statuses, -1 for one that did not exit.
std::vector<int> RunAtOnce(const std::function<int(int)>& work)
{
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        if (child == 0)
            _exit(std::min(work(p), 255));
        children.push_back(child);
    }
    std::vector<int> statuses;
    for (pid_t child : children) {
        int status = 0;
        const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
        statuses.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

TEST_F(SpellTest, ProcessesAddingAtOnceLoseNoWord)
{
    const std::string path = Path("shared.dct");
    MakeDictionary(path.c_str(), 500);
    CloseDictionary();
    for (int refused : RunAtOnce([&](int p) { return AddAsProcess(path, p); }))
        EXPECT_EQ(refused, 0) << "refused adds";
    std::set<std::string> expected = { "A" };
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kWordsEach; ++i)
            expected.insert(WordOf(p, i));
    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.words, expected);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename(), "shared.dct") << "a temporary was left";
}

// Every process adds the same words: each word is added by one of them, which alone answers 1;
// the others find it good, and the count of words stays that of the words stored.
TEST_F(SpellTest, ProcessesAddingOneWordAddItOnce)
{
    constexpr int kSharedWords = 30;
    const std::string path = Path("shared.dct");
    MakeDictionary(path.c_str(), 500);
    CloseDictionary();
    const std::vector<int> added = RunAtOnce([&](int) {
        int count = 0;
        if (OpenDictionary(path.c_str(), 0) == 1)
            for (int i = 0; i < kSharedWords; ++i)
                count += AddWord(WordOf(0, i).c_str(), path.c_str(), 0);
        CloseDictionary();
        return count;
    });
    ASSERT_EQ(std::count(added.begin(), added.end(), -1), 0) << "a process did not exit";
    EXPECT_EQ(std::accumulate(added.begin(), added.end(), 0), kSharedWords);
    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.words.size(), size_t { kSharedWords + 1 }); // and "A"
    EXPECT_EQ(report.wordCount, static_cast<int32_t>(report.words.size()));
}

} // namespace
