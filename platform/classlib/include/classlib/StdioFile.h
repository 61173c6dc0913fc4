// CStdioFile: a CFile that reads and writes lines. In text mode (the default unless typeBinary)
// lines end in CR LF on disk and in a bare LF in memory.
#pragma once

#include <classlib/File.h>

class PLATFORM_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Up to nMax - 1 characters of the next line, with its LF, NUL-terminated; null at the end
    // of the file.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& rString);
    void WriteString(LPCTSTR lpsz);

private:
    // Reads up to the next LF (kept) or nMax bytes, leaving the file just after them.
    std::string ReadLineBytes(size_t nMax);

    BOOL m_bText = TRUE;
};
