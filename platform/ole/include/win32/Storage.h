// Structured storage: compound files of storages and streams kept in a byte array (ILockBytes),
// here always one over global memory. Storages and streams are whole in memory while open; a
// root storage writes the whole compound file into its byte array when it commits and when its
// last reference goes.
#pragma once

#include <win32/Files.h>
#include <win32/Unknwn.h>

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    ULONGLONG QuadPart;
};
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

// Access, sharing and creation flags of storages and streams.
#define STGM_DIRECT 0x00000000L
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_FAILIFTHERE 0x00000000L
#define STGM_CREATE 0x00001000L
#define STGM_TRANSACTED 0x00010000L

// Commit flags.
#define STGC_DEFAULT 0

// What Stat fills in: STATFLAG_NONAME leaves pwcsName null.
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

// Seek origins.
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

enum STGTY : DWORD {
    STGTY_STORAGE = 1,
    STGTY_STREAM = 2,
    STGTY_LOCKBYTES = 3,
};

#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002L)
#define STG_E_ACCESSDENIED ((HRESULT)0x80030005L)
#define STG_E_INSUFFICIENTMEMORY ((HRESULT)0x80030008L)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#define STG_E_NOMOREFILES ((HRESULT)0x80030012L)
#define STG_E_READFAULT ((HRESULT)0x8003001EL)
#define STG_E_SHAREVIOLATION ((HRESULT)0x80030020L)
#define STG_E_FILEALREADYEXISTS ((HRESULT)0x80030050L)
#define STG_E_INVALIDPARAMETER ((HRESULT)0x80030057L)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)
#define STG_E_INVALIDNAME ((HRESULT)0x800300FCL)
#define STG_E_INVALIDFLAG ((HRESULT)0x800300FFL)
#define STG_E_DOCFILECORRUPT ((HRESULT)0x80030109L)

// What Stat tells of a storage, stream or byte array. pwcsName is the caller's, freed with
// CoTaskMemFree. Times are not kept and read as zero.
struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

// Element names in a storage; the first 31 units of a name count, compared regardless of case.
typedef LPOLESTR* SNB;

struct ILockBytes : IUnknown {
    // Bytes past the end read as missing: *pcbRead tells how many were there.
    virtual HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) = 0;
    // Writing past the end grows the array.
    virtual HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER cb) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

protected:
    ~ILockBytes() = default;
};

struct ISequentialStream : IUnknown {
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

protected:
    ~IStream() = default;
};

struct IEnumSTATSTG : IUnknown {
    // Up to celt elements; S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;

protected:
    ~IEnumSTATSTG() = default;
};

// Storages below the root are opened STGM_SHARE_EXCLUSIVE. A transacted storage works on its
// own copy: Commit publishes it to its parent, Revert (or a release without Commit) drops it.
struct IStorage : IUnknown {
    virtual HRESULT CreateStream(
        const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStream** ppstm)
        = 0;
    virtual HRESULT OpenStream(
        const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2, IStream** ppstm)
        = 0;
    virtual HRESULT CreateStorage(
        const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStorage** ppstg)
        = 0;
    virtual HRESULT OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode,
        SNB snbExclude, DWORD reserved, IStorage** ppstg)
        = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** ppenum)
        = 0;
    virtual HRESULT DestroyElement(const OLECHAR* pwcsName) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    virtual HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

protected:
    ~IStorage() = default;
};

PLATFORM_API extern const IID IID_ILockBytes;
PLATFORM_API extern const IID IID_ISequentialStream;
PLATFORM_API extern const IID IID_IStream;
PLATFORM_API extern const IID IID_IEnumSTATSTG;
PLATFORM_API extern const IID IID_IStorage;

// The task allocator, which owns the names Stat hands out.
PLATFORM_API LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb);
PLATFORM_API void WINAPI CoTaskMemFree(LPVOID pv);

// A byte array over hGlobal (a new empty block when null), freed with the array when
// fDeleteOnRelease. Its size starts as the block's.
PLATFORM_API HRESULT WINAPI CreateILockBytesOnHGlobal(
    HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt);
// The block under an array CreateILockBytesOnHGlobal made; E_INVALIDARG for any other.
PLATFORM_API HRESULT WINAPI GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal);

// A new, empty compound file in plkbyt. Without STGM_CREATE, an array already holding bytes
// gives STG_E_FILEALREADYEXISTS.
PLATFORM_API HRESULT WINAPI StgCreateDocfileOnILockBytes(
    ILockBytes* plkbyt, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);
// The root storage of the compound file in plkbyt; STG_E_DOCFILECORRUPT when the bytes are not
// a sound compound file. pstgPriority and snbExclude are not supported and must be null.
PLATFORM_API HRESULT WINAPI StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority,
    DWORD grfMode, SNB snbExclude, DWORD reserved, IStorage** ppstgOpen);

// The class id stored with a storage.
PLATFORM_API HRESULT WINAPI WriteClassStg(IStorage* pStg, REFCLSID rclsid);
PLATFORM_API HRESULT WINAPI ReadClassStg(IStorage* pStg, CLSID* pclsid);
