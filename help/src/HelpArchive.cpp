// Help data files through archives: reads that keep what they got, writes that replace whole.
#include "HelpArchive.h"

#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Paths.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace help {

namespace {

constexpr int kArchiveBuffer = 4096;

// What an archive stores, handed on to a whole-file replacement as its new contents.
template <class Replacement>
class ReplacementFile : public CFile {
public:
    explicit ReplacementFile(Replacement& replace)
        : m_replace(replace)
    {
    }

    void Write(const void* lpBuf, UINT nCount) override
    {
        if (!m_replace.Write(std::span(static_cast<const uint8_t*>(lpBuf), nCount)))
            AfxThrowFileException(CFileException::hardIO, static_cast<LONG>(m_replace.Win32Error()));
    }

private:
    Replacement& m_replace;
};

template <class Replacement>
BOOL WriteArchiveTo(Replacement& replace, const ArchiveBody& writeBody)
{
    if (!replace.IsReady()) {
        SetLastError(replace.Win32Error());
        return FALSE;
    }
    // Memory running out while writing is a failed write like any other: the old file stays.
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        ReplacementFile file(replace);
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        DWORD error = ERROR_SUCCESS;
        try {
            writeBody(ar);
            ar.Close();
            return TRUE;
        } catch (CFileException* e) {
            error = static_cast<DWORD>(e->m_lOsError);
            e->Delete();
        } catch (CException* e) {
            error = ERROR_INVALID_DATA; // more than the format can hold
            e->Delete();
        }
        ar.Abort(); // nothing more goes to the discarded contents
        SetLastError(error);
        return FALSE;
    });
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

void ExpectEnd(CArchive& ar)
{
    if (ar.BytesLeft() == 0)
        return;
    kernel::ReportCorrupt("bytes follow the last record", __FILE__, __LINE__);
    AfxThrowArchiveException(CArchiveException::endOfFile);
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

BOOL WriteHelpArchive(kernel::FileReplace& replace, const ArchiveBody& writeBody)
{
    return WriteArchiveTo(replace, writeBody);
}

BOOL WriteHelpArchive(kernel::FolderFileReplace& replace, const ArchiveBody& writeBody)
{
    return WriteArchiveTo(replace, writeBody);
}

BOOL WriteHelpFile(LPCSTR path, const ArchiveBody& writeBody)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    kernel::FileReplace replace(kernel::ResolvePath(path));
    if (!WriteHelpArchive(replace, writeBody))
        return FALSE;
    if (!replace.Commit()) {
        SetLastError(replace.Win32Error());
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
