// Adding, listing and deleting words: stored order, refusals, the header, both insertion modes
// against a reference set, and listing progress.
#include "SpellTestSupport.h"

#include <testkit/FileBytes.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace spelltest;

namespace {

// Builds small dictionaries through the library's own calls, then checks both the library's
// answers (GoodWord, the word dump) and the file itself, through InspectDictionary or ReadBytes.
// MakeUser leaves its dictionary open for writing, so tests that patch bytes or want it read-only
// close it and open it again. A made dictionary already holds the word A: word counts run one
// above the words added, while the dump, which lists words of two or more letters, leaves A out.
// The dump callback takes no context argument, so its results pass through two file-scope vectors.
class AddWords : public SpellTest { };

std::vector<std::string> g_dumped;
std::vector<int> g_progress;

void Collect(char* word, int progress)
{
    // The copy has to be taken before the padding below, which overwrites the buffer it comes
    // from.
    g_dumped.emplace_back(word);
    g_progress.push_back(progress);
    // The caller may pad the word in place with blanks to 29 characters and a NUL.
    const size_t n = strlen(word);
    // The min keeps the unsigned subtraction from wrapping: a 3-letter word gets 26 blanks, while
    // one of 29 letters or more gets none and is cut by the NUL at index 29.
    std::memset(word + n, ' ', 29 - std::min<size_t>(n, 29));
    word[29] = '\0';
}

std::vector<std::string> DumpAll()
{
    // Both vectors are emptied so that one dump does not run into the next; g_progress stays
    // filled after the return for the progress test to read.
    g_dumped.clear();
    g_progress.clear();
    DumpDictionary(Collect);
    return g_dumped;
}

// The dump shows stored order: a new letter goes in front of its siblings, so T, R and B added
// below CA come back as B, R, T.
TEST_F(AddWords, NewLettersEnterTheirGroupFirst)
{
    const std::string path = MakeUser("user.dct", { "CAT", "CAR", "CAB" });
    EXPECT_EQ(DumpAll(), (std::vector<std::string> { "CAB", "CAR", "CAT" }));
    for (const char* w : { "CAT", "CAR", "CAB" })
        EXPECT_EQ(GoodWord(w), 1) << w;

    const int32_t lastBefore = InspectDictionary(path).last;
    EXPECT_EQ(AddWord("CA", path.c_str(), 0), 1); // a prefix only marks its last node
    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.last, lastBefore);
    // Five is the A that MakeDictionary puts in, the three words of MakeUser, and CA.
    EXPECT_EQ(report.wordCount, 5);
    EXPECT_EQ(GoodWord("CA"), 1);
}

TEST_F(AddWords, RefusesWithoutTouchingTheFile)
{
    const std::string main = MakeUser("main.dct", { "HOUSE" });
    // A dictionary open for writing cannot be opened a second time, so it is closed first and then
    // opened with 1, which makes it read-only.
    CloseDictionary();
    ASSERT_EQ(OpenDictionary(main.c_str(), 1), 1);
    const std::string path = MakeUser("user.dct", { "GARDEN" });
    const std::vector<uint8_t> before = ReadBytes(path);
    // One character more than the 31 a word may have.
    const std::string tooLong(32, 'Q');
    // Digits and characters outside the alphabet would be stored as letters they are not, and
    // the word would be lost: refused like known words.
    const char* refused[] = { "HOUSE", "garden", "X", "", "ABC1",
        "STRA\xE1"
        "E",
        "TAB\tS", "DOT.COM", tooLong.c_str() };
    for (const char* w : refused) {
        SCOPED_TRACE(w);
        EXPECT_EQ(AddWord(w, path.c_str(), 0), 0);
        EXPECT_EQ(AddWord(w, path.c_str(), 1), 0);
    }
    EXPECT_EQ(AddWord("PATH", main.c_str(), 0), 0); // read-only
    EXPECT_EQ(AddWord("PATH", nullptr, 0), 0);
    EXPECT_EQ(AddWord(nullptr, path.c_str(), 0), 0);
    // Compared before the adds below, since the first of them does change the file.
    EXPECT_EQ(ReadBytes(path), before);

    // Refused words leave earlier ones findable: the fault was a second A in the group.
    EXPECT_EQ(AddWord("STRASSE", path.c_str(), 0), 1);
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(AddWord("STRA\xE1"
                      "EN",
                  path.c_str(), 0),
        0);
    EXPECT_EQ(GoodWord("STRASSE"), 1);
    EXPECT_EQ(GoodWord("GARDEN"), 1);
}

