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

enum class HelpFileSync { Each, Deferred };

// Ends a failed write: removes what it left and keeps the error that made it fail as the last
// error, for the caller's message.
BOOL Failed(const std::string& temporary, DWORD error)
{
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return FALSE;
}

// Writes the whole file under its temporary name; with Sync::Each it is on disk when this
// returns TRUE.
BOOL WriteTemporary(LPCSTR path, const ArchiveBody& writeBody, HelpFileSync sync)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string temporary = HelpFileAsidePath(path);
    CFile file;
    CFileException openError;
    if (!file.Open(
            temporary.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &openError)) {
        SetLastError(static_cast<DWORD>(openError.m_lOsError));
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    try {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        try {
            writeBody(ar);
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        if (sync == HelpFileSync::Each)
            file.Flush();
        file.Close();
    } catch (CFileException* e) {
        error = static_cast<DWORD>(e->m_lOsError);
        e->Delete();
    } catch (CException* e) {
        error = ERROR_INVALID_DATA; // more than the format can hold
        e->Delete();
    } catch (const std::bad_alloc&) {
        // Out of memory while writing is a failed write like any other: the old file stays.
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (error != ERROR_SUCCESS) {
        file.Abort();
        return Failed(temporary, error);
    }
    return TRUE;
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

ReadStatus ReadHelpArchive(CFile& file, const ArchiveBody& readBody, int bufferSize)
{
    try {
        CArchive ar(&file, CArchive::load, bufferSize);
        readBody(ar);
        ar.Close();
        return ReadStatus::Ok;
    } catch (CException* e) {
        e->Delete();
        return ReadStatus::Damaged;
    }
}

BOOL ReadOnlyHelpFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_position = m_length = 0;
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    m_length = CFile::GetLength();
    return TRUE;
}

UINT ReadOnlyHelpFile::Read(void* lpBuf, UINT nCount)
{
    const UINT read = CFile::Read(lpBuf, nCount);
    m_position += read;
    return read;
}

LONG ReadOnlyHelpFile::Seek(LONG lOff, UINT nFrom)
{
    const LONG position = CFile::Seek(lOff, nFrom);
    m_position = static_cast<DWORD>(position);
    return position;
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
    return WriteTemporary(path, writeBody, HelpFileSync::Each) && PutHelpFileInPlace(path);
}

BOOL WriteHelpFileAside(LPCSTR path, const ArchiveBody& writeBody)
{
    return WriteTemporary(path, writeBody, HelpFileSync::Deferred);
}

std::string HelpFileAsidePath(LPCSTR path)
{
    return std::string(path) + ".new";
}

BOOL PutHelpFileInPlace(LPCSTR path)
{
    // One step: the target keeps its old contents unless the finished file takes its name.
    const std::string temporary = HelpFileAsidePath(path);
    if (!MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING))
        return Failed(temporary, GetLastError());
    return TRUE;
}

void DiscardHelpFileAside(LPCSTR path)
{
    DeleteFileA(HelpFileAsidePath(path).c_str());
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
