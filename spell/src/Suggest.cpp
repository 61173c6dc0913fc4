// The suggestion search and the three suggestion entry points.
#include "Suggest.h"

#include "Alphabet.h"
#include "Engine.h"
#include "Phonemes.h"

#include <win32/User.h>

#include <algorithm>
#include <cstring>

namespace spell {

namespace {

bool SameWordNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// AddCandidate strips only the candidate, so DON'T scores 100 against a typed DONT.
std::string WithoutApostrophes(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '\'')
            out.push_back(c);
    return out;
}

// Look-alike characters that text recognition confuses with letters.
std::string OcrPreMap(std::string_view word)
{
    std::string out;
    for (char c : word) {
        switch (c) {
        case '!':
        case '1':
        case '7':
            out += "LI";
            break;
        case '0':
            out += 'O';
            break;
        case '2':
            out += 'L';
            break;
        case '3':
        case '4':
        case '9':
            out += 'G';
            break;
        case '5':
            out += 'S';
            break;
        case '6':
        case '8':
            out += 'B';
            break;
        case '+':
            out += 'T';
            break;
        default:
            out += c;
            break;
        }
    }
    // Each "LI" lengthens the word; the search key stays within the 31-character limit.
    if (out.size() > kMaxWord)
        out.resize(kMaxWord);
    return out;
}

// Split uses this to decide when a single letter may stand as a word, because Lookup accepts any
// single character except a digit.
bool IsAOrI(char c)
{
    return c == 'A' || c == 'I';
}

} // namespace

bool SuggestionSearch::Run(std::string_view word, std::string_view firstLetters, SplitScoring splitScoring)
{
    m_count = 0;
    m_escape = false;
    m_word = std::string(word);
    GetAsyncKeyState(VK_ESCAPE); // forget a press from before the search

    // The codes are computed once for the word. The loop below replaces only the first character,
    // so each pass looks for words with another initial but the same codes.
    m_key = SoundKey(m_key, word, KeyPad::Nul);
    for (char letter : firstLetters) {
        if (m_escape)
            break;
        m_key[0] = letter;
        for (const auto& dict : m_engine.list) {
            std::string buffer;
            // Each dictionary gets a fresh budget for each first letter, which bounds the nodes
            // visited even if links form a loop.
            int64_t budget = dict->WalkBudget();
            Walk(*dict, 1, buffer, budget);
            if (EscapePressed())
                break;
        }
    }
    Split(m_word, splitScoring);
    CopyOut();
    return !m_escape;
}

// Visits the group depth first. The buffer holds the letters on the path to this group, and it is
// cut back to p after each use so that sibling nodes start from the same prefix.
void SuggestionSearch::Walk(const Dictionary& dict, int32_t group, std::string& buffer, int64_t& budget)
{
    if (EscapePressed())
        return;
    const size_t p = buffer.size();
    ForEachInGroup(dict, group, [&](int32_t, DictNode node) {
        // Returning false ends only this group's scan, but the shared budget stays negative, so
        // the callers' scans stop at their next node too.
        if (--budget < 0)
            return false;
        // A word is filed before the key test below, so its last letter is not checked against the
        // key; only the prefix leading to it was.
        if (node.EndsWord() && p < kMaxCandidate) {
            buffer.push_back(CharacterOf(node.letter));
            AddCandidate(buffer, m_word);
            buffer.resize(p);
        }
        // Only paths that can still end in a word that fits a result slot are followed.
        if (dict.LinkValid(node.child) && p + 1 < kMaxCandidate) {
            buffer.push_back(CharacterOf(node.letter));
            // For LETTER the key is L, 3, 6. The prefix LE has only L, is padded from the key and
            // is followed; LS gives L, 2 and is dropped with everything below it.
            if (SoundKey(m_key, buffer, KeyPad::FromTarget) == m_key)
                Walk(dict, node.child, buffer, budget);
            buffer.resize(p);
        }
        return true;
    });
}

void SuggestionSearch::AddCandidate(std::string_view candidate, std::string_view word)
{
    File(candidate, Similarity(WithoutApostrophes(candidate), word));
}

