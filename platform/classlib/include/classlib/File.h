// CFile: binary files over the kernel's handle files, with the class library's open modes and
// share flags. Failures throw CFileException, except Open, which reports through its argument.
#pragma once

#include <classlib/Exceptions.h>
#include <classlib/Object.h>
#include <classlib/String.h>

// What GetStatus answers about a file. Times are not kept.
struct CFileStatus {
    LONG m_size;
    BYTE m_attribute; // the low byte of the file's attributes
    BYTE _m_padding;
    TCHAR m_szFullName[MAX_PATH];
};

class PLATFORM_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

    CFile() = default;
    // Wraps a handle it does not own: the destructor leaves it open.
    explicit CFile(HANDLE hFile);
    // Opens or throws the CFileException that Open would report.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes a file it opened, ignoring errors (as Abort).
    ~CFile() override;

    // FALSE on failure, with the cause, last error and name in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual UINT Read(void* lpBuf, UINT nCount); // short only at the end
    virtual void Write(const void* lpBuf, UINT nCount); // all or a CFileException
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual void Flush();
    // A failed close throws and keeps the file open, so that it can be closed again.
    virtual void Close();
    // Closes without reporting errors; safe on a closed file.
    virtual void Abort();

    // The full path given at Open, its file name, and that name without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);

    HANDLE m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowLastError() const;

    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;
};
