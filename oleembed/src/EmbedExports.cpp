// The embedding library's exports: each checks its arguments, converts them once and calls the
// document; what the standard library throws becomes the export's failure value, while the
// class library's OLE exception passes from the stores as the contract says.
#include "LibraryModule.h"
#include "OleDocument.h"
#include "StoredForms.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Memory.h>
#include <win32/OleDlg.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

using kernel::ExportBoundary;

// The cast is unchecked, so pDoc must be null or a document pointer that one of these exports
// handed out.
DOleDocument* Doc(void* pDoc)
{
    return static_cast<DOleDocument*>(pDoc);
}

HWND WindowOf(CWnd* pWnd)
{
    return pWnd ? pWnd->GetSafeHwnd() : nullptr;
}

// A std::string cannot be built from a null pointer, so a missing name becomes an empty one.
std::string NameOf(const char* pszName)
{
    return pszName ? pszName : "";
}

// New shareable movable memory holding the bytes; null when it cannot be had.
HGLOBAL SharedCopy(std::span<const uint8_t> bytes)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    if (!memory)
        return nullptr;
    // A movable block of zero bytes has nothing to lock, and GlobalLock would fail on it; an empty
    // span therefore gives a handle without being locked.
    if (!bytes.empty()) {
        void* data = GlobalLock(memory);
        if (!data) {
            GlobalFree(memory);
            return nullptr;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    return memory;
}

// A document over stored bytes with its object loaded; null when the bytes hold no compound
// file, no Pravane_01, or an object of a class off the allow-list.
DOleDocument* RestoredDocument(HWND host, const char* pszHostName, std::span<const uint8_t> bytes,
    const GUID& clsid, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData)
{
    const HGLOBAL memory = SharedCopy(bytes);
    if (!memory)
        return nullptr;
    // Make takes the memory over: the byte array built on it frees it with the document, so it is
    // not freed again here.
    DOleDocument* doc = DOleDocument::Make(host, NameOf(pszHostName), memory);
    if (!doc)
        return nullptr;
    doc->SetCallbacks(pfnChange, pfnEdit, dwUserData);
    // Load reads the object but does not set the document's class id, so the class stored beside
    // the file has to be handed over here.
    doc->SetClassId(clsid);
    if (!doc->Load()) {
        // This drops the only reference, so the document goes together with its compound file.
        doc->Release();
        return nullptr;
    }
    return doc;
}

// The data block `name` of the current level whole, or nothing; the block is left either way.
std::optional<std::vector<uint8_t>> ReadWholeBlock(DRIFF& riff, const char* name)
{
    std::optional<std::vector<uint8_t>> bytes;
    DWORD size = 0;
    // An empty block counts as no block, since no compound file can have zero bytes.
    if (riff.FindBlock(name, &size) == BIO_DATA && size != 0) {
        std::vector<uint8_t> data(size);
        // Only a complete read counts; a short or failed one leaves the result empty.
        if (riff.ReadBlock(data.data(), size) == 0)
            bytes = std::move(data);
    }
    // Runs on every path, found or not, so that the caller continues at the level it started from.
    riff.ExitFromBlock();
    return bytes;
}

// Up to `count` bytes of the archive, read in steps so that a count the archive does not hold
// costs no more memory than the bytes that are there.
std::vector<uint8_t> ReadArchiveBytes(CArchive& ar, uint32_t count)
{
    constexpr uint32_t kStep = 1u << 20;
    std::vector<uint8_t> bytes;
    // With a count of 2,500,000 the steps are 1,048,576, 1,048,576 and 402,848 bytes. If the
    // archive ends after 1,500,000, the second step gets 451,424 bytes and the loop stops there.
    while (bytes.size() < count) {
        const uint32_t want = std::min<uint32_t>(kStep, count - static_cast<uint32_t>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + want);
        const UINT got = ar.Read(bytes.data() + at, want);
        // Cuts the buffer back to what really arrived, so the caller can tell a truncated archive
        // by comparing the size with the count.
        bytes.resize(at + got);
        if (got < want)
            break;
    }
    return bytes;
}

// Reads the record in the order StoreToArchive writes it: the class id, a four-byte little-endian
// length, then the compound file. A record that ends early gives null before any document is made.
void* LoadFromArchive(CArchive& ar, CWnd* pHostWnd, const char* pszHostName, OleChangeProc pfnChange,
    OleEditProc pfnEdit, DWORD dwUserData)
{
    std::array<uint8_t, jvembed::kClassIdBytes> classBytes {};
    uint8_t countBytes[4] = {};
    if (ar.Read(classBytes.data(), jvembed::kClassIdBytes) != jvembed::kClassIdBytes
        || ar.Read(countBytes, sizeof countBytes) != sizeof countBytes)
        return nullptr;
    // The bytes 00 02 00 00 give a count of 512. A count of zero passes the size check below, but
    // then no compound file can be opened on the empty bytes, and the result is still null.
    const uint32_t count = kernel::LoadLE<uint32_t>(countBytes);
    const std::vector<uint8_t> file = ReadArchiveBytes(ar, count);
    if (file.size() != count)
        return nullptr;
    return RestoredDocument(WindowOf(pHostWnd), pszHostName, file, jvembed::ClassIdFromBytes(classBytes),
        pfnChange, pfnEdit, dwUserData);
}

void StoreToArchive(DOleDocument& doc, CArchive& ar)
{
    // The copy is taken before the first write, so a document that cannot be copied leaves no
    // partial record in the archive. The size limit comes from the 32-bit length field.
    const std::optional<std::vector<uint8_t>> file = doc.StoredCopy();
    if (!file || file->size() > UINT32_MAX)
        return;
    const auto classBytes = jvembed::ClassIdBytes(doc.ClassId());
    uint8_t countBytes[4] = {};
    kernel::StoreLE<uint32_t>(countBytes, static_cast<uint32_t>(file->size()));
    ar.Write(classBytes.data(), jvembed::kClassIdBytes);
    ar.Write(countBytes, sizeof countBytes);
    if (!file->empty())
        ar.Write(file->data(), static_cast<UINT>(file->size()));
}

} // namespace

