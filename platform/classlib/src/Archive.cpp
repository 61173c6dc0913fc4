// CArchive's buffer, raw bytes, numbers, strings, counts and text lines. Objects and classes
// are in ArchiveObjects.cpp.
#include <classlib/Archive.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kMinBufferSize = 16;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile)
    , m_nMode(nMode)
{
    if (lpBuf && nBufSize > 0) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
        m_nBufSize = static_cast<UINT>(nBufSize);
    } else {
        m_nBufSize = static_cast<UINT>(std::max(nBufSize, kMinBufferSize));
        m_ownBuffer = std::make_unique<BYTE[]>(m_nBufSize);
        m_lpBufStart = m_ownBuffer.get();
    }
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    m_loadArray.push_back({ nullptr, nullptr, 0 }); // number 0 is null
}

CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    Abort();
}

void CArchive::Fail(int cause, const char* file, int line) const
{
    switch (cause) {
    case CArchiveException::endOfFile:
        kernel::ReportCorrupt("archive ends early", file, line);
        break;
    case CArchiveException::badIndex:
        kernel::ReportCorrupt("object or class number not stored before", file, line);
        break;
    case CArchiveException::badClass:
        kernel::ReportCorrupt("class unknown or of the wrong kind", file, line);
        break;
    case CArchiveException::badSchema:
        kernel::ReportCorrupt("schema the class does not take", file, line);
        break;
    }
    CString name = m_pFile ? m_pFile->GetFilePath() : CString();
    AfxThrowArchiveException(cause, name);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if (!m_pFile)
        Fail(CArchiveException::genericException);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!m_pFile)
        Fail(CArchiveException::genericException);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_lpBufCur == m_lpBufMax) {
            // Large reads go straight to the file once the buffer is drained.
            if (nMax - done >= m_nBufSize) {
                UINT got = m_pFile->Read(out + done, nMax - done);
                done += got;
                if (got == 0)
                    break;
                continue;
            }
            UINT got = m_pFile->Read(m_lpBufStart, m_nBufSize);
            m_lpBufCur = m_lpBufStart;
            m_lpBufMax = m_lpBufStart + got;
            if (got == 0)
                break;
        }
        UINT n = std::min<UINT>(nMax - done, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += n;
    }
    return done;
}

