// Two spelltool processes adding to one dictionary that neither found: one makes it and the
// other adds to it. Every word either reports added is in the dictionary afterwards; a maker
// none of whose words went in removes the file only while it still holds no word; and neither
// is told the dictionary is full.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using WordSet = std::set<std::string>;

class ConcurrentAdds : public tooltest::ToolTest {
protected:
    std::string Text(const std::string& name) const { return testkit::ReadWhole(Path(name)); }

    // The words a run reported as added, in the dictionary's upper case.
    WordSet Acknowledged(const std::string& name) const
    {
        std::istringstream lines(Text(name));
        WordSet words;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("added ", 0) == 0) {
                std::string word = line.substr(6);
                for (char& c : word)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                words.insert(word);
            }
        return words;
    }

    int AddedLines(const std::string& name) const
    {
        std::istringstream lines(Text(name));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.rfind("added ", 0) == 0 ? 1 : 0;
        return count;
    }

    // The words the round's dump listed.
    WordSet Dictionary() const
    {
        std::istringstream lines(Text("dump.out"));
        WordSet words;
        for (std::string word; std::getline(lines, word);)
            words.insert(word);
        return words;
    }
};

// Rounds alike in their words: both add the same word (the second finds it known, says so and,
// if it made the file, must not remove it), or each its own (both make the file at once).
TEST_F(ConcurrentAdds, NoAcknowledgedWordIsLost)
{
    const std::pair<const char*, const char*> kWords[] = { { "cats", "cats" }, { "cats", "dogs" } };
    const std::string dict = Path("user.dct");
    for (int round = 0; round < 200; ++round) {
        const auto& [first, second] = kWords[round % 2];
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << first << ", " << second);
        const std::string add = ToolPath() + " add " + dict + " ";
        Shell("rm -f " + dict + "; " + add + first + " > " + Path("1.out") + " 2> " + Path("1.err") + " & "
            + add + second + " > " + Path("2.out") + " 2> " + Path("2.err") + "; wait; " + ToolPath()
            + " dump " + dict + " > " + Path("dump.out"));
        WordSet acknowledged = Acknowledged("1.out");
        acknowledged.merge(Acknowledged("2.out"));
        ASSERT_FALSE(acknowledged.empty()) << Text("1.err") << Text("2.err");
        const WordSet stored = Dictionary();
        for (const std::string& word : acknowledged)
            ASSERT_TRUE(stored.count(word)) << word << " was reported added but is not in the dictionary\n"
                                            << Text("1.err") << Text("2.err");
        for (const char* err : { "1.err", "2.err" })
            ASSERT_EQ(Text(err).find("full"), std::string::npos) << Text(err);
        if (std::string_view(first) == second) {
            // Only the process that added the word says so; the other finds it known.
            ASSERT_EQ(AddedLines("1.out") + AddedLines("2.out"), 1) << Text("1.out") << Text("2.out");
            ASSERT_NE(
                (Text("1.err") + Text("2.err")).find("not added cats: already known"), std::string::npos)
                << Text("1.err") << Text("2.err");
        }
    }
}

} // namespace
