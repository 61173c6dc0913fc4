// Dictionary files: the made file byte for byte, opening, the node cache and the lookup rules,
// and damaged files that must not crash any operation.
#include "SpellTestSupport.h"

#include <testkit/FileBytes.h>

#include <windows.h>

#include <algorithm>

using namespace spelltest;

namespace {

// Pins down the dictionary file format and how the library opens and reads it. A file is an
// 86-byte header followed by 3-byte nodes, so node n starts at 83 + 3 * n: a 16-bit link to its
// child group, then a byte with the letter and two flag bits. The header keeps the number of the
// last node in use, L, at offset 69. Tests make a sound file, close it, patch or cut its bytes and
// open the result, with 0 for a writable user dictionary or 1 for a shared, read-only one.
class DictionaryFile : public SpellTest { };

TEST_F(DictionaryFile, MadeDictionaryHasTheFixedHeaderAndFreeNodes)
{
    const std::string path = Path("user.dct");
    MakeDictionary(path.c_str(), 500);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // 86 header bytes and 500 nodes of 3 bytes.
    ASSERT_EQ(bytes.size(), 1586u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 22), "User Dictionary     \r\n");
    EXPECT_EQ(bytes[63], '\r');
    EXPECT_EQ(bytes[64], '\n');
    EXPECT_EQ(bytes[65], 0);
    EXPECT_EQ(bytes[66], 0);
    EXPECT_EQ(bytes[67], 0);
    const std::vector<uint8_t> fields(bytes.begin() + 68, bytes.begin() + 86);
    // In order: the end-of-title mark, last node 1, 500 nodes allocated (0x1F4), word count 1, the
    // optimised flag, and the header offset.
    const std::vector<uint8_t> want = { 0x1A, 1, 0, 0, 0, 0xF4, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(fields, want);
    // Node 1 is the word A: no child, letter 0, and both flag bits (0xC0) set, since it ends a
    // word and its group. Node 2 is free, which its link 0xFDE8 (65000) shows.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 86, bytes.begin() + 92),
        (std::vector<uint8_t> { 0, 0, 0xC0, 0xE8, 0xFD, 0xC0 }));
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t> { 0xE8, 0xFD, 0xC0 }));

    const TrieReport report = InspectDictionary(path);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.words, std::set<std::string> { "A" });
}

TEST_F(DictionaryFile, NodeCountZeroWritesHeaderAndNodeOne)
{
    const std::string path = Path("empty.dct");
    MakeDictionary(path.c_str(), 0);
    // Node 1 is written even for a count of zero, which gives 86 + 3 bytes. The add below then has
    // no free node to use and must make the file grow.
    EXPECT_EQ(ReadBytes(path).size(), 89u);
    EXPECT_EQ(AddWord("WORD", path.c_str(), 0), 1); // it is open for writing
}

TEST_F(DictionaryFile, MakeLeavesAnExistingFileAlone)
{
    const std::string path = Path("taken.dct");
    WriteBytes(path, { 'k', 'e', 'e', 'p' });
    MakeDictionary(path.c_str(), 500);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t> { 'k', 'e', 'e', 'p' }));
    // MakeDictionary opens what it makes, so a refused add shows that it did not open the file it
    // found.
    EXPECT_EQ(AddWord("WORD", path.c_str(), 0), 0); // nothing of that name is open
}