void CArchive::ReadExactly(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const auto* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_lpBufCur == m_lpBufStart && nMax >= m_nBufSize) {
            m_pFile->Write(in, nMax);
            return;
        }
        UINT n = std::min<UINT>(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
        in += n;
        nMax -= n;
        if (m_lpBufCur == m_lpBufMax)
            Flush();
    }
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsLoading()) {
        if (m_lpBufMax != m_lpBufCur)
            m_pFile->Seek(-static_cast<LONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        return;
    }
    // The buffer is emptied before the write, so that a failed write is not repeated by a
    // later flush (the bytes are lost either way and the failure has been reported).
    UINT pending = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    m_lpBufCur = m_lpBufStart;
    if (pending > 0)
        m_pFile->Write(m_lpBufStart, pending);
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

ULONGLONG CArchive::BytesLeft() const
{
    if (!m_pFile || !IsLoading())
        return 0;
    ULONGLONG buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    DWORD length = m_pFile->GetLength();
    DWORD position = m_pFile->GetPosition();
    return buffered + (length > position ? length - position : 0);
}

void CArchive::CheckAvailable(ULONGLONG nBytes) const
{
    if (nBytes > BytesLeft())
        Fail(CArchiveException::endOfFile);
}

#define ARCHIVE_STORE(T, value)                                                                              \
    do {                                                                                                     \
        BYTE bytes[sizeof(T)];                                                                               \
        kernel::StoreLE<T>(bytes, value);                                                                    \
        Write(bytes, sizeof bytes);                                                                          \
    } while (0)

#define ARCHIVE_LOAD(T, target)                                                                              \
    do {                                                                                                     \
        BYTE bytes[sizeof(T)];                                                                               \
        ReadExactly(bytes, sizeof bytes);                                                                    \
        target = kernel::LoadLE<T>(bytes);                                                                   \
    } while (0)

CArchive& CArchive::operator<<(BYTE by)
{
    Write(&by, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD w)
{
    ARCHIVE_STORE(WORD, w);
    return *this;
}

CArchive& CArchive::operator<<(DWORD dw)
{
    ARCHIVE_STORE(DWORD, dw);
    return *this;
}

CArchive& CArchive::operator<<(ULONGLONG dwdw)
{
    ARCHIVE_STORE(ULONGLONG, dwdw);
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    return *this << std::bit_cast<DWORD>(f);
}

CArchive& CArchive::operator<<(double d)
{
    return *this << std::bit_cast<ULONGLONG>(d);
}

CArchive& CArchive::operator>>(BYTE& by)
{
    ReadExactly(&by, 1);
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE by;
    *this >> by;
    ch = static_cast<char>(by);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    ARCHIVE_LOAD(WORD, w);
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    WORD value;
    *this >> value;
    w = static_cast<short>(value);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
    ARCHIVE_LOAD(DWORD, dw);
    return *this;
}

CArchive& CArchive::operator>>(int& i)
{
    DWORD value;
    *this >> value;
    i = static_cast<int>(value);
    return *this;
}

CArchive& CArchive::operator>>(ULONGLONG& dwdw)
{
    ARCHIVE_LOAD(ULONGLONG, dwdw);
    return *this;
}

CArchive& CArchive::operator>>(LONGLONG& dwdw)
{
    ULONGLONG value;
    *this >> value;
    dwdw = static_cast<LONGLONG>(value);
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits;
    *this >> bits;
    f = std::bit_cast<float>(bits);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    ULONGLONG bits;
    *this >> bits;
    d = std::bit_cast<double>(bits);
    return *this;
}

#undef ARCHIVE_STORE
#undef ARCHIVE_LOAD

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount > 0xFFFFFFFFu)
        Fail(CArchiveException::genericException);
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD count16;
    *this >> count16;
    DWORD count = count16;
    if (count16 == 0xFFFF)
        *this >> count;
    // Every stored element takes at least one byte, so a count beyond the bytes left is damage.
    CheckAvailable(count);
    return count;
}

DWORD CArchive::ReadStringLength(bool& bWide)
{
    bWide = false;
    BYTE length8;
    *this >> length8;
    if (length8 < 0xFF)
        return length8;
    WORD length16;
    *this >> length16;
    if (length16 == 0xFFFE) {
        // 16-bit characters: a second prefix follows.
        bWide = true;
        *this >> length8;
        if (length8 < 0xFF)
            return length8;
        *this >> length16;
    }
    if (length16 < 0xFFFF)
        return length16;
    DWORD length32;
    *this >> length32;
    return length32;
}

CArchive& operator<<(CArchive& ar, const CString& string)
{
    const DWORD length = static_cast<DWORD>(string.GetLength());
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    ar.Write(static_cast<LPCTSTR>(string), length);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string)
{
    bool wide = false;
    const DWORD length = ar.ReadStringLength(wide);
    const ULONGLONG bytes = static_cast<ULONGLONG>(length) * (wide ? 2 : 1);
    ar.CheckAvailable(bytes);
    if (bytes > INT_MAX)
        ar.Fail(CArchiveException::endOfFile);
    if (!wide) {
        CString text;
        ar.ReadExactly(text.GetBufferSetLength(static_cast<int>(length)), length);
        string = text;
        return ar;
    }
    std::vector<BYTE> raw(static_cast<size_t>(bytes));
    ar.ReadExactly(raw.data(), static_cast<UINT>(bytes));
    kernel::ByteReader in { std::span<const BYTE>(raw) };
    std::u16string units;
    if (!in.ReadUtf16(length, units))
        ar.Fail(CArchiveException::endOfFile);
    CString text;
    if (length > 0) {
        int size = WideCharToMultiByte(
            CP_ACP, 0, units.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (size <= 0)
            ar.Fail(CArchiveException::genericException);
        WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(length), text.GetBufferSetLength(size),
            size, nullptr, nullptr);
    }
    string = text;
    return ar;
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    BYTE ch;
    bool any = false;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        line += static_cast<char>(ch);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    return any;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    BYTE ch;
    bool any = false;
    while (n + 1 < nMax && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        lpsz[n++] = static_cast<char>(ch);
    }
    if (n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return any ? lpsz : nullptr;
}
