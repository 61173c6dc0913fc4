// Reading and writing the help data files through the class library's archive: the outcome of
// a read, whole-file replacement on write, and the counts these files share.
#pragma once

#include <classlib/Archive.h>
#include <classlib/String.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FolderReplace.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace help {

// How reading a help data file went. Whatever was read before a failure is kept by the reader.
enum class ReadStatus {
    Ok,
    Missing, // no such file: nothing to read
    Unreadable, // the file exists but does not open
    Damaged, // an archive or file error (short or damaged file) ended the reading
};

// True when the file was there but could not be read whole: writing over it would lose what
// was not read.
inline bool FailedToRead(ReadStatus status)
{
    return status == ReadStatus::Unreadable || status == ReadStatus::Damaged;
}

using ArchiveBody = std::function<void(CArchive& ar)>;

// Opens the file and hands a loading archive with a 4,096-byte buffer to readBody.
ReadStatus ReadHelpFile(LPCSTR path, const ArchiveBody& readBody);
// The same in two steps, for a reader that keeps the file open after reading it: Missing or
// Unreadable when the file does not open, else the outcome of reading from its start.
ReadStatus OpenHelpFile(LPCSTR path, CFile& file);
ReadStatus ReadHelpArchive(CFile& file, const ArchiveBody& readBody, int bufferSize = 4096);

// A help file open for reading that keeps its length and position itself instead of asking
// the system at every call, for a reader that skips about a large file. The help files are
// replaced whole, never changed in place, so the length stays that of the file opened.
class ReadOnlyHelpFile : public CFile {
public:
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override { return m_position; }
    DWORD GetLength() const override { return m_length; }

private:
    DWORD m_position = 0;
    DWORD m_length = 0;
};
// The same over bytes in memory.
ReadStatus ReadHelpBytes(std::span<const BYTE> bytes, const ArchiveBody& readBody);

// Replaces the file at `path` whole: the new contents are written beside it, synced, and take
// its name in one step, so the old file stays as it was until the new one is complete. FALSE
// when anything failed, with the cause as the last error; nothing is left behind.
BOOL WriteHelpFile(LPCSTR path, const ArchiveBody& writeBody);

// Writes what `writeBody` stores as the new contents of `replace`, for a tool that puts many
// files in place together; FALSE with the cause as the last error.
BOOL WriteHelpArchive(kernel::FileReplace& replace, const ArchiveBody& writeBody);
BOOL WriteHelpArchive(kernel::FolderFileReplace& replace, const ArchiveBody& writeBody);

// A count of these files: 32-bit signed, 0 or less meaning none.
DWORD ReadCount(CArchive& ar);
void WriteCount(CArchive& ar, size_t count);
// The end of a file whose count says how many records it holds: bytes after the last record
// are what a count one down leaves, its records lost without a word, and end the reading as
// damage (the archive's end-of-file exception).
void ExpectEnd(CArchive& ar);
// How many records of at least minBytes each the bytes left can hold, to bound a reservation
// by a count read from the file.
size_t RecordsThatFit(const CArchive& ar, DWORD count, size_t minBytes);

// A count, then that many records of two strings each, as the index, the bookmarks and the
// see-also lists store them. Records read before damage ends the reading are kept.
template <class Record>
void ReadStringPairs(
    CArchive& ar, std::vector<Record>& records, CString Record::*first, CString Record::*second)
{
    constexpr size_t kMinPairBytes = 2; // two empty strings, one length byte each
    const DWORD count = ReadCount(ar);
    records.reserve(records.size() + RecordsThatFit(ar, count, kMinPairBytes));
    for (DWORD i = 0; i < count; ++i) {
        Record record;
        ar >> record.*first >> record.*second;
        records.push_back(std::move(record));
    }
}

template <class Record>
void WriteStringPairs(
    CArchive& ar, const std::vector<Record>& records, CString Record::*first, CString Record::*second)
{
    WriteCount(ar, records.size());
    for (const Record& record : records)
        ar << record.*first << record.*second;
}

} // namespace help
