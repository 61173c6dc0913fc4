// CFileDialog: GetOpenFileNameA or GetSaveFileNameA with the class library's hook, which hands
// the hook's child dialog to its object on the first message, and the notifications turned into
// the overridables.
#include <classlib/FileDialog.h>

#include "CommonDialogHook.h"
#include "ModalFilter.h"

#include <algorithm>
#include <cstring>

namespace {

CString JoinFolder(const CString& folder, const CString& name)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\')
        return folder + name;
    return folder + '\\' + name;
}

} // namespace

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
    LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(0), pParentWnd)
    , m_ofn {}
    , m_bOpenFileDialog(bOpenFileDialog)
    , m_strDefExt(lpszDefExt ? lpszDefExt : "")
{
    m_lpszTemplateName = nullptr;
    m_ofn.lStructSize = sizeof m_ofn;
    // The structure points into this object's own buffers, so they must stay in place as long as
    // m_ofn is used.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &HookProc;
    // Left null when no extension is given, which tells the dialog to append none. The pointer
    // goes to the member copy, so the caller's string may go away.
    if (lpszDefExt)
        m_ofn.lpstrDefExt = m_strDefExt;
    if (lpszFileName) {
        // Stops one short of MAX_PATH to leave room for the ending zero.
        const size_t n = std::min(std::strlen(lpszFileName), static_cast<size_t>(MAX_PATH - 1));
        std::memcpy(m_szFileName, lpszFileName, n);
    }
    if (lpszFilter) {
        // The dialog wants zero-separated pairs closed by an extra zero. "Text|*.txt" is copied
        // with its own zero, the bar becomes a zero and one more is appended, so the list is
        // closed even without trailing bars.
        m_filterPairs.assign(lpszFilter, lpszFilter + std::strlen(lpszFilter) + 1);
        std::replace(m_filterPairs.begin(), m_filterPairs.end(), '|', '\0');
        m_filterPairs.push_back('\0');
        // Taken only after the last push_back, since growing the vector can move its storage.
        m_ofn.lpstrFilter = m_filterPairs.data();
    }
}

// The call blocks until the user is done; meanwhile HookProc ties the hook's child window to this
// object. An object that already has a window gives -1, and a failure of the system dialog can't
// be told from a cancel here.
INT_PTR CFileDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    m_ofn.hwndOwner = PreModal();
    // Set again in case the flags or the hook in m_ofn changed since construction; without the
    // hook no message would reach the object.
    m_ofn.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    if (!m_ofn.lpfnHook)
        m_ofn.lpfnHook = &HookProc;
    BOOL chosen = FALSE;
    {
        const classlib::PendingCommonDialog pending(*this);
        const classlib::ScopedModalFilter filter;
        chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    }
    // A handle left from the finished dialog would make the name getters ask a dead window and the
    // next DoModal return -1.
    if (m_hWnd)
        Detach();
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return classlib::HookCommonDialog(hWnd, message, wParam, lParam);
}

CString CFileDialog::AskDialog(UINT request) const
{
    // The object's window is the hook's child; the CDM_ messages are answered by the Explorer
    // dialog, which is its parent.
    HWND dialog = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!dialog)
        return CString();
    // Asked twice: an empty buffer first to learn the size, then the real one. Zero or a negative
    // answer gives an empty string.
    const auto needed = static_cast<int>(::SendMessageA(dialog, request, 0, 0));
    if (needed <= 0)
        return CString();
    CString text;
    ::SendMessageA(dialog, request, static_cast<WPARAM>(needed),
        reinterpret_cast<LPARAM>(text.GetBufferSetLength(needed)));
    text.ReleaseBuffer();
    return text;
}

CString CFileDialog::GetPathName() const
{
    // While the dialog is up, lpstrFile doesn't yet hold the choice, so the dialog is asked;
    // afterwards the buffer is the source.
    if (m_hWnd)
        return AskDialog(CDM_GETFILEPATH);
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    if (m_hWnd)
        return AskDialog(CDM_GETSPEC);
    return m_ofn.lpstrFile + m_ofn.nFileOffset;
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Given without the dot: "a.tar.gz" yields "gz", and its title is "a.tar".
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const
{
    // A position is a pointer into the file buffer, so it goes stale once the buffer is filled
    // again. The start of the buffer marks the first step.
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // Several files are the folder and then each name, ended by a zero in the Explorer style and
    // parted by blanks in the older one; a lone file is its whole path.
    LPCTSTR first = m_ofn.lpstrFile;
    const char separator = (m_ofn.Flags & OFN_EXPLORER) ? '\0' : ' ';
    const size_t folderLength = separator ? std::strcspn(first, " ") : std::strlen(first);
    LPCTSTR afterFolder = first + folderLength;
    // Nothing after the first string means a single file, whose full path is returned as it
    // stands.
    if (*afterFolder != separator || afterFolder[1] == '\0') {
        pos = nullptr;
        return first;
    }
    // At the start position the folder is skipped. For C:\a, x.txt, y.txt the first call returns
    // C:\a\x.txt and moves pos to y.txt; the second returns C:\a\y.txt and sets pos to null, as a
    // zero follows the separator.
    LPCTSTR name = reinterpret_cast<LPCTSTR>(pos) == first ? afterFolder + 1 : reinterpret_cast<LPCTSTR>(pos);
    const size_t nameLength = separator ? std::strcspn(name, " ") : std::strlen(name);
    LPCTSTR next = name + nameLength;
    pos = *next == separator && next[1] != '\0' ? reinterpret_cast<POSITION>(const_cast<LPTSTR>(next + 1))
                                                : nullptr;
    return JoinFolder(
        CString(first, static_cast<int>(folderLength)), CString(name, static_cast<int>(nameLength)));
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    switch (notify->hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        return TRUE;
    case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
    case CDN_TYPECHANGE:
        OnTypeChange();
        return TRUE;
    case CDN_FILEOK:
        *pResult = OnFileNameOK();
        return TRUE;
    }
    // Codes not handled above go to the base class.
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) { }
void CFileDialog::OnInitDone() { }
void CFileDialog::OnFileNameChange() { }
void CFileDialog::OnFolderChange() { }
void CFileDialog::OnTypeChange() { }

void CFileDialog::OnOK()
{
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, IDOK, 0);
}

void CFileDialog::OnCancel()
{
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, IDCANCEL, 0);
}
