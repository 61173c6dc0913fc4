// CStdioFile: line reads and writes over CFile, with CR LF line ends in text mode.
#include <classlib/StdioFile.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr UINT kChunk = 256;

} // namespace

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

std::string CStdioFile::ReadLineBytes(size_t nMax)
{
    // Reads in chunks and seeks back over what follows the line, so that the file position
    // always stands just after what was handed out.
    std::string line;
    char chunk[kChunk];
    while (line.size() < nMax) {
        UINT want = static_cast<UINT>(std::min<size_t>(kChunk, nMax - line.size()));
        UINT got = Read(chunk, want);
        if (got == 0)
            break;
        const void* lf = std::memchr(chunk, '\n', got);
        UINT used = lf ? static_cast<UINT>(static_cast<const char*>(lf) - chunk) + 1 : got;
        line.append(chunk, used);
        if (used < got)
            Seek(-static_cast<LONG>(got - used), current);
        if (lf)
            break;
    }
    return line;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return nullptr;
    std::string line = ReadLineBytes(nMax - 1);
    if (line.empty()) {
        *lpsz = '\0';
        return nullptr;
    }
    if (m_bText && line.back() == '\r') {
        // A CR at the end of the buffer may begin a CR LF pair: the pair is one line end.
        char next;
        if (Read(&next, 1) == 1) {
            if (next == '\n')
                line.back() = '\n';
            else
                Seek(-1, current);
        }
    } else if (m_bText && line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        line.erase(line.size() - 2, 1);
    }
    std::memcpy(lpsz, line.data(), line.size());
    lpsz[line.size()] = '\0';
    return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    std::string line = ReadLineBytes(static_cast<size_t>(-1));
    if (line.empty())
        return FALSE;
    if (line.back() == '\n')
        line.pop_back();
    if (m_bText && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (!lpsz)
        AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    if (!m_bText) {
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
        return;
    }
    std::string text;
    for (const char* p = lpsz; *p; ++p) {
        if (*p == '\n')
            text += '\r';
        text += *p;
    }
    Write(text.data(), static_cast<UINT>(text.size()));
}
