// Writing the word list, and reading it word by word with the numbers left in the file.
#include "WordListFile.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <climits>

namespace help {

namespace {

constexpr size_t kTopicBytes = 4;

// Ends the reading of a damaged word list: reported as corruption at the caller's line, and
// thrown as the archive's own end of file.
[[noreturn]] void FailDamaged(
    const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    kernel::ReportCorrupt(what, file, line);
    AfxThrowArchiveException(CArchiveException::endOfFile);
}

void SkipBytes(CArchive& ar, ULONGLONG count)
{
    CFile& file = *ar.GetFile();
    const ULONGLONG buffered = ar.BytesLeft() - (file.GetLength() - file.GetPosition());
    if (count <= buffered) {
        BYTE scratch[4096];
        for (ULONGLONG left = count; left > 0;) {
            const UINT take = static_cast<UINT>(std::min<ULONGLONG>(left, sizeof scratch));
            if (ar.Read(scratch, take) != take)
                FailDamaged("word's numbers cut short");
            left -= take;
        }
        return;
    }
    ar.Flush(); // the file now stands at the archive's reading position
    const ULONGLONG target = file.GetPosition() + count;
    if (target > LONG_MAX)
        FailDamaged("word's numbers past the reach of a seek");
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
        for (size_t k = 0; k < take; ++k)
            kernel::StoreLE(block + k * kTopicBytes, topics[done + k]);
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
            FailDamaged("word counts more numbers than the file holds");
        const ULONGLONG offset = ar.GetFile()->GetLength() - left;
        SkipBytes(ar, ULONGLONG { topics } * kTopicBytes);
        onWord(word, { offset, topics });
    }
    ExpectEnd(ar);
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
        for (UINT k = 0; k < got; ++k)
            onTopic(kernel::LoadLE<uint32_t>(buffer + k * kTopicBytes));
        if (got < take)
            return;
        left -= take;
    }
}

} // namespace help