TEST_F(AddWords, AccentedLettersAreStoredUpperCase)
{
    const std::string path = MakeUser("user.dct", { "caf\x82", "na\x8Fve-ish" });
    EXPECT_EQ(GoodWord("CAF\x90"), 1);
    EXPECT_EQ(GoodWord("caf\x82"), 1);
    // N joined the root group after C and so stands before it, which lists its word first.
    EXPECT_EQ(DumpAll(), (std::vector<std::string> { "NA\x8FVE-ISH", "CAF\x90" }));
}

TEST_F(AddWords, HeaderIsRewrittenAtOffsetZero)
{
    const std::string path = MakeUser("user.dct", {});
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes[82] = 200; // a damaged offset field must not move the header write
    WriteBytes(path, bytes);
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    ASSERT_EQ(AddWord("WORD", path.c_str(), 0), 1);
    const std::vector<uint8_t> after = ReadBytes(path);
    EXPECT_EQ(after[77], 2); // word count
    EXPECT_EQ(after[82], 0);
    // A header write that followed the damaged field would land on these 86 bytes, one header's
    // length from offset 200. The four new nodes of WORD lie lower, at bytes 89 to 100, so nothing
    // else touches the range.
    EXPECT_TRUE(std::equal(after.begin() + 200, after.begin() + 286, bytes.begin() + 200));
}

// Found by fuzz_spell_write: a word count at its largest wrapped (signed overflow) on the next add.
TEST_F(AddWords, ALargestWordCountDoesNotWrap)
{
    const std::string path = MakeUser("user.dct", {});
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(path);
    // 0x7FFFFFFF with the low byte first, as the header stores it. The add must still succeed and
    // leave the count at this value.
    const uint8_t largest[] = { 0xFF, 0xFF, 0xFF, 0x7F };
    std::copy(std::begin(largest), std::end(largest), bytes.begin() + 77);
    WriteBytes(path, bytes);
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    ASSERT_EQ(AddWord("WORD", path.c_str(), 0), 1);
    const std::vector<uint8_t> after = ReadBytes(path);
    EXPECT_TRUE(std::equal(after.begin() + 77, after.begin() + 81, std::begin(largest)));
}

TEST_F(AddWords, NodeLimitRefusesTheWord)
{
    const std::string path = MakeUser("user.dct", {});
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(path);
    const int32_t last = 63997;
    testkit::PatchLE(bytes, 69, static_cast<uint32_t>(last));
    // Node L ends at byte 86 + 3 * L, and a file shorter than that is refused at the open, before
    // the add could be tried.
    bytes.resize(86 + 3 * last, 0xC0); // nodes past the 500 made are free ones
    WriteBytes(path, bytes);
    ASSERT_EQ(OpenDictionary(path.c_str(), 0), 1);
    EXPECT_EQ(AddWord("ABC", path.c_str(), 0), 0); // 63997 + 3 reaches 64000
    EXPECT_EQ(ReadBytes(path), bytes);
}

// Words over a small alphabet so that they share many prefixes.
std::vector<std::string> RandomWords(std::mt19937& rng, size_t count)
{
    // There is no S here: once AB is stored, AB'S counts as a good word, and adding it would be
    // refused.
    static const std::string kLetters = "ABCDE'-\x80\x8E";
    std::uniform_int_distribution<size_t> length(2, 9), letter(0, kLetters.size() - 1);
    // The set drops duplicates, whose second add would be refused, and hands the words back in
    // ascending byte order, which Order::Ascending relies on.
    std::set<std::string> words;
    while (words.size() < count) {
        std::string w(length(rng), ' ');
        for (char& c : w)
            c = kLetters[letter(rng)];
        words.insert(w);
    }
    return { words.begin(), words.end() };
}

enum class Order { Shuffled, Ascending, Descending, ByFirstLetterDescending };

