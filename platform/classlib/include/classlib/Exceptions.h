// The class library's exceptions. They are thrown as pointers (`throw new CFileException`) and
// whoever catches one ends it with Delete().
#pragma once

#include <classlib/Object.h>
#include <classlib/String.h>

class PLATFORM_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    explicit CException(BOOL bAutoDelete)
        : m_bAutoDelete(bAutoDelete)
    {
    }

    // Deletes the exception unless it was made without auto-delete (a static one).
    void Delete();
    // Copies the message, cut to nMaxError - 1 characters; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete = TRUE;
};

class PLATFORM_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class PLATFORM_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr)
        : m_cause(cause)
        , m_lOsError(lOsError)
        , m_strFileName(lpszArchiveName)
    {
    }

    // The cause that goes with a last-error value.
    static int PASCAL OsErrorToException(LONG lOsError);
    // Throws a CFileException for lOsError unless it is 0.
    static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_API CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    // The short names the class library also offers.
    static constexpr int generic = genericException;

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr)
        : m_cause(cause)
        , m_strFileName(lpszArchiveName)
    {
    }

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_API void AfxThrowMemoryException();
[[noreturn]] PLATFORM_API void AfxThrowFileException(
    int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] PLATFORM_API void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
