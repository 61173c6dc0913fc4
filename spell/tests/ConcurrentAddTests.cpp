// Several processes adding words to one user dictionary at once: each add is one turn among
// them, so every acknowledged word is in the file afterwards and nothing else is.
#include "SpellTestSupport.h"

#include <algorithm>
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

// Opens the dictionary and adds process p's words; the exit status counts the refused adds.
[[noreturn]] void AddInChild(const std::string& path, int p)
{
    int refused = 0;
    if (OpenDictionary(path.c_str(), 0) != 1)
        _exit(kWordsEach);
    for (int i = 0; i < kWordsEach; ++i)
        refused += AddWord(WordOf(p, i).c_str(), path.c_str(), 1) == 1 ? 0 : 1;
    CloseDictionary();
    _exit(std::min(refused, 255));
}

TEST_F(SpellTest, ProcessesAddingAtOnceLoseNoWord)
{
    const std::string path = Path("shared.dct");
    MakeDictionary(path.c_str(), 500);
    CloseDictionary();
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            AddInChild(path, p);
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused adds: " << WEXITSTATUS(status);
    }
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
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int added = 0;
            if (OpenDictionary(path.c_str(), 0) == 1)
                for (int i = 0; i < kSharedWords; ++i)
                    added += AddWord(WordOf(0, i).c_str(), path.c_str(), 0);
            CloseDictionary();
            _exit(added);
        }
        children.push_back(child);
    }
    int added = 0;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        added += WEXITSTATUS(status);
    }
    EXPECT_EQ(added, kSharedWords);
    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.words.size(), size_t { kSharedWords + 1 }); // and "A"
    EXPECT_EQ(report.wordCount, static_cast<int32_t>(report.words.size()));
}

} // namespace