TEST_F(AddWords, RandomAddsKeepTheTrieSound)
{
    std::mt19937 rng(20260101);
    struct Case {
        const char* name;
        Order order;
        int bulk;
    };
    const Case cases[] = {
        { "single, shuffled", Order::Shuffled, 0 },
        { "bulk, ascending", Order::Ascending, 1 },
        { "bulk, descending", Order::Descending, 1 },
        { "bulk, groups in any order", Order::ByFirstLetterDescending, 1 },
        { "bulk, shuffled", Order::Shuffled, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = RandomWords(rng, 900);
        switch (c.order) {
        case Order::Shuffled:
            std::shuffle(words.begin(), words.end(), rng);
            break;
        case Order::Ascending:
            break;
        case Order::Descending:
            std::reverse(words.begin(), words.end());
            break;
        case Order::ByFirstLetterDescending:
            // The sort is stable, so words with the same first letter stay ascending while the
            // letters themselves run downwards. The casts matter where char is signed: 0x80 and
            // 0x8E would otherwise sort below A.
            std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
                return static_cast<uint8_t>(a[0]) > static_cast<uint8_t>(b[0]);
            });
            break;
        }
        const std::string path = Path(std::string("random-") + std::to_string(c.bulk) + ".dct");
        // The four bulk cases share one file name, and MakeDictionary leaves an existing file
        // alone, so the file of the case before has to go.
        std::filesystem::remove(path);
        CloseDictionary();
        MakeDictionary(path.c_str(), 0);
        std::set<std::string> expected { "A" };
        for (size_t i = 0; i < words.size(); ++i) {
            ASSERT_EQ(AddWord(words[i].c_str(), path.c_str(), c.bulk), 1) << words[i];
            expected.insert(words[i]);
            // Checks the file after words 1, 151, 301 and so on, with the dictionary still open:
            // it must be complete between adds, not just at the end.
            if (i % 150 == 0) {
                const TrieReport mid = InspectDictionary(path);
                ASSERT_EQ(mid.error, "") << "after " << words[i];
                ASSERT_EQ(mid.words, expected) << "after " << words[i];
            }
        }
        const TrieReport report = InspectDictionary(path);
        EXPECT_EQ(report.error, "");
        EXPECT_EQ(report.words, expected);
        EXPECT_EQ(report.wordCount, static_cast<int32_t>(words.size()) + 1);
        for (const std::string& w : words)
            ASSERT_EQ(GoodWord(w.c_str()), 1) << w;
        // The first two have ten letters and the generator stops at nine, and Z is not among its
        // letters; A- may have been drawn, so the answer is taken from the reference set.
        for (const char* absent : { "ABCDEABCDE", "EEEEEEEEEE", "ZZ", "A-" })
            EXPECT_EQ(GoodWord(absent), expected.count(absent) ? 1 : 0) << absent;

        std::vector<std::string> dumped = DumpAll();
        std::sort(dumped.begin(), dumped.end());
        std::vector<std::string> wanted(words);
        std::sort(wanted.begin(), wanted.end());
        // Compared with the added words and not with expected, which also holds the one-letter A
        // that the dump skips.
        EXPECT_EQ(dumped, wanted);
    }
}

TEST_F(AddWords, DumpProgressCountsGroupsWhenSmall)
{
    MakeUser("user.dct", { "AB", "AC" }); // root [A], below it [C, B]
    EXPECT_EQ(DumpAll(), (std::vector<std::string> { "AC", "AB" }));
    // The root is the first group visited and the one below A the second; both words end in the
    // second, so both report 2.
    EXPECT_EQ(g_progress, (std::vector<int> { 2, 2 }));
    DumpDictionary(nullptr);
}

TEST_F(AddWords, DeleteUserWordsKeepsMainDictionaries)
{
    const std::string main = MakeUser("main.dct", { "HOUSE" });
    CloseDictionary();
    ASSERT_EQ(OpenDictionary(main.c_str(), 1), 1);
    // Opened with 0, this is the writable one; DeleteUserWords tells the two apart by how they
    // were opened, not by name.
    const std::string user = MakeUser("user.dct", { "GARDEN" });
    DeleteUserWords();
    EXPECT_FALSE(std::filesystem::exists(user));
    EXPECT_TRUE(std::filesystem::exists(main));
    EXPECT_EQ(GoodWord("HOUSE"), 1);
    EXPECT_EQ(GoodWord("GARDEN"), 0);
    DeleteUserWords(); // nothing writable left: nothing happens
    EXPECT_EQ(GoodWord("HOUSE"), 1);
}

} // namespace
