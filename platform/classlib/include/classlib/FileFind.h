// CFileFind: walks the entries of a folder that match a pattern, in the kernel's sorted order.
#pragma once

#include <classlib/Object.h>
#include <classlib/String.h>

#include <win32/Files.h>

class PLATFORM_API CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() override { Close(); }

    // Starts a walk over "*.*" in the current folder when pstrName is null; FALSE when nothing
    // matches. Call FindNextFile before asking about the first entry.
    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next entry; FALSE when that entry is the last one (it is still readable).
    // Files.h spells this name FindNextFileA, consistently wherever this header is included.
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const; // the pattern's folder, a backslash and the name
    CString GetFileTitle() const;
    CString GetRoot() const { return m_strRoot; }
    DWORD GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDots() const; // "." or ".." folder entries
    BOOL MatchesMask(DWORD dwMask) const;

private:
    HANDLE m_hContext = INVALID_HANDLE_VALUE;
    BOOL m_bGotNext = FALSE; // m_next holds an entry not yet moved to
    BOOL m_bGotFound = FALSE; // m_found holds the current entry
    WIN32_FIND_DATAA m_found {};
    WIN32_FIND_DATAA m_next {};
    CString m_strRoot;
};
