// Scratch folders, file bytes and the independent dictionary reader used by the tests.
#include "SpellTestSupport.h"

#include <testkit/FileBytes.h>

#include <fstream>
#include <map>
#include <random>

namespace spelltest {

namespace {

// The character of each letter code, written out again here so the tests do not trust the
// library's own table.
char CharacterOfCode(uint8_t code)
{
    // Exactly 64 characters, so the six-bit code below cannot index past the end. Code 26 is the
    // apostrophe, 60 the hyphen, and 61 to 63 are blanks.
    static const std::string kAlphabet = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ'`")
        + "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96"
        + "\x98\x99\x9A\xA0\xA1\xA2\xA3\xA4\xA5-   ";
    return kAlphabet[code & 0x3F];
}

class Inspector {
public:
    Inspector(const std::vector<uint8_t>& bytes, Sharing sharing)
        : m_bytes(bytes)
        , m_sharing(sharing)
    {
    }

    TrieReport Run()
    {
        TrieReport r;
        if (m_bytes.size() < 86 || m_bytes[68] != 0x1A)
            return Fail(r, "bad header");
        r.last = Int(69);
        r.wordCount = Int(77);
        r.optimized = m_bytes[81] != 0;
        m_last = r.last;
        // Node n occupies bytes 83 + 3n to 85 + 3n, so L = 7 needs 107 bytes. Testing L below 1
        // first keeps a negative value out of the size_t cast.
        if (m_last < 1 || m_bytes.size() < 86 + 3 * static_cast<size_t>(m_last))
            return Fail(r, "L outside the file");
        std::string word;
        Walk(1, word, r, 0);
        return r;
    }

private:
    int32_t Int(size_t at) const
    {
        // The top byte is shifted as unsigned because 0x80 or more would not fit a signed int.
        return static_cast<int32_t>(m_bytes[at] | m_bytes[at + 1] << 8 | m_bytes[at + 2] << 16
            | static_cast<uint32_t>(m_bytes[at + 3]) << 24);
    }
    uint16_t Child(int32_t n) const
    {
        return static_cast<uint16_t>(m_bytes[83 + 3 * n] | m_bytes[84 + 3 * n] << 8);
    }
    uint8_t Letter(int32_t n) const { return m_bytes[85 + 3 * n]; }

    static TrieReport& Fail(TrieReport& r, const std::string& what)
    {
        // The first failure is kept: callers up the recursion carry on with their own nodes and
        // may fail again.
        if (r.error.empty())
            r.error = what;
        return r;
    }

    // Goes depth first through one group and the groups below it, with word holding the letters on
    // the path from the root.
    void Walk(int32_t group, std::string& word, TrieReport& r, int depth)
    {
        // With sharing allowed, this is what ends a link that loops back to an ancestor.
        if (depth > 32)
            return void(Fail(r, "trie deeper than 32"));
        if (m_sharing == Sharing::Forbidden && m_parents[group]++ > 0)
            return void(Fail(r, "group " + std::to_string(group) + " has two parents"));
        std::set<uint8_t> codes;
        for (int32_t n = group;; ++n) {
            // Tested before the node is read, so reads stay within the size Run checked. A group
            // at 3 may run to node 66.
            if (n > m_last || n - group >= 64)
                return void(Fail(r, "group " + std::to_string(group) + " has no end"));
            const uint8_t letter = Letter(n);
            const uint16_t child = Child(n);
            if (child == 65000)
                return void(Fail(r, "free node " + std::to_string(n) + " in use"));
            if (!codes.insert(letter & 0x3F).second)
                return void(Fail(r, "letter twice in group " + std::to_string(group)));
            word.push_back(CharacterOfCode(letter));
            // 0x80 ends a word, 0x40 ends the group and the low six bits are the letter: 0xD3 is T
            // with both marks.
            if (letter & 0x80)
                r.words.insert(word);
            if (child != 0) {
                if (child > m_last)
                    return void(Fail(r, "link past L at node " + std::to_string(n)));
                Walk(child, word, r, depth + 1);
            }
            word.pop_back();
            // Tested after the descent, so the last node's own child group is walked too.
            if (letter & 0x40)
                return;
        }
    }

    const std::vector<uint8_t>& m_bytes;
    Sharing m_sharing;
    int32_t m_last = 0;
    std::map<int32_t, int> m_parents;
};

} // namespace

void SpellTest::SetUp()
{
    CloseDictionary();
    NoCache();
    // Seeded once per process and then advanced, so each test draws a new folder name.
    static std::mt19937_64 names { std::random_device {}() };
    m_dir = std::filesystem::temp_directory_path() / ("jvspell32-" + std::to_string(names()));
    std::filesystem::create_directories(m_dir);
}

void SpellTest::TearDown()
{
    // The dictionary is closed before its folder goes, since Windows normally refuses to delete a
    // file held open. A failed removal is ignored.
    CloseDictionary();
    NoCache();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string SpellTest::MakeUser(const std::string& name, const std::vector<std::string>& words, int nodes)
{
    const std::string path = Path(name);
    MakeDictionary(path.c_str(), nodes);
    // A failed add is reported but does not stop the rest, and the path is still returned.
    for (const std::string& w : words)
        EXPECT_EQ(AddWord(w.c_str(), path.c_str(), 0), 1) << w;
    return path;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    return testkit::ReadWhole<std::vector<uint8_t>>(path);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps 0x0A bytes from being expanded on Windows. The stream closes on return, so
    // the file can be reopened at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TrieReport InspectDictionary(const std::string& path, Sharing sharing)
{
    return Inspector(ReadBytes(path), sharing).Run();
}

std::vector<std::string> Slots(const char (&results)[10][30])
{
    std::vector<std::string> out;
    for (const auto& slot : results)
        out.emplace_back(slot, strnlen(slot, 30));
    return out;
}

} // namespace spelltest