// Keeps the list sorted by falling score, with equal scores in order of arrival. If the list holds
// 85 and 66, a new 70 takes the second place and 66 moves to the third. A repeated word is dropped
// if its earlier copy is met before the new one's place is found.
void SuggestionSearch::File(std::string_view candidate, unsigned score)
{
    if (candidate.size() > kMaxCandidate)
        return; // a result slot cannot hold it
    // The loop below compares with filled entries and needs at least one.
    if (m_count == 0) {
        m_list[0] = Candidate { std::string(candidate), score };
        m_count = 1;
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (SameWordNoCase(m_list[i].word, candidate))
            return;
        if (score > m_list[i].score) {
            // Moves from the bottom up so that no entry is overwritten before it is copied; in a
            // full list the last one drops out.
            for (int k = kSlots - 1; k > i; --k)
                m_list[k] = std::move(m_list[k - 1]);
            m_list[i] = Candidate { std::string(candidate), score };
            if (m_count < kSlots)
                ++m_count;
            return;
        }
        // The end of the filled part was reached without a lower score, so the word is appended.
        // In a full list it is discarded.
        if (i + 1 == m_count && i + 1 < kSlots) {
            m_list[i + 1] = Candidate { std::string(candidate), score };
            ++m_count;
            return;
        }
    }
}

void SuggestionSearch::Split(std::string_view word, SplitScoring scoring)
{
    // Words shorter than two letters are turned away before n - 2 is computed, which would wrap
    // around in an unsigned type.
    const size_t n = word.size();
    if (n < 2)
        return;
    // Either split of three letters leaves one letter alone, so one end must be A or I.
    if (n == 3 && !IsAOrI(word.front()) && !IsAOrI(word.back()))
        return;
    // The right part may be a single letter only if that letter is A or I; otherwise it keeps at
    // least two.
    const size_t lastSplit = IsAOrI(word.back()) ? n - 1 : n - 2;
    for (size_t p = 1; p <= lastSplit; ++p) {
        const std::string_view left = word.substr(0, p), right = word.substr(p);
        if (!Lookup(m_engine, left) || !Lookup(m_engine, right))
            continue;
        const std::string candidate = std::string(left) + ' ' + std::string(right);
        if (scoring == SplitScoring::Letters)
            AddCandidate(candidate, word);
        else
            File(candidate, Similarity(TextToPhonemes(candidate), word));
    }
}

bool SuggestionSearch::EscapePressed()
{
    if (m_escape)
        return true;
    // The high bit means the key is down now, the low bit that it was pressed since the last
    // query. Reading clears the low bit, so m_escape must remember the press.
    if ((GetAsyncKeyState(VK_ESCAPE) & 0x8001) == 0)
        return false;
    m_escape = true;
    CopyOut();
    return true;
}

// Empties every slot first, so unused ones read as empty strings. File's length limit leaves room
// for the terminator.
void SuggestionSearch::CopyOut()
{
    for (int i = 0; i < kSlots; ++i)
        m_results[i * kSlotSize] = '\0';
    for (int i = 0; i < m_count; ++i) {
        const std::string& w = m_list[i].word;
        std::memcpy(m_results + i * kSlotSize, w.data(), w.size());
        m_results[i * kSlotSize + static_cast<int>(w.size())] = '\0';
    }
}

// The word must not be empty, because its first character is read below.
bool Suggest(std::string_view word, char* results, SuggestMode mode)
{
    std::string copy(word);
    UpperWord(copy);
    if (copy.size() > kMaxWord) {
        // Too long for any dictionary word: a complete search that finds nothing.
        for (int i = 0; i < SPELL_RESULT_SLOTS; ++i)
            results[i * SPELL_RESULT_SLOT_SIZE] = '\0';
        return true;
    }
    // Mapping comes before the first letter is taken, so 0PEN is searched as OPEN, starting from
    // O.
    if (mode == SuggestMode::Ocr)
        copy = OcrPreMap(copy);
    // This choice affects only split words; Walk scores by letters in every mode.
    const auto scoring = mode == SuggestMode::Phonetic ? SuggestionSearch::SplitScoring::Phonemes
                                                       : SuggestionSearch::SplitScoring::Letters;
    SuggestionSearch search(TheEngine(), results);
    return search.Run(copy, FirstLetters(mode, copy.front()), scoring);
}

} // namespace spell
