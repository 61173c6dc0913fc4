// CArchive: the class library's binary archive over a CFile, with its byte forms.
//
// Values are little-endian. A string is its length prefix and its ANSI bytes, no terminator:
// one byte below 255; else 0xFF and a u16 below 0xFFFE; else 0xFF, 0xFFFF and a u32. Reading also
// takes 0xFF 0xFFFE, a second prefix, and that many 16-bit characters, converted to ANSI.
// A count is a u16 below 0xFFFF, else 0xFFFF and a u32.
//
// Objects are written with tags (u16), numbering classes and objects together from 1 in the
// order they first appear (0 stands for null):
//   0x0000            a null object
//   0xFFFF            a new class: schema u16, name length u16, name; then a new object of it
//   0x8000 | n        a new object of the class numbered n
//   n (1..0x7FFE)     the object numbered n again
//   0x7FFF, u32       the same two references for numbers from 0x7FFF on: the u32 is the
//                     object's number, or 0x80000000 | n for a new object of class n.
// Class names are at most 63 bytes, and a class with schema 0xFFFF cannot be stored (badClass).
// Every read that takes a length or count checks it against the bytes left first and throws
// CArchiveException::endOfFile rather than reading or allocating past them; a count counts at
// least one byte per element. Objects nest at most 256 deep when loading (genericException).
#pragma once

#include <classlib/Exceptions.h>
#include <classlib/File.h>
#include <classlib/Object.h>
#include <classlib/String.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class PLATFORM_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The buffer is nBufSize bytes (4,096 by default), taken from lpBuf when given.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive still open is flushed (unless bNoFlushOnDelete), quietly.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes. Read answers fewer than nMax only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: moves the file back to the first byte
    // the archive has not handed out, so the file can be read on from there.
    void Flush();
    void Close();
    // Drops buffered bytes and detaches from the file without writing or throwing.
    void Abort();

    // Lines of text: WriteString writes the bytes without a terminator; ReadString reads up to
    // and without the next LF (a CR before it is dropped).
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    void WriteObject(const CObject* pOb);
    // The next object; with pClassRefRequested, one that is a kind of it, else badClass.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // The class of the next new-object tag, checked against pClassRefRequested; pSchema and
    // pObTag receive the stored schema and the tag.
    CRuntimeClass* ReadClass(
        const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // The schema of the object being read (versionable classes), then (UINT)-1 until the next.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Bytes that can still be read: those buffered and those in the file after its position.
    ULONGLONG BytesLeft() const;

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }
    CArchive& operator<<(int i) { return *this << static_cast<DWORD>(i); }
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(LONGLONG dwdw) { return *this << static_cast<ULONGLONG>(dwdw); }
    CArchive& operator<<(ULONGLONG dwdw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(int& i);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(LONGLONG& dwdw);
    CArchive& operator>>(ULONGLONG& dwdw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

private:
    // One entry per number handed out while storing or loading; 0 is null.
    struct MapEntry {
        CRuntimeClass* pClass; // set for a class entry
        CObject* pObject; // set for an object entry
        UINT nSchema; // the schema a class was stored with
    };

    // Throws the archive exception for `cause`; damage in what is loaded (a file that ends early,
    // an unknown object or class, a schema the class does not take) is reported as corruption
    // at the caller's file and line.
    [[noreturn]] void Fail(int cause, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;
    void CheckLoading() const;
    void CheckStoring() const;
    // Reads exactly nCount bytes or throws endOfFile.
    void ReadExactly(void* lpBuf, UINT nCount);
    void CheckAvailable(ULONGLONG nBytes) const;
    void WriteTag(DWORD dwNumber, bool bClassReference);
    DWORD ReadStringLength(bool& bWide);
    CRuntimeClass* LoadClass(UINT& nSchema);
    DWORD NextNumber();

    CFile* m_pFile;
    UINT m_nMode;
    std::unique_ptr<BYTE[]> m_ownBuffer;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax; // loading: end of the bytes read; storing: end of the buffer
    UINT m_nBufSize;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nDepth = 0; // nesting of ReadObject, bounded against hostile archives
    std::unordered_map<const void*, DWORD> m_storeMap; // class or object -> its number
    std::vector<MapEntry> m_loadArray; // number -> class or object

    friend PLATFORM_API CArchive& operator>>(CArchive& ar, CString& string);
};

PLATFORM_API CArchive& operator<<(CArchive& ar, const CString& string);
PLATFORM_API CArchive& operator>>(CArchive& ar, CString& string);
PLATFORM_API CArchive& operator<<(CArchive& ar, const CObject* pOb);
PLATFORM_API CArchive& operator>>(CArchive& ar, CObject*& pOb);
PLATFORM_API CArchive& operator>>(CArchive& ar, const CObject*& pOb);
