// CString: the class library's ANSI string, with the members the components call. Character
// searches and case follow the ANSI code page, stepping over double-byte characters whole.
#pragma once

#include <classlib/AfxTypes.h>

// LoadString is the resource call's name as a macro; every user of CString sees it the same way.
#include <win32/OleTypes.h>
#include <win32/Resources.h>

#include <cstdarg>
#include <string>

class PLATFORM_API CString {
public:
    CString() = default;
    CString(const CString& stringSrc) = default;
    CString(CString&& stringSrc) noexcept = default;
    CString(LPCTSTR lpsz); // null gives an empty string
    CString(LPCTSTR lpch, int nLength); // nLength bytes, embedded NULs kept
    CString(const unsigned char* psz);
    CString(TCHAR ch, int nRepeat = 1);
    ~CString() = default;

    CString& operator=(const CString& stringSrc) = default;
    CString& operator=(CString&& stringSrc) noexcept = default;
    CString& operator=(LPCTSTR lpsz);
    CString& operator=(TCHAR ch);
    CString& operator+=(const CString& string);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, TCHAR ch);
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCTSTR() const { return m_str.c_str(); }

    // Compare is by bytes, as strcmp; CompareNoCase and Collate go through the code page's
    // case and sort tables. Each answers negative, zero or positive.
    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    // Counts and starts are clamped to the string, so no call reads outside it.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    // A new BSTR holding the text, for automation calls; the caller frees it. Throws the class
    // library's memory exception when it cannot be made.
    BSTR AllocSysString() const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse(); // keeps each double-byte character's bytes in order

    void TrimLeft(); // spaces, tabs and line ends
    void TrimLeft(TCHAR chTarget);
    void TrimLeft(LPCTSTR lpszTargets);
    void TrimRight();
    void TrimRight(TCHAR chTarget);
    void TrimRight(LPCTSTR lpszTargets);

    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew); // an empty lpszOld replaces nothing
    int Remove(TCHAR chRemove);
    int Insert(int nIndex, TCHAR ch); // an index past the end appends
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Indexes of the first match, or -1.
    int Find(TCHAR ch) const;
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    // printf forms as on the 32-bit platform: `l` means 32 bits, `ll` and `I64` 64 bits; %s
    // takes a NUL-terminated string (null prints "(null)"); %n writes nothing. A CString
    // argument must be passed as (LPCTSTR)str: the build refuses a CString object here.
    void Format(LPCTSTR lpszFormat, ...);
    void FormatV(LPCTSTR lpszFormat, va_list argList);

    // The string of that id from the current resource module; FALSE leaves the string empty.
    BOOL LoadString(UINT nID);

    // Direct access: GetBuffer answers room for at least nMinBufLength characters plus a NUL;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra() { m_str.shrink_to_fit(); }

    friend PLATFORM_API CString operator+(const CString& string1, const CString& string2);
    friend PLATFORM_API CString operator+(const CString& string, LPCTSTR lpsz);
    friend PLATFORM_API CString operator+(LPCTSTR lpsz, const CString& string);
    friend PLATFORM_API CString operator+(const CString& string, TCHAR ch);
    friend PLATFORM_API CString operator+(TCHAR ch, const CString& string);

private:
    std::string m_str;
};

inline bool operator==(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) == 0;
}
inline bool operator==(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) == 0;
}
inline bool operator==(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
inline bool operator!=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) != 0;
}
inline bool operator!=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) != 0;
}
inline bool operator!=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) != 0;
}
inline bool operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
inline bool operator<(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) < 0;
}
inline bool operator<(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) > 0;
}
inline bool operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
inline bool operator>(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) > 0;
}
inline bool operator>(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
inline bool operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
inline bool operator<=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) <= 0;
}
inline bool operator<=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
inline bool operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
inline bool operator>=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) >= 0;
}
inline bool operator>=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}
