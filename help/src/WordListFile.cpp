// Reading and writing the word list.
#include "WordListFile.h"

namespace help {

namespace {

constexpr size_t kMinEntryBytes = 5; // an empty word and a count
constexpr size_t kTopicBytes = 4;

} // namespace

void ReadWordList(CArchive& ar, std::vector<WordEntry>& words)
{
    const DWORD count = ReadCount(ar);
    words.reserve(words.size() + RecordsThatFit(ar, count, kMinEntryBytes));
    for (DWORD i = 0; i < count; ++i) {
        WordEntry entry;
        ar >> entry.word;
        const DWORD topics = ReadCount(ar);
        // The numbers must be in the file before any room is made for them.
        if (topics > ar.BytesLeft() / kTopicBytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        entry.topics.resize(topics);
        for (DWORD& topic : entry.topics)
            ar >> topic;
        words.push_back(std::move(entry));
    }
}

void WriteWordList(CArchive& ar, const std::vector<WordEntry>& words)
{
    WriteCount(ar, words.size());
    for (const WordEntry& entry : words) {
        ar << entry.word;
        WriteCount(ar, entry.topics.size());
        for (const DWORD topic : entry.topics)
            ar << topic;
    }
}

ReadStatus LoadWordList(LPCSTR path, std::vector<WordEntry>& words)
{
    words.clear();
    return ReadHelpFile(path, [&](CArchive& ar) { ReadWordList(ar, words); });
}

BOOL SaveWordList(LPCSTR path, const std::vector<WordEntry>& words)
{
    return WriteHelpFile(path, [&](CArchive& ar) { WriteWordList(ar, words); });
}

} // namespace help
