// Writing the word list, and reading it word by word with the numbers left in the file.
#include "WordListFile.h"

#include <algorithm>
#include <climits>

namespace help {

namespace {

constexpr size_t kTopicBytes = 4;
void SkipBytes(CArchive& ar, ULONGLONG count)
{
    CFile& file = *ar.GetFile();
    const ULONGLONG buffered = ar.BytesLeft() - (file.GetLength() - file.GetPosition());
    if (count <= buffered) {
        BYTE scratch[4096];
        for (ULONGLONG left = count; left > 0;) {
            const UINT take = static_cast<UINT>(std::min<ULONGLONG>(left, sizeof scratch));
            if (ar.Read(scratch, take) != take)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            left -= take;
        }
        return;
    }
    ar.Flush(); // the file now stands at the archive's reading position
    const ULONGLONG target = file.GetPosition() + count;
    if (target > LONG_MAX)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    file.Seek(static_cast<LONG>(target), CFile::begin);
}

} // namespace

void WriteWordCount(CArchive& ar, size_t count)
{
    WriteCount(ar, count);
}

void WriteWord(CArchive& ar, const CString& word, std::span<const DWORD> topics)
{
    ar << word;
    WriteCount(ar, topics.size());
    // A word list can hold millions of numbers: they go to the archive a block at a time.
    BYTE block[4096];
    for (size_t done = 0; done < topics.size();) {
        const size_t take = std::min(topics.size() - done, sizeof block / kTopicBytes);
        for (size_t k = 0; k < take; ++k) {
            const DWORD topic = topics[done + k];
            BYTE* p = block + k * kTopicBytes;
            p[0] = static_cast<BYTE>(topic);
            p[1] = static_cast<BYTE>(topic >> 8);
            p[2] = static_cast<BYTE>(topic >> 16);
            p[3] = static_cast<BYTE>(topic >> 24);
        }
        ar.Write(block, static_cast<UINT>(take * kTopicBytes));
        done += take;
    }
}

void WriteWordList(CArchive& ar, const std::vector<WordEntry>& words)
{
    WriteWordCount(ar, words.size());
    for (const WordEntry& entry : words)
        WriteWord(ar, entry.word, entry.topics);
}

BOOL SaveWordList(LPCSTR path, const std::vector<WordEntry>& words)
{
    return WriteHelpFile(path, [&](CArchive& ar) { WriteWordList(ar, words); });
}

void ScanWordList(CArchive& ar, const std::function<void(const CString& word, WordTopicsAt topics)>& onWord)
{
    const DWORD count = ReadCount(ar);
    for (DWORD i = 0; i < count; ++i) {
        CString word;
        ar >> word;
        const DWORD topics = ReadCount(ar);
        const ULONGLONG left = ar.BytesLeft();
        // The numbers must be in the file before the word is taken.
        if (topics > left / kTopicBytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        const ULONGLONG offset = ar.GetFile()->GetLength() - left;
        SkipBytes(ar, ULONGLONG { topics } * kTopicBytes);
        onWord(word, { offset, topics });
    }
}

void ReadWordTopics(CFile& file, WordTopicsAt topics, const std::function<void(DWORD topic)>& onTopic)
{
    if (topics.offset > LONG_MAX)
        return;
    file.Seek(static_cast<LONG>(topics.offset), CFile::begin);
    BYTE buffer[16384];
    for (DWORD left = topics.count; left > 0;) {
        const UINT take = std::min<DWORD>(left, sizeof buffer / kTopicBytes);
        const UINT got = file.Read(buffer, take * kTopicBytes) / kTopicBytes;
        for (UINT k = 0; k < got; ++k) {
            const BYTE* p = buffer + k * kTopicBytes;
            onTopic(DWORD { p[0] } | DWORD { p[1] } << 8 | DWORD { p[2] } << 16 | DWORD { p[3] } << 24);
        }
        if (got < take)
            return;
        left -= take;
    }
}

} // namespace help
