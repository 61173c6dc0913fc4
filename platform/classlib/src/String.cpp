// CString members: construction, access, comparison, pieces, case, trims, edits and searches.
#include <classlib/String.h>

#include <classlib/Exceptions.h>
#include <classlib/WinApp.h>

#include <pravane/ole/AnsiText.h>

#include <win32/CodePages.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cstring>

namespace {

// Bytes of the character starting at index i: 2 for a double-byte character of the ANSI page
// with its trail byte present, else 1.
size_t CharSize(const std::string& s, size_t i)
{
    return i + 1 < s.size() && IsDBCSLeadByte(static_cast<BYTE>(s[i])) ? 2 : 1;
}

// Start of the first single-byte character at or after `start` that `matches`, or npos;
// double-byte characters are stepped over whole, so a trail byte never matches.
template <class Pred>
size_t FindChar(const std::string& s, size_t start, Pred matches)
{
    for (size_t i = 0; i < s.size(); i += CharSize(s, i)) {
        if (i >= start && CharSize(s, i) == 1 && matches(s[i]))
            return i;
    }
    return std::string::npos;
}

bool IsTrimSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

int Clamp(int value, int low, int high)
{
    return std::clamp(value, low, std::max(low, high));
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

CString::CString(LPCTSTR lpsz)
    : m_str(lpsz ? lpsz : "")
{
}

CString::CString(LPCTSTR lpch, int nLength)
{
    if (lpch && nLength > 0)
        m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(const unsigned char* psz)
    : CString(reinterpret_cast<LPCTSTR>(psz))
{
}

CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCTSTR lpsz)
{
    m_str = lpsz ? lpsz : "";
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    m_str += string.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    if (lpsz)
        m_str += lpsz;
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& string1, const CString& string2)
{
    CString result(string1);
    return result += string2;
}

CString operator+(const CString& string, LPCTSTR lpsz)
{
    CString result(string);
    return result += lpsz;
}

CString operator+(LPCTSTR lpsz, const CString& string)
{
    CString result(lpsz);
    return result += string;
}

CString operator+(const CString& string, TCHAR ch)
{
    CString result(string);
    return result += ch;
}

CString operator+(TCHAR ch, const CString& string)
{
    CString result(ch);
    return result += string;
}

TCHAR CString::GetAt(int nIndex) const
{
    // Reading the terminator is allowed, as the class library's buffer has one.
    return nIndex >= 0 && nIndex <= GetLength() ? m_str.c_str()[nIndex] : '\0';
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<size_t>(nIndex)] = ch;
}

int CString::Compare(LPCTSTR lpsz) const
{
    return Sign(std::strcmp(m_str.c_str(), lpsz ? lpsz : ""));
}
int CString::CompareNoCase(LPCTSTR lpsz) const
{
    return lstrcmpiA(m_str.c_str(), lpsz ? lpsz : "");
}
int CString::Collate(LPCTSTR lpsz) const
{
    return lstrcmpA(m_str.c_str(), lpsz ? lpsz : "");
}
int CString::CollateNoCase(LPCTSTR lpsz) const
{
    return CompareNoCase(lpsz);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    int first = Clamp(nFirst, 0, GetLength());
    int count = Clamp(nCount, 0, GetLength() - first);
    return CString(m_str.data() + first, count);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int count = Clamp(nCount, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    return Left(static_cast<int>(std::strspn(m_str.c_str(), lpszCharSet ? lpszCharSet : "")));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    return Left(static_cast<int>(std::strcspn(m_str.c_str(), lpszCharSet ? lpszCharSet : "")));
}

BSTR CString::AllocSysString() const
{
    BSTR text = ole::BstrFromAnsi(m_str);
    if (!text)
        AfxThrowMemoryException();
    return text;
}

void CString::MakeUpper()
{
    CharUpperBuffA(m_str.data(), static_cast<DWORD>(m_str.size()));
}
void CString::MakeLower()
{
    CharLowerBuffA(m_str.data(), static_cast<DWORD>(m_str.size()));
}

void CString::MakeReverse()
{
    std::string reversed(m_str.size(), '\0');
    size_t out = m_str.size();
    for (size_t i = 0; i < m_str.size();) {
        size_t n = CharSize(m_str, i);
        out -= n;
        m_str.copy(reversed.data() + out, n, i);
        i += n;
    }
    m_str = std::move(reversed);
}

void CString::TrimLeft()
{
    size_t first = 0;
    while (first < m_str.size() && IsTrimSpace(m_str[first]))
        ++first;
    m_str.erase(0, first);
}

void CString::TrimLeft(TCHAR chTarget)
{
    const TCHAR targets[2] = { chTarget, '\0' };
    TrimLeft(targets);
}

void CString::TrimLeft(LPCTSTR lpszTargets)
{
    if (!lpszTargets || !*lpszTargets)
        return;
    size_t first = FindChar(m_str, 0, [&](char ch) { return !std::strchr(lpszTargets, ch); });
    m_str.erase(0, first == std::string::npos ? m_str.size() : first);
}

void CString::TrimRight()
{
    size_t end = m_str.size();
    while (end > 0 && IsTrimSpace(m_str[end - 1]))
        --end;
    m_str.resize(end);
}

void CString::TrimRight(TCHAR chTarget)
{
    const TCHAR targets[2] = { chTarget, '\0' };
    TrimRight(targets);
}

void CString::TrimRight(LPCTSTR lpszTargets)
{
    if (!lpszTargets || !*lpszTargets)
        return;
    // Walk forwards (double-byte characters cannot be stepped backwards) and remember where the
    // last run of target characters began.
    size_t runStart = std::string::npos;
    for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
        bool isTarget = CharSize(m_str, i) == 1 && m_str[i] != '\0' && std::strchr(lpszTargets, m_str[i]);
        if (!isTarget)
            runStart = std::string::npos;
        else if (runStart == std::string::npos)
            runStart = i;
    }
    if (runStart != std::string::npos)
        m_str.resize(runStart);
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int count = 0;
    for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
        if (CharSize(m_str, i) == 1 && m_str[i] == chOld) {
            m_str[i] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    if (!lpszOld || !*lpszOld)
        return 0;
    const std::string_view oldText(lpszOld);
    const std::string_view newText(lpszNew ? lpszNew : "");
    std::string result;
    int count = 0;
    size_t i = 0;
    while (i < m_str.size()) {
        if (m_str.compare(i, oldText.size(), oldText) == 0) {
            result += newText;
            i += oldText.size();
            ++count;
        } else {
            size_t n = CharSize(m_str, i);
            result.append(m_str, i, n);
            i += n;
        }
    }
    m_str = std::move(result);
    return count;
}

int CString::Remove(TCHAR chRemove)
{
    std::string result;
    int count = 0;
    for (size_t i = 0; i < m_str.size();) {
        size_t n = CharSize(m_str, i);
        if (n == 1 && m_str[i] == chRemove)
            ++count;
        else
            result.append(m_str, i, n);
        i += n;
    }
    m_str = std::move(result);
    return count;
}

int CString::Insert(int nIndex, TCHAR ch)
{
    m_str.insert(static_cast<size_t>(Clamp(nIndex, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (pstr)
        m_str.insert(static_cast<size_t>(Clamp(nIndex, 0, GetLength())), pstr);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int first = Clamp(nIndex, 0, GetLength());
    int count = Clamp(nCount, 0, GetLength() - first);
    m_str.erase(static_cast<size_t>(first), static_cast<size_t>(count));
    return GetLength();
}

int CString::Find(TCHAR ch) const
{
    return Find(ch, 0);
}

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    size_t found = FindChar(m_str, static_cast<size_t>(nStart), [&](char c) { return c == ch; });
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (!lpszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const std::string_view sub(lpszSub);
    if (sub.empty())
        return nStart;
    for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
        if (i >= static_cast<size_t>(nStart) && m_str.compare(i, sub.size(), sub) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CString::ReverseFind(TCHAR ch) const
{
    int last = -1;
    for (size_t i = 0; i < m_str.size(); i += CharSize(m_str, i)) {
        if (CharSize(m_str, i) == 1 && m_str[i] == ch)
            last = static_cast<int>(i);
    }
    return last;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (!lpszCharSet || !*lpszCharSet)
        return -1;
    size_t found = FindChar(m_str, 0, [&](char ch) { return ch != '\0' && std::strchr(lpszCharSet, ch); });
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

BOOL CString::LoadString(UINT nID)
{
    // A string-table entry holds at most 65,535 characters; grow until the string fits.
    for (UINT size = 256;; size *= 4) {
        std::string buffer(size, '\0');
        const int copied = AfxLoadString(nID, buffer.data(), size);
        if (copied == 0) {
            Empty();
            return FALSE;
        }
        if (static_cast<UINT>(copied) < size - 1 || size > 0x10000) {
            m_str.assign(buffer.data(), static_cast<size_t>(copied));
            return TRUE;
        }
    }
}