TEST_F(DictionaryFile, OpenRefusesFilesWithoutTheMarkAndClosesThem)
{
    const std::string good = MakeUser("good.dct", { "DOG" });
    CloseDictionary();
    std::vector<uint8_t> bytes = ReadBytes(good);
    const std::string badMark = Path("mark.dct"), shortFile = Path("short.dct");
    bytes[68] = 0x1B;
    WriteBytes(badMark, bytes);
    // 85 bytes is one short of a full header.
    WriteBytes(shortFile, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 85));

    for (const std::string& path : { badMark, shortFile, Path("missing.dct"), std::string() }) {
        SCOPED_TRACE(path);
        // The empty path is passed as a null name here and as an empty name in the call below, so
        // both forms are tried.
        EXPECT_EQ(OpenDictionary(path.empty() ? nullptr : path.c_str(), 0), 0);
        EXPECT_EQ(OpenDictionary(path.c_str(), 1), 0);
    }
    // Left closed: deleting it at once succeeds, and so does making it anew.
    EXPECT_TRUE(DeleteFileA(badMark.c_str()));
    // This works only because the file was deleted: MakeDictionary would have left an existing one
    // as it was.
    MakeDictionary(badMark.c_str(), 10);
    EXPECT_EQ(AddWord("CAT", badMark.c_str(), 0), 1);
}

TEST_F(DictionaryFile, UserDictionaryIsNotSharedButMainDictionariesAre)
{
    const std::string path = MakeUser("user.dct", { "DOG" });
    // MakeUser still has the file open for writing, and that excludes a second open. After the
    // close, opening with 1 succeeds twice in a row.
    EXPECT_EQ(OpenDictionary(path.c_str(), 0), 0);
    CloseDictionary();
    EXPECT_EQ(OpenDictionary(path.c_str(), 1), 1);
    EXPECT_EQ(OpenDictionary(path.c_str(), 1), 1);
    EXPECT_EQ(GoodWord("DOG"), 1);
}

TEST_F(DictionaryFile, LookupRules)
{
    // Each word is looked up with no dictionary open and again with the words below stored.
    // One-character words such as A or ? are good either way; a word ending in 'S is good when the
    // part before it is, and that part must not be empty.
    struct Case {
        const char* word;
        int withoutDictionaries, withDog;
    };
    const char longDog[] = "DOGDOGDOGDOGDOGDOGDOGDOGDOGDOGDOG"; // 33 characters
    const Case cases[] = {
        { "A", 1, 1 },
        { "x", 1, 1 },
        { "\x82", 1, 1 },
        { "5", 0, 0 },
        { "", 0, 0 },
        { "DOG", 0, 1 },
        { "dog", 0, 1 },
        { "DoG", 0, 1 },
        { "DOG'S", 0, 1 },
        { "dog's", 0, 1 },
        { "DOGS", 0, 0 },
        { "DO", 0, 0 },
        { "ABC1", 0, 0 },
        { "DOG1", 0, 0 },
        { "'S", 0, 0 },
        { "D?G", 0, 0 }, // no alphabet character: before, it read as the A of DAG
        { "DO\xE1", 0, 0 },
        { "?", 1, 1 },
        { longDog, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GoodWord(c.word), c.withoutDictionaries);
    }
    EXPECT_EQ(GoodWord(nullptr), 0);
    // The other words are there to catch wrong matches: D?G must not be found as DAG nor DO\xE1 as
    // DOA, and the 31-letter word is the start of longDog, so a lookup that cut long words to fit
    // would find it.
    MakeUser("user.dct", { "DOG", "DAG", "DOA", "DOGDOGDOGDOGDOGDOGDOGDOGDOGDOGD" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GoodWord(c.word), c.withDog);
    }
}

// Two files whose nodes lie at the same offsets: each answers from its own nodes.
TEST_F(DictionaryFile, CacheKeepsDictionariesApart)
{
    const std::string cat = MakeUser("cat.dct", { "CAT" });
    const std::string dog = MakeUser("dog.dct", { "DOG" });
    CloseDictionary();
    CacheStart();
    ASSERT_EQ(OpenDictionary(cat.c_str(), 1), 1);
    ASSERT_EQ(OpenDictionary(dog.c_str(), 1), 1);
    EXPECT_EQ(GoodWord("CAT"), 1);
    EXPECT_EQ(GoodWord("DOG"), 1);
    // CAG and DOT would be found only if a lookup mixed nodes of the two files, such as C and A
    // from one and G from the other.
    EXPECT_EQ(GoodWord("CAG"), 0);
    EXPECT_EQ(GoodWord("DOT"), 0);

    // Closed and reopened over other contents without restarting the cache: no stale lines.
    CloseDictionary();
    // The same name now holds the other file's nodes at the same offsets, so a node kept from
    // before the close would still answer for CAT.
    WriteBytes(cat, ReadBytes(dog));
    ASSERT_EQ(OpenDictionary(cat.c_str(), 1), 1);
    EXPECT_EQ(GoodWord("CAT"), 0);
    EXPECT_EQ(GoodWord("DOG"), 1);
}

