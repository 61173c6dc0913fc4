// Writing the word list, and reading it word by word with the numbers left in the file.
#include "WordListFile.h"

#include <algorithm>
#include <climits>

namespace help {

namespace {

constexpr size_t kTopicBytes = 4;
// Numbers up to this many bytes are read past in the archive's buffer; longer runs are sought.
constexpr UINT kSmallSkip = 512;

void SkipBytes(CArchive& ar, ULONGLONG count)
{
    if (count <= kSmallSkip) {
        BYTE scratch[kSmallSkip];
        if (ar.Read(scratch, static_cast<UINT>(count)) != count)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        return;
    }
    ar.Flush(); // the file now stands at the archive's reading position
    CFile& file = *ar.GetFile();
    const ULONGLONG target = file.GetPosition() + count;
    if (target > LONG_MAX)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    file.Seek(static_cast<LONG>(target), CFile::begin);
}

} // namespace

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