// The document starts without an object; CreateOLEObject puts one in. The caller holds the single
// reference and gives it up through UnInitOle2.
void* InitOle2(
    CWnd* pHostWnd, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData, const char* pszHostName)
{
    return ExportBoundary(static_cast<void*>(nullptr), [&]() -> void* {
        if (!pHostWnd)
            return nullptr;
        DOleDocument* doc = DOleDocument::Make(WindowOf(pHostWnd), NameOf(pszHostName), nullptr);
        if (doc)
            doc->SetCallbacks(pfnChange, pfnEdit, dwUserData);
        return doc;
    });
}

BOOL CreateOLEObject(void* pDoc, CWnd* pHostWnd, UINT bFromStorage)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc)
            return FALSE;
        // The window given here replaces the one from InitOle2, even when it is null, and owns the
        // Insert Object dialog.
        doc->SetHostWindow(WindowOf(pHostWnd));
        return doc->Insert(bFromStorage != 0);
    });
}

BOOL CreateOLEFromEmpty(CWnd* pHostWnd, void*& pDoc, OleChangeProc pfnChange, OleEditProc pfnEdit,
    DWORD dwUserData, const char* pszHostName, GUID clsid)
{
    // Cleared outside the boundary, so the caller sees null after every failure, an exception
    // included.
    pDoc = nullptr;
    return ExportBoundary(FALSE, [&]() -> BOOL {
        if (!pHostWnd)
            return FALSE;
        DOleDocument* doc = DOleDocument::Make(WindowOf(pHostWnd), NameOf(pszHostName), nullptr);
        if (!doc)
            return FALSE;
        doc->SetCallbacks(pfnChange, pfnEdit, dwUserData);
        if (!doc->CreateFromClass(clsid)) {
            // The failed creation left no current site in this new document, so there is no object
            // to close and a plain Release is enough.
            doc->Release();
            return FALSE;
        }
        pDoc = doc;
        return TRUE;
    });
}

