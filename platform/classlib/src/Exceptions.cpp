// The exception classes: deletion, the causes of last-error values and the message texts.
#include <classlib/Exceptions.h>

#include <win32/WinError.h>
#include <win32/Strings.h>

#include <algorithm>

// Errors travel as heap objects: the AfxThrow functions throw a pointer made with new, so a
// handler catches a pointer and releases it through Delete. File errors carry a general cause and
// the system's own code, and OsErrorToException derives the first from the second. The
// GetErrorMessage overrides choose a text by cause, put the file name in and share CopyMessage for
// the copy into the caller's buffer.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

BOOL CopyMessage(const CString& message, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    // Cleared before the buffer is checked, so the caller gets a defined help context even when
    // FALSE comes back.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // The count given to lstrcpynA includes the ending zero: with nMaxError 7, "Out of memory."
    // arrives as "Out of". The cap keeps a huge UINT from turning negative in the int parameter.
    lstrcpynA(lpszError, message, static_cast<int>(std::min<UINT>(nMaxError, 0x7FFFFFFF)));
    return TRUE;
}

CString NameOrUnknown(const CString& name)
{
    return name.IsEmpty() ? CString("an unnamed file") : name;
}

} // namespace

void CException::Delete()
{
    // The object may be gone after this call, so the caller must not touch it again. With
    // m_bAutoDelete off, whoever made the object still owns it.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // There is no text at this level, but a caller that ignores the FALSE still finds an empty
    // string and not stale bytes.
    if (lpszError && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

// Many system codes fold into one cause, so the mapping can't be reversed; code that needs the
// exact reason must read m_lOsError. Codes not listed become genericException.
int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    // An existing file or folder counts as denied access, so only the system code tells the two
    // apart.
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY:
        return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
    case ERROR_SEEK_ON_DEVICE:
        return badSeek;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_CANTREAD:
    case ERROR_CANTWRITE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_NOT_LOCKED:
        return lockViolation;
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // Zero means success and the function simply returns. Callers that know a call failed must
    // therefore pass a code other than zero.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // Indexed by cause, so the order must follow the enumeration. A new cause needs its text at
    // the same position, and each text takes exactly one %s.
    static const char* const kTexts[] = {
        "No error occurred while accessing %s.",
        "An unexpected error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an invalid path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An invalid file handle was associated with %s.",
        "%s could not be removed because it is the current folder.",
        "%s could not be created because the folder is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "The disk is full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    // m_cause may hold a number outside the table; such a value is read as genericException
    // instead of indexing past the end.
    int cause = m_cause >= 0 && m_cause <= endOfFile ? m_cause : genericException;
    CString message;
    // Format takes variable arguments, so the string must be passed as a plain pointer. The
    // temporary from NameOrUnknown lives until the statement ends, long enough for the formatting.
    message.Format(kTexts[cause], static_cast<LPCTSTR>(NameOrUnknown(m_strFileName)));
    return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    static const char* const kTexts[] = {
        "No error occurred while reading or writing %s.",
        "An unexpected error occurred while reading or writing %s.",
        "An attempt was made to write to %s while it was being read.",
        "An attempt was made to read %s past its end.",
        "An attempt was made to read from %s while it was being written.",
        "%s has an invalid format.",
        "%s contains an unexpected object.",
        "%s contains an object of an incorrect version.",
    };
    // Same guard as for file errors, with badSchema as the last valid index; a cause added after
    // it needs both a text and a new bound.
    int cause = m_cause >= 0 && m_cause <= badSchema ? m_cause : genericException;
    CString message;
    message.Format(kTexts[cause], static_cast<LPCTSTR>(NameOrUnknown(m_strFileName)));
    return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
