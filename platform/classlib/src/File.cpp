// CFile over the kernel's handle files: open modes and share flags, reads, writes, seeks,
// names, status, renames and removal.
#include <classlib/File.h>

#include <pravane/kernel/Paths.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>

// Open turns the flags into CreateFileA arguments and records the handle, the full path and the
// duty to close. The other operations work on that handle, and failures leave through
// ThrowLastError, which names the file by the stored path. Open itself reports by return value and
// pError, while Close and Abort both reset the three fields.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

struct CreateFileArguments {
    DWORD access;
    DWORD share;
    DWORD disposition;
};

// Access, sharing and disposition are decoded from separate bits. For example, modeCreate with
// modeWrite and shareDenyWrite gives GENERIC_WRITE, FILE_SHARE_READ and CREATE_ALWAYS.
CreateFileArguments ArgumentsFor(UINT nOpenFlags)
{
    CreateFileArguments args {};
    switch (nOpenFlags & 3) {
    case CFile::modeRead:
        args.access = GENERIC_READ;
        break;
    case CFile::modeWrite:
        args.access = GENERIC_WRITE;
        break;
    default:
        args.access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    // The flags say what others are denied, the system wants what they are allowed, so each case
    // names the opposite right.
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite:
        args.share = FILE_SHARE_READ;
        break;
    case CFile::shareDenyRead:
        args.share = FILE_SHARE_WRITE;
        break;
    case CFile::shareDenyNone:
        args.share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default: // compatibility mode is exclusive, as on the 32-bit platform
        args.share = 0;
        break;
    }
    // OPEN_ALWAYS keeps the content of an existing file, CREATE_ALWAYS empties it. Without
    // modeCreate the file must exist, and modeNoTruncate has no effect.
    if (nOpenFlags & CFile::modeCreate)
        args.disposition = (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        args.disposition = OPEN_EXISTING;
    return args;
}

// The last error as a reason to throw: a call that failed without one still fails.
LONG LastErrorOrFailure()
{
    DWORD error = GetLastError();
    // ThrowOsError returns quietly on zero, so a failure without a code would pass for success in
    // Rename and Remove.
    return static_cast<LONG>(error == NO_ERROR ? ERROR_GEN_FAILURE : error);
}

CString FullPathOf(LPCTSTR lpszFileName)
{
    char buffer[MAX_PATH];
    DWORD n = GetFullPathNameA(lpszFileName, sizeof buffer, buffer, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in
    // both cases the name is kept as given.
    return n > 0 && n < sizeof buffer ? CString(buffer) : CString(lpszFileName);
}

} // namespace

// No name is known for a bare handle, so GetStatus on the object gives FALSE and error texts speak
// of an unnamed file.
CFile::CFile(HANDLE hFile)
    : m_hFile(hFile)
{
}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Open never throws for a failed open, it fills this local object, whose fields are then
    // copied into the exception thrown from the heap.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort and not Close, because Close can throw and a destructor must not. A handle the object
    // does not own stays open.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reusing the object closes an owned file first, without reporting errors from that close.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
    m_strFileName.Empty();
    if (!lpszFileName || !*lpszFileName) {
        if (pError) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ERROR_INVALID_NAME;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    // Resolved before CreateFileA, so that this call can't overwrite the last error read after a
    // failed open.
    m_strFileName = FullPathOf(lpszFileName);
    const CreateFileArguments args = ArgumentsFor(nOpenFlags);
    HANDLE hFile = CreateFileA(
        lpszFileName, args.access, args.share, nullptr, args.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
            pError->m_strFileName = lpszFileName;
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    // Must come first: later calls could change the thread's last error.
    LONG error = LastErrorOrFailure();
    AfxThrowFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        ThrowLastError();
    // Fewer bytes than asked for, or 0, means the end of the file was reached; that is no
    // exception, so callers must check the count.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError();
    // WriteFile can succeed with a short count; this is reported as a full disk, so a normal
    // return means that all nCount bytes were taken.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // 0xFFFFFFFF is both the failure value and a possible low half of a position. Clearing the
    // last error first lets the test below tell them apart; a leftover code would look like a
    // failure.
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(m_hFile, lOff, nullptr, nFrom);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const
{
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        ThrowLastError();
    return position;
}

DWORD CFile::GetLength() const
{
    // INVALID_FILE_SIZE is ambiguous in the same way as the seek result, hence the cleared error.
    SetLastError(NO_ERROR);
    DWORD size = GetFileSize(m_hFile, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        ThrowLastError();
    return size;
}

void CFile::SetLength(DWORD dwNewLen)
{
    // The file pointer is a signed 32-bit offset here; lengths beyond it are refused.
    if (dwNewLen > 0x7FFFFFFFu)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved there and put back
    // afterwards. If a step throws, the pointer is not restored.
    DWORD position = GetPosition();
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
    // A position beyond the new end is pulled back to it: from 100, cutting to 40 leaves the
    // pointer at 40, while 10 stays 10.
    Seek(static_cast<LONG>(std::min(position, dwNewLen)), begin);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    // On failure this throws before the fields are reset, so the exception still has the file name
    // and the object keeps its handle.
    if (m_hFile != hFileNull && !CloseHandle(m_hFile))
        ThrowLastError();
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// Unlike Close, ignores a failed CloseHandle and never reports it, which suits the destructor and
// Open.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    const std::string_view path(m_strFileName, static_cast<size_t>(m_strFileName.GetLength()));
    const std::string_view name = kernel::FileNameOf(path);
    return CString(name.data(), static_cast<int>(name.size()));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const std::string_view view(name, static_cast<size_t>(name.GetLength()));
    // The view points into name, so name must stay unchanged until Left has made its copy.
    return name.Left(static_cast<int>(view.size() - kernel::ExtensionOf(view).size()));
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    if (m_strFileName.IsEmpty())
        return FALSE;
    return GetStatus(m_strFileName, rStatus);
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    // Cleared first, so a failed call leaves zeros and not old data; on success, fields not set
    // below stay zero.
    std::memset(&rStatus, 0, sizeof rStatus);
    // A pattern would make the folder search below answer some other file.
    if (!lpszFileName || !*lpszFileName || std::strpbrk(lpszFileName, "*?"))
        return FALSE;
    WIN32_FIND_DATAA data;
    // The search reads the folder's entry without opening the file, so its sharing mode doesn't
    // matter. A drive's root has no such entry and yields FALSE.
    HANDLE hFind = FindFirstFileA(lpszFileName, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(hFind);
    const CString fullName = FullPathOf(lpszFileName);
    // MAX_PATH counts the ending zero, so the longest name that fits has MAX_PATH - 1 characters.
    if (fullName.GetLength() >= MAX_PATH)
        return FALSE;
    std::memcpy(
        rStatus.m_szFullName, static_cast<LPCTSTR>(fullName), static_cast<size_t>(fullName.GetLength()) + 1);
    rStatus.m_size = static_cast<LONG>(data.nFileSizeLow);
    // Only the low eight attribute bits fit in the BYTE.
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes);
    return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(LastErrorOrFailure(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError(LastErrorOrFailure(), lpszFileName);
}
