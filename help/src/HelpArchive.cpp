// Help data files through archives: reads that keep what they got, writes that replace whole.
#include "HelpArchive.h"

#include <classlib/MemFile.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

namespace help {

namespace {

constexpr int kArchiveBuffer = 4096;

// Puts the finished file in place of the target in one step; the target keeps its old contents
// unless the finished file takes its name.
bool PutInPlace(const std::string& finished, const std::string& target)
{
    return MoveFileExA(finished.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

} // namespace

ReadStatus OpenHelpFile(LPCSTR path, CFile& file)
{
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        const bool missing
            = error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath;
        return missing ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

ReadStatus ReadHelpArchive(CFile& file, const ArchiveBody& readBody)
{
    try {
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        readBody(ar);
        ar.Close();
        return ReadStatus::Ok;
    } catch (CException* e) {
        e->Delete();
        return ReadStatus::Damaged;
    }
}

ReadStatus ReadHelpFile(LPCSTR path, const ArchiveBody& readBody)
{
    CFile file;
    ReadStatus status = OpenHelpFile(path, file);
    if (status == ReadStatus::Ok)
        status = ReadHelpArchive(file, readBody);
    file.Abort();
    return status;
}

ReadStatus ReadHelpBytes(std::span<const BYTE> bytes, const ArchiveBody& readBody)
{
    if (bytes.size() > UINT_MAX)
        return ReadStatus::Damaged;
    // The fixed memory file reads the caller's bytes in place and never writes them.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    return ReadHelpArchive(file, readBody);
}

BOOL WriteHelpFile(LPCSTR path, const ArchiveBody& writeBody)
{
    if (!path || !*path)
        return FALSE;
    const std::string target = path;
    const std::string temporary = target + ".new";
    CFile file;
    if (!file.Open(temporary.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    bool written = false;
    try {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        try {
            writeBody(ar);
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        file.Flush();
        file.Close();
        written = true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
        // Out of memory while writing is a failed write like any other: the old file stays.
    }
    if (!written) {
        file.Abort();
        DeleteFileA(temporary.c_str());
        return FALSE;
    }
    if (!PutInPlace(temporary, target)) {
        DeleteFileA(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

DWORD ReadCount(CArchive& ar)
{
    int count = 0;
    ar >> count;
    return count > 0 ? static_cast<DWORD>(count) : 0;
}

void WriteCount(CArchive& ar, size_t count)
{
    if (count > INT_MAX)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar << static_cast<int>(count);
}

size_t RecordsThatFit(const CArchive& ar, DWORD count, size_t minBytes)
{
    return static_cast<size_t>(std::min<ULONGLONG>(count, ar.BytesLeft() / minBytes));
}

} // namespace help
