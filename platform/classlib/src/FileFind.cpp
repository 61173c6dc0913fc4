// CFileFind over FindFirstFileA/FindNextFileA, one entry read ahead so that FindNextFile can
// tell whether the entry it moves to is the last.
#include <classlib/FileFind.h>

#include <pravane/kernel/Paths.h>

#include <cstring>

// Two entries are kept: m_next is read ahead, m_found is the one the getters describe. FindFile
// only fills m_next, so FindNextFile must be called once before the getters have data.
IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    // Ends an earlier search, so its handle isn't lost and no old entry shows through if this one
    // fails.
    Close();
    if (!pstrName)
        pstrName = "*.*";
    m_hContext = FindFirstFileA(pstrName, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bGotNext = TRUE;
    // Found entries hold bare names; the pattern's folder is kept so that GetFilePath can put it
    // back.
    const std::string_view folder = kernel::FolderOf(pstrName);
    m_strRoot = CString(folder.data(), static_cast<int>(folder.size()));
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_bGotNext)
        return FALSE;
    m_found = m_next;
    m_bGotFound = TRUE;
    m_bGotNext = ::FindNextFileA(m_hContext, &m_next);
    // FALSE can come with a valid entry: with one match, FindFile gives TRUE and the first call
    // here FALSE, yet m_found holds that match. Loops must use the entry before testing the
    // result.
    return m_bGotNext;
}

void CFileFind::Close()
{
    if (m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_bGotNext = m_bGotFound = FALSE;
    m_strRoot.Empty();
}

CString CFileFind::GetFileName() const
{
    return m_bGotFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!m_bGotFound)
        return CString();
    return m_strRoot.IsEmpty() ? GetFileName() : m_strRoot + '\\' + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    const std::string_view view(name, static_cast<size_t>(name.GetLength()));
    return name.Left(static_cast<int>(view.size() - kernel::ExtensionOf(view).size()));
}

DWORD CFileFind::GetLength() const
{
    return m_bGotFound ? m_found.nFileSizeLow : 0;
}

BOOL CFileFind::IsDots() const
{
    // The whole name is compared, so a folder such as .git doesn't count.
    return IsDirectory()
        && (std::strcmp(m_found.cFileName, ".") == 0 || std::strcmp(m_found.cFileName, "..") == 0);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    // One shared bit is enough; the mask need not match in full.
    return m_bGotFound && (m_found.dwFileAttributes & dwMask) != 0;
}
