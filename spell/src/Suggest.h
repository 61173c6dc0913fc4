// The suggestion search shared by the three modes: a sound-key-pruned walk over every open
// dictionary, scoring by similarity, the ten best candidates, and splits into two known words.
#pragma once

#include "Operations.h"
#include "Similarity.h"

#include <array>
#include <string>
#include <string_view>

namespace spell {

class Engine;
struct Dictionary;

class SuggestionSearch {
public:
    static constexpr int kSlots = SPELL_RESULT_SLOTS;
    static constexpr int kSlotSize = SPELL_RESULT_SLOT_SIZE;
    static constexpr size_t kMaxCandidate = kSlotSize - 1;

    enum class SplitScoring { Letters, Phonemes };

    SuggestionSearch(Engine& engine, char* results)
        : m_engine(engine)
        , m_results(results)
    {
    }

    // Returns false when Escape stopped the search; the slots hold what was found either way.
    bool Run(std::string_view word, std::string_view firstLetters, SplitScoring splitScoring);

    // Files a candidate by score: higher first, ties after earlier finds, each word once.
    void File(std::string_view candidate, unsigned score);
    void AddCandidate(std::string_view candidate, std::string_view word);

private:
    struct Candidate {
        std::string word;
        unsigned score = 0;
    };

    void Walk(const Dictionary& dict, int32_t group, std::string& buffer, int64_t& budget);
    void Split(std::string_view word, SplitScoring scoring);
    bool EscapePressed();
    void CopyOut();

    Engine& m_engine;
    char* m_results;
    std::array<Candidate, kSlots> m_list;
    int m_count = 0;
    bool m_escape = false;
    SoundKeyText m_key {};
    std::string m_word;
};

// The first letters to try for a word's (upper-case) first character in each mode.
std::string_view FirstLetters(SuggestMode mode, char first);

} // namespace spell
