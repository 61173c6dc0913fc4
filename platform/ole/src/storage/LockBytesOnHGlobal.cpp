// A byte array over a global memory block: the block's size is the array's, so the caller that
// takes the block back (GetHGlobalFromILockBytes) finds exactly the bytes written.
#include <win32/Memory.h>
#include <win32/Storage.h>

#include <pravane/ole/StorageIds.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <pravane/ole/ComObject.h>

#include <cstring>
#include <limits>

namespace ole {
namespace {

// Keeps neither a length nor a pointer: each call asks the block for its size and locks it only
// while copying, so the block may move between calls.
class HGlobalLockBytes final : public ComObject<ILockBytes> {
public:
    HGlobalLockBytes(HGLOBAL hGlobal, bool deleteOnRelease)
        : m_hGlobal(hGlobal)
        , m_deleteOnRelease(deleteOnRelease)
    {
    }
    ~HGlobalLockBytes() override
    {
        if (m_deleteOnRelease)
            GlobalFree(m_hGlobal);
    }

    // Lends the handle without giving up ownership: with m_deleteOnRelease set, the block still
    // goes away with this object.
    HGLOBAL Handle() const { return m_hGlobal; }

    // A read at or past the end succeeds with 0 bytes, and one across the end is cut short: 20
    // bytes asked at offset 90 of 100 give 10. The count in pcbRead is how a caller notices.
    HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override
    {
        if (pcbRead)
            *pcbRead = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        const uint64_t size = GlobalSize(m_hGlobal);
        if (ulOffset.QuadPart >= size)
            return S_OK;
        const auto count = static_cast<ULONG>(std::min<uint64_t>(cb, size - ulOffset.QuadPart));
        const auto* block = static_cast<const std::byte*>(GlobalLock(m_hGlobal));
        if (!block)
            return STG_E_READFAULT;
        std::memcpy(pv, block + ulOffset.QuadPart, count);
        GlobalUnlock(m_hGlobal);
        if (pcbRead)
            *pcbRead = count;
        return S_OK;
    }

    HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // An unsigned sum that wraps comes out below the offset, which the next test catches.
        const uint64_t end = ulOffset.QuadPart + cb;
        if (end < ulOffset.QuadPart)
            return STG_E_MEDIUMFULL;
        // Grows the block just far enough: 12 bytes at offset 20 of a 16-byte block make it 32. A
        // write inside the block never shrinks it.
        if (end > GlobalSize(m_hGlobal)) {
            ULARGE_INTEGER size;
            size.QuadPart = end;
            if (const HRESULT hr = SetSize(size); FAILED(hr))
                return hr;
        }
        // Locked only after any growth, since reallocating may move the block and leave an earlier
        // pointer dangling.
        auto* block = static_cast<std::byte*>(GlobalLock(m_hGlobal));
        if (!block)
            return STG_E_MEDIUMFULL;
        if (cb)
            std::memcpy(block + ulOffset.QuadPart, pv, cb);
        GlobalUnlock(m_hGlobal);
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }

    // Writes go straight into the block, so nothing is held back to flush.
    HRESULT Flush() override { return S_OK; }

    HRESULT SetSize(ULARGE_INTEGER cb) override
    {
        // The size is tested before it is narrowed to SIZE_T. When reallocation fails, the old
        // block and its contents remain.
        if (cb.QuadPart > std::numeric_limits<SIZE_T>::max()
            || !GlobalReAlloc(m_hGlobal, static_cast<SIZE_T>(cb.QuadPart), GMEM_MOVEABLE))
            return STG_E_MEDIUMFULL;
        return S_OK;
    }

    HRESULT Stat(STATSTG* pstatstg, DWORD) override
    {
        if (!pstatstg)
            return STG_E_INVALIDPOINTER;
        *pstatstg = STATSTG {};
        pstatstg->type = STGTY_LOCKBYTES;
        pstatstg->cbSize.QuadPart = GlobalSize(m_hGlobal);
        return S_OK;
    }

private:
    HGLOBAL m_hGlobal;
    bool m_deleteOnRelease;
};

} // namespace
} // namespace ole

HRESULT WINAPI CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt)
{
    return kernel::HResultBoundary([&]() -> HRESULT {
        if (!pplkbyt)
            return E_INVALIDARG;
        *pplkbyt = nullptr;
        kernel::GlobalMemory ownBlock; // a block made here, freed when the object cannot be
        // Without a block from the caller, starts with an empty one that WriteAt and SetSize
        // enlarge.
        if (!hGlobal) {
            ownBlock.Reset(GlobalAlloc(GMEM_MOVEABLE, 0));
            if (!(hGlobal = ownBlock.Get()))
                return E_OUTOFMEMORY;
        } else if (GlobalFlags(hGlobal) == GMEM_INVALID_HANDLE) {
            return E_INVALIDARG;
        }
        *pplkbyt = ole::MakeObject<ole::HGlobalLockBytes>(hGlobal, fDeleteOnRelease != FALSE).Detach();
        // Comes after MakeObject so that the guard still frees the block if making the object
        // throws.
        ownBlock.Detach(); // the object holds it now
        return S_OK;
    });
}

HRESULT WINAPI GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal)
{
    if (!phglobal)
        return E_INVALIDARG;
    *phglobal = nullptr;
    // Doubles as the test for our own class: a null pointer or another implementation gives null
    // here. ReadTree relies on that refusal to choose its way of reading.
    const auto* lockBytes = dynamic_cast<const ole::HGlobalLockBytes*>(plkbyt);
    if (!lockBytes)
        return E_INVALIDARG;
    *phglobal = lockBytes->Handle();
    return S_OK;
}