// A file shorter than its header says holds only part of its words: every word in the lost
// part would be reported misspelt. It is damaged and refused, whichever way it is opened.
TEST_F(DictionaryFile, FilesThatDisagreeWithTheirHeaderAreRefusedAsDamaged)
{
    // With a node count of 0 the file has no spare nodes, so any cut removes one in use. The 17
    // nodes are five root letters (A, C, D, H, Z) and 2 + 2 + 4 + 4 below them.
    const std::string source = MakeUser("source.dct", { "CAT", "DOG", "HORSE", "ZEBRA" }, 0);
    CloseDictionary();
    const std::vector<uint8_t> sound = ReadBytes(source);
    ASSERT_EQ(sound.size(), 86u + 3 * 17);
    const auto withLast = [&](int32_t last) {
        std::vector<uint8_t> b = sound;
        testkit::PatchLE(b, 69, static_cast<uint32_t>(last));
        return b;
    };
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The values of L sit at the edges: 18 is one more than the 17 nodes present, and 0x10000 is
    // one more than a 16-bit link can hold.
    const Damage damages[] = {
        { "cut to its header", std::vector<uint8_t>(sound.begin(), sound.begin() + 86) },
        { "cut in half", std::vector<uint8_t>(sound.begin(), sound.begin() + 86 + 3 * 8) },
        { "cut inside the last node", std::vector<uint8_t>(sound.begin(), sound.end() - 1) },
        { "L past the end", withLast(18) },
        { "L zero", withLast(0) },
        { "L negative", withLast(-5) },
        { "L past what a link reaches", withLast(0x10000) },
        { "no end-of-title mark",
            [&] {
                std::vector<uint8_t> b = sound;
                b[68] = 0x1B;
                return b;
            }() },
        { "shorter than a header", std::vector<uint8_t>(sound.begin(), sound.begin() + 85) },
    };
    const std::string path = Path("damaged.dct");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        WriteBytes(path, d.bytes);
        for (int cached : { 1, 0 }) {
            // Cleared before each open so that an error left by an earlier call cannot pass for
            // this one's.
            SetLastError(0);
            EXPECT_EQ(OpenDictionary(path.c_str(), cached), 0);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        }
    }
    // Longer than the nodes in use is sound: free nodes, or nodes left behind L.
    std::vector<uint8_t> longer = sound;
    // Four nodes are appended while L stays 17, so the file is longer than its header needs.
    longer.resize(sound.size() + 3 * 4, 0xC0);
    WriteBytes(path, longer);
    ASSERT_EQ(OpenDictionary(path.c_str(), 1), 1);
    EXPECT_EQ(GoodWord("ZEBRA"), 1);

    SetLastError(0);
    EXPECT_EQ(OpenDictionary(Path("missing.dct").c_str(), 1), 0);
    // A missing file has its own error, which lets a caller tell it from a damaged one.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A name the library would have to cut names another file: it is refused, and nothing is made
