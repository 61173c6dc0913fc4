// Gathering the word list by pages and putting it in file order.
#include "WordIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace helpbuild {

namespace {

// Up to eight bytes of `text` from `at`, as one number.
uint64_t Chunk(std::string_view text, size_t at)
{
    uint64_t chunk = 0;
    std::memcpy(&chunk, text.data() + at, std::min<size_t>(8, text.size() - at));
    return chunk;
}

// Eight bytes at a time, then well mixed into the low bits that pick the slot. Words are
// short, and one's own help pages need no defence against chosen collisions.
uint64_t HashOf(std::string_view text)
{
    uint64_t hash = text.size();
    for (size_t at = 0; at < text.size(); at += 8)
        hash = (hash ^ Chunk(text, at)) * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    return hash ^ hash >> 33;
}

// The first eight bytes in an order that sorts as the words do.
uint64_t SortKey(std::string_view text)
{
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return key;
}

} // namespace

void PageWords::Add(std::string_view word)
{
    m_words.push_back(
        { HashOf(word), static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(word.size()) });
    m_text += word;
}

void PageWords::Clear()
{
    m_text.clear();
    m_words.clear();
}

size_t WordIndex::AddPage(const PageWords& words, uint32_t firstEntry, uint32_t entryCount)
{
    constexpr size_t kAhead = 16; // slots in flight while one is looked at
    const auto page = static_cast<uint32_t>(m_pages.size());
    m_pages.push_back({ firstEntry, std::min(entryCount, kMaxEntriesPerPage) });
    const std::vector<PageWords::Word>& list = words.m_words;
    size_t different = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size())
            __builtin_prefetch(&m_slots[list[i + kAhead].hash & (m_slots.size() - 1)]);
        Slot& slot
            = SlotOf(std::string_view(words.m_text).substr(list[i].offset, list[i].length), list[i].hash);
        if (slot.lastPage != page) {
            slot.lastPage = page;
            m_occurrences.push_back({ slot.word, page });
            ++different;
        }
    }
    return different;
}

WordIndex::Slot& WordIndex::SlotOf(std::string_view word, uint64_t hash)
{
    const bool inSlot = word.size() <= sizeof(Slot::text);
    for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[at];
        if (slot.word == kEmpty) {
            m_words.emplace_back(word);
            slot = { hash, static_cast<uint32_t>(m_words.size() - 1), kEmpty, 0, {} };
            if (inSlot) {
                slot.length = static_cast<uint8_t>(word.size());
                std::memcpy(slot.text, word.data(), word.size());
            }
            if (m_words.size() * 2 <= m_slots.size())
                return slot;
            Grow();
            return SlotOf(word, hash);
        }
        if (slot.hash != hash)
            continue;
        if (inSlot ? slot.length == word.size() && std::memcmp(slot.text, word.data(), word.size()) == 0
                   : m_words[slot.word] == word)
            return slot;
    }
}

void WordIndex::Grow()
{
    Slots slots(m_slots.size() * 2, Slot { 0, kEmpty, 0, 0, {} });
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.word == kEmpty)
            continue;
        size_t at = slot.hash & mask;
        while (slots[at].word != kEmpty)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    m_slots = std::move(slots);
}

void WordIndex::Write(CArchive& ar) const
{
    // The words that name an entry: those of a page with entries.
    std::vector<uint8_t> listed(m_words.size(), 0);
    for (const Occurrence& o : m_occurrences)
        listed[o.word] |= m_pages[o.page].count > 0 ? 1 : 0;

    // Those words in byte order, mostly decided by their first eight bytes.
    std::vector<std::pair<uint64_t, uint32_t>, LargeTableAllocator<std::pair<uint64_t, uint32_t>>> order;
    for (uint32_t word = 0; word < m_words.size(); ++word) {
        if (listed[word])
            order.emplace_back(SortKey(m_words[word]), word);
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : m_words[a.second] < m_words[b.second];
    });

    // The pages of each word, in page order, counted out by the word's place in the file: the
    // lists then lie in the order they are written, rather than scattered over a large table.
    std::vector<uint32_t> place(m_words.size(), kEmpty);
    for (uint32_t at = 0; at < order.size(); ++at)
        place[order[at].second] = at;
    std::vector<uint32_t> start(order.size() + 1, 0);
    for (const Occurrence& o : m_occurrences) {
        if (place[o.word] != kEmpty)
            ++start[place[o.word] + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint32_t, LargeTableAllocator<uint32_t>> pages(start.back());
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (const Occurrence& o : m_occurrences) {
        if (place[o.word] != kEmpty)
            pages[next[place[o.word]]++] = o.page;
    }

    help::WriteWordCount(ar, order.size());
    constexpr size_t kAhead = 8; // words fetched ahead of their turn, being scattered
    std::vector<DWORD> topics;
    for (uint32_t at = 0; at < order.size(); ++at) {
        if (at + kAhead < order.size())
            __builtin_prefetch(&m_words[order[at + kAhead].second]);
        topics.clear();
        for (uint32_t k = start[at]; k < start[at + 1]; ++k) {
            const PageEntries& page = m_pages[pages[k]];
            for (uint32_t entry = 0; entry < page.count; ++entry)
                topics.push_back(page.first + entry);
        }
        const std::string& word = m_words[order[at].second];
        help::WriteWord(ar, CString(word.data(), static_cast<int>(word.size())), topics);
    }
}

} // namespace helpbuild
