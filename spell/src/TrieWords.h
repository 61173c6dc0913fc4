// Listing the words of a dictionary's trie, for the library's word dump and for tools that read
// a dictionary file themselves.
#pragma once

#include "Alphabet.h"
#include "Dictionary.h"

#include <string_view>

namespace spell {

// Calls onWord(word, groups) for each word of two or more letters, depth first in stored order,
// with the number of sibling groups visited so far; read(n) gives node n of a trie whose last
// used node is last. Links deeper than a word can reach, and walks longer than budget nodes (a
// loop in a damaged file), end the walk.
template <class Read, class OnWord>
class TrieWords {
public:
    TrieWords(Read read, int32_t last, int64_t budget, OnWord onWord)
        : m_read(read)
        , m_last(last)
        , m_budget(budget)
        , m_onWord(onWord)
    {
    }

    void Run() { Walk(1, 0); }

private:
    void Walk(int32_t group, int length)
    {
        ++m_groups;
        ForEachInGroup(m_read, m_last, group, [&](int32_t, DictNode node) {
            if (--m_budget < 0)
                return false;
            m_word[length] = CharacterOf(node.letter);
            if (node.EndsWord() && length > 0)
                m_onWord(std::string_view(m_word, static_cast<size_t>(length) + 1), m_groups);
            // Words stay within 31 characters, so deeper links are damage.
            const bool linked = node.child != 0 && node.child != kFreeChild && node.child <= m_last;
            if (linked && length < kMaxWord - 1)
                Walk(node.child, length + 1);
            return m_budget >= 0;
        });
    }

    Read m_read;
    int32_t m_last;
    int64_t m_budget;
    OnWord m_onWord;
    int32_t m_groups = 0;
    char m_word[kMaxWord] = {};
};

} // namespace spell
