// The word list as helpbuild gathers it: for each word, the index entries of the pages whose
// text holds it.
#pragma once

#include "LargeTables.h"
#include "WordListFile.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace helpbuild {

// The words of one page, gathered on any thread for WordIndex::AddPage; a word may come more
// than once.
class PageWords {
public:
    void Add(std::string_view word);
    size_t Count() const { return m_words.size(); }
    // Forgets the words and keeps the room they took, for the next page.
    void Clear();

private:
    friend class WordIndex;
    struct Word {
        uint64_t hash;
        uint32_t offset; // in m_text
        uint32_t length;
    };
    std::string m_text; // the words one after another
    std::vector<Word> m_words;
};

class WordIndex {
public:
    // The file lists every index entry of a page under every word of the page, so a page with
    // many keywords makes it grow with words times keywords. Past this many entries a page is
    // listed under its words by its first ones: a search still finds the page, and the Index
    // page still lists every keyword.
    static constexpr uint32_t kMaxEntriesPerPage = 32;

    // Lists the page's index entries, `entryCount` of them from `firstEntry` (at most
    // kMaxEntriesPerPage), under each of its words. Pages come in the order of their entries.
    // Answers how many different words the page has.
    size_t AddPage(const PageWords& words, uint32_t firstEntry, uint32_t entryCount);

    // Writes the word list: the words in byte order, each with its topic numbers in ascending
    // order (words only of pages without entries are left out).
    void Write(CArchive& ar) const;

private:
    struct PageEntries {
        uint32_t first;
        uint32_t count;
    };
    // Every page adds hundreds of words, most of them seen before, so the lookup is the
    // builder's busiest path and waits on memory: the words of a page are looked up together,
    // each slot fetched ahead of its turn; a slot holds a short word itself and answers
    // "already counted for this page" alone; and the (word, page) pairs go to one list instead
    // of a list per word.
    struct Slot {
        uint64_t hash;
        uint32_t word; // position in m_words, kEmpty for a free slot
        uint32_t lastPage; // the last page the word was counted for
        uint8_t length; // of the word, when it is kept in `text`
        char text[15];
    };
    struct Occurrence {
        uint32_t word;
        uint32_t page;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    Slot& SlotOf(std::string_view word, uint64_t hash);
    void Grow();

    std::vector<PageEntries> m_pages;
    // The words only grow, kept in blocks: strings copied whole each time the list doubles
    // would cost more than filling it.
    std::deque<std::string> m_words;
    // Plain numbers in huge pages, where copying the list as it doubles costs less than the
    // faults of small blocks.
    std::vector<Occurrence, LargeTableAllocator<Occurrence>> m_occurrences; // in page order
    using Slots = std::vector<Slot, LargeTableAllocator<Slot>>;
    Slots m_slots = Slots(1024, Slot { 0, kEmpty, 0, 0, {} }); // a power of two
};

} // namespace helpbuild
