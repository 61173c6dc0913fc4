// A dictionary's checked header fields (its last node, its allocated count, its word count, its
// optimised flag and its header offset) set to 0, 1, one up, one down, 0xFF and 0x7FFFFFFF, in a
// user dictionary and an optimised one: each copy is refused at the open, or reads every word the
// whole file holds and takes a new word, after which it reads them all.
#include "SpellTestSupport.h"

#include <testkit/SweptValues.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace spelltest;

class DictionarySweep : public SpellTest { };

std::vector<std::string> g_sweptWords;

void CollectSweptWord(char* word, int)
{
    g_sweptWords.emplace_back(word);
}

// The words of the open dictionaries, sorted.
std::vector<std::string> Dumped()
{
    g_sweptWords.clear();
    DumpDictionary(CollectSweptWord);
    std::sort(g_sweptWords.begin(), g_sweptWords.end());
    return g_sweptWords;
}

struct HeaderField {
    const char* what;
    size_t offset;
    size_t width;
};

constexpr HeaderField kFields[] = { { "last node", 69, 4 }, { "allocated", 73, 4 }, { "words", 77, 4 },
    { "optimised", 81, 1 }, { "header offset", 82, 4 } };

TEST_F(DictionarySweep, EveryHeaderFieldIsRefusedOrReadsEveryWord)
{
    const std::vector<std::string> words { "CAT", "CATS", "DOG", "HOUSE", "MOUSE", "ZEBRA" };
    size_t cases = 0;
    size_t refused = 0;
    for (const bool optimised : { false, true }) {
        SCOPED_TRACE(optimised ? "optimised" : "user");
        const std::string path = MakeUser(optimised ? "optimised.dct" : "user.dct", words);
        if (optimised) {
            ASSERT_EQ(NewOptimize(path.c_str(), nullptr), 1);
        }
        const std::vector<std::string> whole = Dumped();
        CloseDictionary();
        const std::vector<uint8_t> bytes = ReadBytes(path);
        for (const HeaderField& field : kFields) {
            uint32_t held = 0;
            std::memcpy(&held, bytes.data() + field.offset, field.width);
            for (const uint32_t value : testkit::SweptValuesOfWidth(held, field.width)) {
                SCOPED_TRACE(std::string(field.what) + " set to " + std::to_string(value));
                std::vector<uint8_t> copy = bytes;
                std::memcpy(copy.data() + field.offset, &value, field.width);
                const std::string copyPath = Path("copy.dct");
                WriteBytes(copyPath, copy);
                ++cases;
                if (OpenDictionary(copyPath.c_str(), 0) == 0) {
                    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
                    ++refused;
                    continue;
                }
                EXPECT_EQ(Dumped(), whole);
                // Saved again with a word more, it reads every word and the new one.
                EXPECT_EQ(AddWord("GIRAFFE", copyPath.c_str(), 0), 1);
                CloseDictionary();
                ASSERT_EQ(OpenDictionary(copyPath.c_str(), 0), 1);
                std::vector<std::string> more = whole;
                more.push_back("GIRAFFE");
                std::sort(more.begin(), more.end());
                EXPECT_EQ(Dumped(), more);
                CloseDictionary();
            }
        }
    }
    EXPECT_EQ(cases, 49u);
    EXPECT_GT(refused, 0u);
}

} // namespace