// under the cut name.
TEST_F(DictionaryFile, NamesLongerThan260BytesAreRefused)
{
    // Deep enough that names below it reach 260 bytes, however long the scratch folder's own path.
    const size_t depth = 220 - std::min<size_t>(m_dir.string().size(), 200);
    const std::filesystem::path folder = m_dir / std::string(depth, 'f');
    std::filesystem::create_directories(folder);
    const std::string base = (folder / "").string();
    ASSERT_LT(base.size(), 250u);
    const std::string fits = base + std::string(260 - base.size(), 'n');
    const std::string tooLong = fits + "x";

    SetLastError(0);
    MakeDictionary(tooLong.c_str(), 500);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    // Cut to 260 bytes, tooLong is exactly fits, so a shortened name would have left a file in
    // this folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(AddWord("WORD", tooLong.c_str(), 0), 0);

    MakeDictionary(fits.c_str(), 500);
    ASSERT_EQ(AddWord("WORD", fits.c_str(), 0), 1);
    CloseDictionary();
    // Both names now exist: the refusals below cannot come from a missing file, and an open that
    // cut the name would succeed on fits.
    std::filesystem::copy_file(fits, tooLong);
    for (int cached : { 0, 1 }) {
        SetLastError(0);
        EXPECT_EQ(OpenDictionary(tooLong.c_str(), cached), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    }
    EXPECT_EQ(OpenDictionary(fits.c_str(), 1), 1);
    EXPECT_EQ(GoodWord("WORD"), 1);
}

// Damaged files: truncated, groups without an end, links outside 1..L, loops, absurd counts.
TEST_F(DictionaryFile, DamagedFilesAreAnsweredWithoutCrashing)
{
    const std::string source = MakeUser("source.dct", { "CAT", "CATS", "DOG", "DOGMA", "HAT" }, 0);
    CloseDictionary();
    const std::vector<uint8_t> sound = ReadBytes(source);
    // Takes the bytes by value, so the sound copy stays as it was for the next case.
    const auto setNode = [](std::vector<uint8_t> b, int n, int child, int letter) {
        testkit::PatchLE(b, 83 + 3 * n, static_cast<uint16_t>(child));
        b[85 + 3 * n] = static_cast<uint8_t>(letter);
        return b;
    };
    const auto setLast = [](std::vector<uint8_t> b, int32_t last) {
        testkit::PatchLE(b, 69, static_cast<uint32_t>(last));
        return b;
    };
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The file is at least as long as each L here asks for, so the length check at the open does
    // not stop these; the damage lies in the links and flags. Links to 9000 or beyond L = 3 point
    // outside the nodes in use, and node 1 linking to itself makes a loop.
    std::vector<Damage> damages = {
        { "L below the nodes in use", setLast(sound, 3) },
        { "root group without end", setNode(sound, 1, 2, 0x03) },
        { "link past L", setNode(sound, 1, 9000, 0x42) },
        { "group links to itself", setNode(sound, 1, 1, 0x42) },
    };
    std::vector<uint8_t> noEnds = sound;
    // The mask 0x3F keeps the letter and clears both flag bits in every node, so nothing but L
    // bounds a walk along a group.
    for (size_t n = 1; 83 + 3 * n + 2 < noEnds.size(); ++n)
        noEnds[85 + 3 * n] &= 0x3F;
    damages.push_back({ "no group ends anywhere", noEnds });

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const std::string path = Path("damaged.dct");
        for (int cached : { 1, 0 }) {
            // The dictionary from the pass before is closed before its file is written over, and
            // the cache is set anew for this pass.
            CloseDictionary();
            NoCache();
            if (cached)
                CacheStart();
            WriteBytes(path, d.bytes);
            // Refusing the file is an acceptable answer too; if it opens, the calls below need
            // only return, and their results are not checked.
            if (OpenDictionary(path.c_str(), cached) == 0)
                continue;
            GoodWord("CATS");
            GoodWord("DOGMA");
            // Ten result slots of 30 bytes, passed as one flat buffer.
            char results[10][30];
            SuggestWords("CATT", &results[0][0]);
            SuggestPho("DOGG", &results[0][0]);
            DumpDictionary([](char*, int) {});
            // Only a dictionary opened with 0 can be written, so adding and optimising are left to
            // that pass.
            if (!cached) {
                AddWord("BIRD", path.c_str(), 0);
                NewOptimize(path.c_str(), nullptr);
            }
        }
    }
}

} // namespace