void InitObject(int bShow, const char* pszName, DSimpleSite* pSite)
{
    ExportBoundary([&] {
        if (pSite)
            pSite->Initialise(bShow ? DSimpleSite::Show::Yes : DSimpleSite::Show::No, NameOf(pszName));
    });
}

BOOL EditOLEObject(void* pDoc, CWnd* pHostWnd, LONG nVerb)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc || !doc->Site() || !doc->Site()->Object())
            return FALSE;
        // Set before the edit because the verb is run with the document's live host window as its
        // parent. Documents from DuplicateOLEObject and OpenRIFF have no host window until a call
        // such as this one.
        doc->SetHostWindow(WindowOf(pHostWnd));
        return doc->Edit(nVerb);
    });
}

void CreatePpMen(void* pDoc, HMENU hMenu)
{
    ExportBoundary([&] {
        DOleDocument* doc = Doc(pDoc);
        if (!doc || !hMenu)
            return;
        // A document without an object still goes through: the OLE dialog library accepts a null
        // object and adds a disabled entry for it.
        IOleObject* object = doc->Site() ? doc->Site()->Object() : nullptr;
        const int count = GetMenuItemCount(hMenu);
        // Stays null when the library makes no popup, and the document then records that it has
        // none.
        HMENU popup = nullptr;
        // GetMenuItemCount gives -1 on failure, which max turns into 0, hence position 1. For a
        // menu of three items the position is 4, beyond the last index 2, so the verbs go to the
        // end. The 0 after the first id sets no upper bound for the verb ids.
        OleUIAddVerbMenu(object, nullptr, hMenu, static_cast<UINT>(std::max(count, 0) + 1), ID_OLE_VERB_FIRST,
            0, FALSE, 0, &popup);
        doc->SetVerbMenu(popup);
    });
}

BOOL GetObjectRect(void* pDoc, RECT* pRect)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        // A document without an object has no site to measure.
        if (!doc || !pRect || !doc->Site())
            return FALSE;
        *pRect = doc->Site()->PixelRect();
        return TRUE;
    });
}

// Draws on whatever DC the caller passes; the rectangle argument has no effect, since the site
// scales the object by its own extent.
void GetObjectMetaFile(void* pDoc, HDC hDC, CRect*)
{
    ExportBoundary([&] {
        DOleDocument* doc = Doc(pDoc);
        if (doc && hDC && doc->Site())
            doc->Site()->Draw(hDC);
    });
}

DWORD GetObjectStatus(void* pDoc)
{
    const DOleDocument* doc = Doc(pDoc);
    return doc && doc->Site() && doc->Site()->IsOpen() ? 1 : 0;
}

// Goes back to the kept site at once, whether or not a swap is pending; a document that keeps no
// second site is left as it is.
void SwapDoc(void* pDoc)
{
    ExportBoundary([&] {
        if (DOleDocument* doc = Doc(pDoc))
            doc->SwapBack();
    });
}

void* DuplicateOLEObject(void* pDoc, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData)
{
    return ExportBoundary(static_cast<void*>(nullptr), [&]() -> void* {
        DOleDocument* doc = Doc(pDoc);
        if (!doc)
            return nullptr;
        // After an edit closed without saving, the current site is still the discarded copy.
        // Finishing the swap first makes the duplicate from the site kept before that edit.
        doc->FinishPendingSwap();
        if (!doc->Site())
            return nullptr;
        // The duplicate gets the host name but no window, so its saves fail until a host window is
        // set.
        DOleDocument* copy = DOleDocument::Make(nullptr, doc->HostName(), nullptr);
        if (!copy)
            return nullptr;
        copy->SetCallbacks(pfnChange, pfnEdit, dwUserData);
        if (!copy->CopyFrom(*doc)) {
            copy->Release();
            return nullptr;
        }
        return copy;
    });
}

