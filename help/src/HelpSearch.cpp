// Search words, the index and word list of a help folder, and Find.
#include "HelpSearch.h"

#include "HelpWords.h"

namespace help {

namespace {

// The scan of the word list passes over the numbers in its buffer: a large one passes over many.
constexpr int kScanBuffer = 64 * 1024;

} // namespace

std::vector<CString> SplitSearchWords(std::string_view text)
{
    std::vector<CString> words;
    size_t start = text.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        const std::string_view part = text.substr(start, end - start);
        const size_t before = words.size();
        ForEachHelpWord(part,
            [&](std::string_view word) { words.emplace_back(word.data(), static_cast<int>(word.size())); });
        if (words.size() == before) {
            CString lower(part.data(), static_cast<int>(part.size()));
            lower.MakeLower();
            words.push_back(lower);
        }
        start = text.find_first_not_of(" \t", end);
    }
    return words;
}

void HelpSearch::Load(const CString& helpFolder)
{
    m_words.clear();
    m_wordFile.reset();
    const ReadStatus index = LoadHelpIndex(helpFolder + "Help.idx", m_index);
    if (index == ReadStatus::Missing || index == ReadStatus::Unreadable)
        return;
    auto file = std::make_unique<ReadOnlyHelpFile>();
    if (OpenHelpFile(helpFolder + "Help.wls", *file) == ReadStatus::Ok)
        LoadWordList(std::move(file));
}

ReadStatus HelpSearch::LoadWordList(std::unique_ptr<CFile> file)
{
    m_words.clear();
    m_wordFile = std::move(file);
    return ReadHelpArchive(
        *m_wordFile,
        [&](CArchive& ar) {
            ScanWordList(ar, [&](const CString& word, WordTopicsAt topics) {
                m_words.try_emplace(std::string(word, word.GetLength()), topics);
            });
        },
        kScanBuffer);
}

std::vector<UINT> HelpSearch::Find(std::string_view text) const
{
    std::vector<bool> marked(m_index.size(), true);
    for (const CString& word : SplitSearchWords(text)) {
        const auto entry = m_words.find(std::string(word, word.GetLength()));
        if (entry == m_words.end())
            return {};
        std::vector<bool> listed(m_index.size(), false);
        try {
            ReadWordTopics(*m_wordFile, entry->second, [&](DWORD topic) {
                // Sound help data hold no number beyond the index; such a number names nothing.
                if (topic < listed.size())
                    listed[topic] = true;
            });
        } catch (CException* e) {
            e->Delete(); // the numbers read before the error count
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
