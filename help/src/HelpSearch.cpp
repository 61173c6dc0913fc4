// Search words, the index and word list of a help folder, and Find.
#include "HelpSearch.h"

namespace help {

std::vector<CString> SplitSearchWords(std::string_view text)
{
    CString lower(text.data(), static_cast<int>(text.size()));
    lower.MakeLower();
    const std::string_view all(lower, lower.GetLength());
    std::vector<CString> words;
    size_t start = all.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const size_t end = std::min(all.find_first_of(" \t", start), all.size());
        words.emplace_back(all.data() + start, static_cast<int>(end - start));
        start = all.find_first_not_of(" \t", end);
    }
    return words;
}

void HelpSearch::Load(const CString& helpFolder)
{
    m_words.clear();
    const ReadStatus index = LoadHelpIndex(helpFolder + "Help.idx", m_index);
    if (index == ReadStatus::Missing || index == ReadStatus::Unreadable)
        return;
    LoadWordList(helpFolder + "Help.wls", m_words);
}

const WordEntry* HelpSearch::FindWord(const CString& word) const
{
    for (const WordEntry& entry : m_words) {
        if (entry.word.GetLength() == word.GetLength()
            && std::string_view(entry.word, entry.word.GetLength())
                == std::string_view(word, word.GetLength()))
            return &entry;
    }
    return nullptr;
}

std::vector<UINT> HelpSearch::Find(std::string_view text) const
{
    std::vector<bool> marked(m_index.size(), true);
    for (const CString& word : SplitSearchWords(text)) {
        const WordEntry* entry = FindWord(word);
        if (!entry)
            return {};
        std::vector<bool> listed(m_index.size(), false);
        for (const DWORD topic : entry->topics) {
            // Sound help data hold no number beyond the index; such a number names nothing.
            if (topic < listed.size())
                listed[topic] = true;
        }
        for (size_t i = 0; i < marked.size(); ++i)
            marked[i] = marked[i] && listed[i];
    }
    std::vector<UINT> found;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i])
            found.push_back(static_cast<UINT>(i));
    }
    return found;
}

} // namespace help