BOOL SaveCLSID(void* pDoc, DRIFF& riff)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc)
            return FALSE;
        // The class id goes into a block of its own; OpenCLSID reads it back, and the caller
        // passes it to OpenRIFF along with the file from SaveRIFF.
        const auto bytes = jvembed::ClassIdBytes(doc->ClassId());
        return riff.MakeBlock("OLEC", bytes.data(), static_cast<DWORD>(bytes.size())) == 0;
    });
}

BOOL SaveRIFF(void* pDoc, DRIFF& riff)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc)
            return FALSE;
        const std::optional<std::vector<uint8_t>> file = doc->StoredCopy();
        if (!file || file->size() > UINT32_MAX)
            return FALSE;
        return riff.MakeBlock("OLED", file->data(), static_cast<DWORD>(file->size())) == 0;
    });
}

BOOL OpenCLSID(DRIFF& riff, GUID& clsid)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DWORD size = 0;
        const bool found = riff.FindBlock("OLEC", &size) == BIO_DATA;
        bool read = false;
        // A longer block gives its first 16 bytes; a shorter one leaves the class as it was.
        std::array<uint8_t, jvembed::kClassIdBytes> bytes {};
        // The size is checked first so that the fixed array is filled completely or not used at
        // all.
        if (found && size >= bytes.size()) {
            const DWORD result = riff.ReadBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
            // Reading 16 bytes of a longer block may be reported as a short read; with the size
            // already checked, that still means all 16 bytes are there.
            read = result == 0 || result == BIO_ERR_SHORTREAD;
        }
        riff.ExitFromBlock();
        if (!read)
            return FALSE;
        // Assigned only after a full read, so a failure leaves the caller's value alone.
        clsid = jvembed::ClassIdFromBytes(bytes);
        return TRUE;
    });
}

BOOL OpenRIFF(DRIFF& riff, const char* pszHostName, void*& pDoc, GUID clsid, OleChangeProc pfnChange,
    OleEditProc pfnEdit, DWORD dwUserData)
{
    pDoc = nullptr;
    return ExportBoundary(FALSE, [&]() -> BOOL {
        const std::optional<std::vector<uint8_t>> file = ReadWholeBlock(riff, "OLED");
        if (!file)
            return FALSE;
        // The host window is null because this export is given none.
        pDoc = RestoredDocument(nullptr, pszHostName, *file, clsid, pfnChange, pfnEdit, dwUserData);
        return pDoc != nullptr;
    });
}

void* OleDataSerialize(void* pDoc, CArchive& ar, UINT, CWnd* pHostWnd, const char* pszHostName,
    OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData)
{
    return ExportBoundary(static_cast<void*>(nullptr), [&]() -> void* {
        if (ar.IsStoring()) {
            if (DOleDocument* doc = Doc(pDoc))
                StoreToArchive(*doc, ar);
            // Storing has no document to return, so null here does not mean failure; only when
            // loading does it say that nothing was restored.
            return nullptr;
        }
        return LoadFromArchive(ar, pHostWnd, pszHostName, pfnChange, pfnEdit, dwUserData);
    });
}

BOOL DeleteOLEObject(void* pDoc)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc || !doc->Site() || !doc->Site()->Object())
            return FALSE;
        // Closes the running object without saving. The site, the document and its storage stay,
        // so the document still has to be ended with UnInitOle2.
        doc->Site()->Close();
        return TRUE;
    });
}

BOOL UnInitOle2(void* pDoc)
{
    return ExportBoundary(FALSE, [&]() -> BOOL {
        DOleDocument* doc = Doc(pDoc);
        if (!doc)
            return FALSE;
        // The pointer must not be used after this: when no other reference is left, the document
        // has deleted itself.
        doc->ReleaseForGood();
        return TRUE;
    });
}
