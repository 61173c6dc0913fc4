// Shared test support: a scratch folder with the engine reset around each test, file bytes, and
// an independent reader that checks a dictionary file's trie and lists its words.
#pragma once

#include <jvspell32/jvspell32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace spelltest {

class SpellTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in this test's scratch folder.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // A new, open user dictionary holding the given words (added one at a time).
    std::string MakeUser(const std::string& name, const std::vector<std::string>& words, int nodes = 500);

    std::filesystem::path m_dir;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct TrieReport {
    std::string error; // empty when every invariant holds
    std::set<std::string> words;
    int32_t last = 0;
    int32_t wordCount = 0;
    bool optimized = false;
};

enum class Sharing { Forbidden, Allowed };

// Reads the file with its own code, checks that groups end within 64 nodes and inside L, hold
// each letter once, link only to nodes 1..L that are not free and (unless sharing is allowed)
// have exactly one parent, and collects every word.
TrieReport InspectDictionary(const std::string& path, Sharing sharing = Sharing::Forbidden);

// The ten result slots as strings, empty ones included.
std::vector<std::string> Slots(const char (&results)[10][30]);

} // namespace spelltest
