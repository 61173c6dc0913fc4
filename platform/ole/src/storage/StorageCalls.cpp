// Opening and creating compound files on byte arrays, and the class id kept with a storage.
#include "storage/CompoundReader.h"
#include "storage/StorageObjects.h"

#include <win32/Memory.h>

#include <limits>
#include <vector>

const IID IID_ILockBytes = { 0x0000000A, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IStorage = { 0x0000000B, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IStream = { 0x0000000C, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IEnumSTATSTG = { 0x0000000D, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_ISequentialStream
    = { 0x0C733A30, 0x2A1C, 0x11CE, { 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D } };

namespace {

// Leaves the document's root unset; both callers fill it in before they make a storage object.
std::shared_ptr<ole::CompoundDocument> MakeDocument(ILockBytes* plkbyt, DWORD grfMode)
{
    auto document = std::make_shared<ole::CompoundDocument>();
    document->bytes = ole::ComPtr<ILockBytes>(plkbyt);
    // STGM_READ is zero, so any access bit set means that writing was asked for.
    document->writable = (grfMode & ole::kAccessModeBits) != 0;
    document->rootDirect = !(grfMode & STGM_TRANSACTED);
    return document;
}

// The tree of the file in plkbyt, read in place from a global memory block.
HRESULT ReadTree(ILockBytes* plkbyt, std::optional<std::shared_ptr<ole::CompoundEntry>>& root)
{
    // Success here means the array is our own and its block can be parsed without a copy. The span
    // is good only until GlobalUnlock, so parsing has to finish first. A damaged file still
    // answers S_OK, with root left empty for the caller to test.
    if (HGLOBAL block = nullptr; GetHGlobalFromILockBytes(plkbyt, &block) == S_OK) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        if (!bytes)
            return STG_E_READFAULT;
        root = ole::ReadCompoundFile(std::span(bytes, GlobalSize(block)));
        GlobalUnlock(block);
        return S_OK;
    }
    STATSTG stat;
    if (const HRESULT hr = plkbyt->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
        return hr;
    // ReadAt takes a ULONG count, so a larger array could not be fetched in the single call below.
    if (stat.cbSize.QuadPart > std::numeric_limits<ULONG>::max())
        return STG_E_DOCFILECORRUPT;
    std::vector<uint8_t> file(stat.cbSize.QuadPart);
    ULARGE_INTEGER start;
    start.QuadPart = 0;
    ULONG read = 0;
    if (const HRESULT hr = plkbyt->ReadAt(start, file.data(), static_cast<ULONG>(file.size()), &read);
        FAILED(hr))
        return hr;
    // A short read leaves zeros at the end of the buffer; cutting them off lets the reader judge
    // only bytes that arrived.
    file.resize(read);
    root = ole::ReadCompoundFile(file);
    return S_OK;
}

} // namespace

// All checks on the mode and the present contents come before Save, so a refused call leaves the
// array as it was.
HRESULT WINAPI StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD, IStorage** ppstgOpen)
{
    return kernel::HResultBoundary(ole::kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppstgOpen || !plkbyt)
            return STG_E_INVALIDPOINTER;
        *ppstgOpen = nullptr;
        if (const HRESULT hr = ole::CheckRootMode(grfMode); FAILED(hr))
            return hr;
        if (!(grfMode & ole::kAccessModeBits))
            return STG_E_INVALIDFLAG; // a new file is written
        STATSTG stat;
        if (const HRESULT hr = plkbyt->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
            return hr;
        // An array that already holds bytes is replaced only when STGM_CREATE allows it; an empty
        // one needs no flag.
        if (stat.cbSize.QuadPart > 0 && !(grfMode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        auto document = MakeDocument(plkbyt, grfMode);
        document->root = ole::MakeRootEntry();
        // Saves the empty tree before a storage is handed out, so a failed save leaves the caller
        // with the error and a null pointer.
        if (const HRESULT hr = document->Save(); FAILED(hr))
            return hr;
        *ppstgOpen
            = ole::MakeObject<ole::StorageObject>(document, document->root, grfMode, ole::StorageRole::Root)
                  .Detach();
        return S_OK;
    });
}

HRESULT WINAPI StgOpenStorageOnILockBytes(
    ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD, IStorage** ppstgOpen)
{
    return kernel::HResultBoundary(ole::kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppstgOpen || !plkbyt)
            return STG_E_INVALIDPOINTER;
        *ppstgOpen = nullptr;
        // Neither a priority storage nor a list of names to exclude is supported, so both must be
        // null.
        if (pstgPriority || snbExclude)
            return STG_E_INVALIDFUNCTION;
        if (const HRESULT hr = ole::CheckRootMode(grfMode); FAILED(hr))
            return hr;
        // Opening needs an existing file; the flag for replacing one belongs to
        // StgCreateDocfileOnILockBytes.
        if (grfMode & STGM_CREATE)
            return STG_E_INVALIDFLAG;
        std::optional<std::shared_ptr<ole::CompoundEntry>> root;
        if (const HRESULT hr = ReadTree(plkbyt, root); FAILED(hr))
            return hr;
        // The bytes could be read but do not form a valid tree, which ReadTree reports apart from
        // a failed read.
        if (!root)
            return STG_E_DOCFILECORRUPT;
        auto document = MakeDocument(plkbyt, grfMode);
        document->root = std::move(*root);
        *ppstgOpen
            = ole::MakeObject<ole::StorageObject>(document, document->root, grfMode, ole::StorageRole::Root)
                  .Detach();
        return S_OK;
    });
}

HRESULT WINAPI WriteClassStg(IStorage* pStg, REFCLSID rclsid)
{
    if (!pStg)
        return E_INVALIDARG;
    return pStg->SetClass(rclsid);
}

// Takes the id from the storage's Stat, the counterpart of SetClass in WriteClassStg. The result
// is cleared first, so a failing Stat leaves a null class id.
HRESULT WINAPI ReadClassStg(IStorage* pStg, CLSID* pclsid)
{
    if (!pStg || !pclsid)
        return E_INVALIDARG;
    *pclsid = CLSID {};
    STATSTG stat;
    // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here.
    if (const HRESULT hr = pStg->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
        return hr;
    *pclsid = stat.clsid;
    return S_OK;
}
