// spelltool killed inside its writes: each system call that touches the dictionary or its
// temporary file is in turn the point where SIGKILL arrives (strace's fault injection counts the
// calls of one kind and kills the process on entry to the nth; the temporary has no fixed name,
// so the calls on its folder stand for it). Whatever the point, the dictionary holds its old
// words or its new ones, never a mix, and the next add works.
#include "ToolRun.h"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

namespace {

// The system calls that change the files, and the opens and closes around them, each swept on
// its own. A kill before a read or a seek leaves the files as one before the next of these does.
const char* const kCalls[] = { "openat", "write", "fsync", "/^rename", "close", "/^unlink" };

using WordSet = std::set<std::string>;

class KilledWrites : public tooltest::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        if (Shell(Strace("-f -o /dev/null") + "true").code != 0)
            GTEST_SKIP() << "strace cannot run here";
    }

    // The words spelltool dump lists, or nothing when the file is missing or cannot be read.
    std::optional<WordSet> Words(const std::string& path) const
    {
        const ToolResult dump = Tool("dump " + path);
        if (dump.code != 0)
            return std::nullopt;
        std::istringstream lines(dump.out);
        WordSet words;
        for (std::string word; std::getline(lines, word);)
            words.insert(word);
        return words;
    }

    // Kills `spelltool arguments` at each call in turn until one run completes; after each kill
    // the dictionary must hold one of the allowed word sets (none: the file may be missing).
    void Sweep(const std::optional<WordSet>& before, const std::string& arguments,
        const std::vector<std::optional<WordSet>>& allowed, const WordSet& done)
    {
        const std::string dict = Path("user.dct");
        std::vector<uint8_t> start;
        if (before) {
            std::string words;
            for (const std::string& word : *before)
                words += " " + word;
            ASSERT_EQ(Tool("add " + dict + words).code, 0);
            start = testkit::ReadWhole<std::vector<uint8_t>>(dict);
        }
        int kills = 0;
        for (const char* call : kCalls) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << arguments << ": killed at " << call << " " << n);
                ASSERT_LT(n, 200);
                std::filesystem::remove_all(m_dir);
                std::filesystem::create_directories(m_dir);
                if (before)
                    WriteFile(dict, start);
                const ToolResult run
                    = Shell(Strace("-f -o /dev/null -P " + dict + " -P " + m_dir.string()
                                + " -e inject=" + call + ":signal=KILL:when=" + std::to_string(n))
                        + ToolPath() + " " + arguments);
                const std::optional<WordSet> words = Words(dict);
                if (run.code != 128 + 9) {
                    EXPECT_EQ(run.code, 0) << run.err;
                    EXPECT_EQ(words, done);
                    break;
                }
                ++kills;
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), words), allowed.end());
                // Whatever a killed run left beside the dictionary does not stop the next one.
                EXPECT_EQ(Tool("add " + dict + " kiwi").out, "added kiwi\n");
            }
        }
        EXPECT_GT(kills, 5);
    }

    std::string Dict() const { return Path("user.dct"); }
};

const WordSet kFruit = { "APPLE", "APRICOT", "BANANA", "CHERRY", "DATE", "FIG", "GRAPE", "MANGO", "PEAR" };

WordSet With(WordSet words, const std::string& word)
{
    words.insert(word);
    return words;
}

TEST_F(KilledWrites, AddingAWord)
{
    // APT enters a group near the front: every node after it moves.
    Sweep(kFruit, "add " + Dict() + " apt", { kFruit, With(kFruit, "APT") }, With(kFruit, "APT"));
}

TEST_F(KilledWrites, AddingToANewDictionary)
{
    // Killed after the make and before the add, the new dictionary is there without words.
    Sweep(std::nullopt, "add " + Dict() + " apt", { std::nullopt, WordSet {}, WordSet { "APT" } }, { "APT" });
}

TEST_F(KilledWrites, Optimising)
{
    Sweep(kFruit, "optimize " + Dict(), { kFruit }, kFruit);
}

} // namespace
