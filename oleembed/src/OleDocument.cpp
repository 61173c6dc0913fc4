// The embedded object's document: its compound file in memory, its sites, edits on copies and
// the store through a fresh copy.
#include "OleDocument.h"

#include "LibraryModule.h"

#include <win32/Memory.h>
#include <win32/OleDlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Without STGM_TRANSACTED the root is in direct mode, so it has no uncommitted state of its own;
// its Commit flushes to the byte array.
constexpr DWORD kCreateRootMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x1012
constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x12
// New sub-storages are transacted: what an object writes there is lost unless Publish commits it
// before the storage is released.
constexpr DWORD kNewSiteMode = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE; // 0x10012
constexpr DWORD kInsertObjectFlags
    = IOF_SELECTCREATENEW | IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT | IOF_DISABLELINK; // 0x162
constexpr UINT kFileNameChars = 260;

// Pads to two digits: 1 gives Pravane_01, 12 gives Pravane_12 and 100 gives Pravane_100. Both
// storing and loading depend on this form.
std::u16string StorageName(int number)
{
    // The prefix takes 8 characters, which leaves room for seven digits and the terminator. All of
    // them are ASCII, so each char can be widened by itself.
    char name[16] = {};
    std::snprintf(name, sizeof name, "Pravane_%02d", number);
    return std::u16string(name, name + std::char_traits<char>::length(name));
}

// A sub-storage's changes reach the compound file when it commits; below the direct root that
// also writes the whole file into its byte array.
HRESULT Publish(IStorage* storage)
{
    return storage->Commit(STGC_DEFAULT);
}

} // namespace

DOleDocument::DOleDocument(HWND hostWindow, std::string hostName)
    : m_hostWindow(hostWindow)
    , m_hostName(std::move(hostName))
{
}

DOleDocument::~DOleDocument()
{
    DropSite(m_site);
    m_root.Reset();
    m_lockBytes.Reset();
    DropSite(m_savedSite);
}

DOleDocument* DOleDocument::Make(HWND hostWindow, std::string hostName, HGLOBAL memory)
{
    if (!jvembed::IsAttached())
        return nullptr;
    // Until release hands the document out with its first reference, the unique_ptr destroys it
    // directly on each early return.
    std::unique_ptr<DOleDocument> doc(new DOleDocument(hostWindow, std::move(hostName)));
    // TRUE makes the byte array own the memory and free it on its last release. Only when the
    // array itself cannot be made does the memory have to be freed by hand.
    if (FAILED(CreateILockBytesOnHGlobal(memory, TRUE, &doc->m_lockBytes))) {
        if (memory)
            GlobalFree(memory);
        return nullptr;
    }
    const HRESULT hr = memory
        ? StgOpenStorageOnILockBytes(doc->m_lockBytes.Get(), nullptr, kOpenMode, nullptr, 0, &doc->m_root)
        : StgCreateDocfileOnILockBytes(doc->m_lockBytes.Get(), kCreateRootMode, 0, &doc->m_root);
    if (FAILED(hr))
        return nullptr;
    return doc.release();
}

HRESULT DOleDocument::QueryInterface(REFIID, void** ppvObject)
{
    if (ppvObject)
        *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG DOleDocument::AddRef()
{
    return ++m_refs;
}

// The object may be gone when this returns, so the count is kept in a local and no member is read
// after the delete.
ULONG DOleDocument::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

// Counts up before naming, so the first storage is number 1. A caller whose storage call fails
// must count down again, or the numbers would get a gap that a later OpenSite could not cross.
std::u16string DOleDocument::NextStorageName()
{
    return StorageName(++m_storageCount);
}

ole::ComPtr<DSimpleSite> DOleDocument::NewSite()
{
    ole::ComPtr<IStorage> storage;
    if (FAILED(m_root->CreateStorage(NextStorageName().c_str(), kNewSiteMode, 0, 0, &storage))) {
        --m_storageCount;
        return nullptr;
    }
    return ole::MakeObject<DSimpleSite>(*this, std::move(storage));
}

ole::ComPtr<DSimpleSite> DOleDocument::OpenSite()
{
    ole::ComPtr<IStorage> storage;
    if (FAILED(m_root->OpenStorage(NextStorageName().c_str(), nullptr, kOpenMode, nullptr, 0, &storage))) {
        --m_storageCount;
        return nullptr;
    }
    return ole::MakeObject<DSimpleSite>(*this, std::move(storage));
}

// With Pravane_02 abandoned, the count is 2: the element is destroyed, the count falls to 1 and
// the next site is Pravane_02 again. If it cannot be destroyed, the count stays, so that a new
// site does not meet the old name.
void DOleDocument::AbandonNewSite(ole::ComPtr<DSimpleSite>& site)
{
    // The site holds the sub-storage open exclusively, so it has to go before the element can be
    // destroyed.
    DropSite(site);
    m_root->Revert();
    // Nothing of the abandoned sub-storage stays, and the next site takes its number.
    if (SUCCEEDED(m_root->DestroyElement(StorageName(m_storageCount).c_str())))
        --m_storageCount;
}

void DOleDocument::DropSite(ole::ComPtr<DSimpleSite>& site)
{
    // The object and its site hold references to each other; Unload breaks that circle, and
    // without it resetting the pointer would free neither.
    if (site)
        site->Unload();
    site.Reset();
}

void DOleDocument::ReplaceCurrentSite(ole::ComPtr<DSimpleSite> site)
{
    // The new site is put in place before the old one is unloaded, so calls back from the closing
    // object already find the new site current.
    std::swap(m_site, site);
    DropSite(site);
}

bool DOleDocument::CreateFromClass(REFCLSID clsid)
{
    m_clsid = clsid;
    ole::ComPtr<DSimpleSite> site = NewSite();
    if (!site)
        return false;
    if (FAILED(OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr,
            static_cast<IOleClientSite*>(site.Get()), site->Storage(),
            reinterpret_cast<void**>(&site->ObjectSlot())))) {
        AbandonNewSite(site);
        return false;
    }
    // Committed before the object is shown, so the sub-storage already holds the new object if the
    // user never saves.
    Publish(site->Storage());
    // Passed as a copy, because the local pointer is still needed to start the object once its
    // site is current.
    ReplaceCurrentSite(site);
    m_editing = true;
    site->SetEditing(true);
    site->Initialise(DSimpleSite::Show::Yes, m_hostName);
    return true;
}

bool DOleDocument::Load()
{
    // In a document just made over stored bytes the count is 0, so this opens Pravane_01, the name
    // under which StoredCopy leaves the object.
    ole::ComPtr<DSimpleSite> site = OpenSite();
    if (!site)
        return false;
    if (FAILED(OleLoad(site->Storage(), IID_IOleObject, static_cast<IOleClientSite*>(site.Get()),
            reinterpret_cast<void**>(&site->ObjectSlot()))))
        return false;
    ReplaceCurrentSite(site);
    site->Initialise(DSimpleSite::Show::No, m_hostName);
    return true;
}

// Goes through storage: the source object is saved into a new sub-storage of this document and a
// second object is loaded from there. The source may be this document itself, as in Edit, and its
// current site is not replaced here.
ole::ComPtr<DSimpleSite> DOleDocument::MakeCopy(DOleDocument& source)
{
    const auto persist = source.m_site && source.m_site->Object()
        ? ole::ComPtr<IOleObject>(source.m_site->Object()).As<IPersistStorage>()
        : nullptr;
    if (!persist)
        return nullptr;
    ole::ComPtr<DSimpleSite> site = NewSite();
    if (!site)
        return nullptr;
    // FALSE says that this is not the storage the source object was loaded from, so the source
    // keeps working on its own.
    HRESULT hr = OleSave(persist.Get(), site->Storage(), FALSE);
    // Called whether or not the save succeeded, because an object stays in its no-write state
    // after Save until it is told that saving is over.
    persist->SaveCompleted(nullptr);
    if (SUCCEEDED(hr))
        hr = Publish(site->Storage());
    if (SUCCEEDED(hr))
        hr = OleLoad(site->Storage(), IID_IOleObject, static_cast<IOleClientSite*>(site.Get()),
            reinterpret_cast<void**>(&site->ObjectSlot()));
    if (FAILED(hr)) {
        AbandonNewSite(site);
        return nullptr;
    }
    m_clsid = source.m_clsid;
    site->Initialise(DSimpleSite::Show::No, m_hostName);
    return site;
}

bool DOleDocument::CopyFrom(DOleDocument& other)
{
    ole::ComPtr<DSimpleSite> copy = MakeCopy(other);
    if (!copy)
        return false;
    ReplaceCurrentSite(std::move(copy));
    return true;
}

bool DOleDocument::Insert(bool fromStorage)
{
    m_editing = false;
    if (fromStorage) {
        // A restored document already has its stored object loaded in the current site; only
        // further stored sub-storages get a site of their own.
        ole::ComPtr<DSimpleSite> site = OpenSite();
        // For a restored document with one object the count is 1, so Pravane_02 is tried and not
        // found. The count goes back to 1, and the answer is whether the current site has an
        // object.
        if (!site)
            return m_site && m_site->Object();
        ReplaceCurrentSite(std::move(site));
        return true;
    }
    ole::ComPtr<DSimpleSite> site = NewSite();
    if (!site)
        return false;
    // Kept in a local because the dialog structure only points at the text.
    const std::string caption = jvembed::g_module.Text(IDS_INSERT_OBJECT_CAPTION);
    char fileName[kFileNameChars] = {};
    OLEUIINSERTOBJECT io {};
    io.cbStruct = sizeof io;
    io.dwFlags = kInsertObjectFlags;
    io.hWndOwner = LiveHostWindow();
    io.lpszCaption = caption.c_str();
    io.lpszFile = fileName;
    io.cchFile = kFileNameChars;
    io.iid = IID_IOleObject;
    io.oleRender = OLERENDER_DRAW;
    io.lpIOleClientSite = static_cast<IOleClientSite*>(site.Get());
    io.lpIStorage = site->Storage();
    io.ppvObj = reinterpret_cast<void**>(&site->ObjectSlot());
    // Cancelling is handled like a failure: the sub-storage made in advance for the dialog is
    // removed again.
    if (OleUIInsertObject(&io) != OLEUI_OK || !site->Object()) {
        AbandonNewSite(site);
        return false;
    }
    m_clsid = io.clsid;
    Publish(site->Storage());
    ReplaceCurrentSite(site);
    // The dialog writes the user's choice back into the flags: the bit stays set for a new object
    // and is cleared for one made from a file.
    const bool createdNew = (io.dwFlags & IOF_SELECTCREATENEW) != 0;
    if (createdNew) {
        m_editing = true;
        site->SetEditing(true);
    }
    site->Initialise(createdNew ? DSimpleSite::Show::Yes : DSimpleSite::Show::No, m_hostName);
    // An object made from a file is not opened for editing, so no later save would tell the host
    // about it; the change is reported here and the focus returns to the host.
    if (!createdNew) {
        ReportChange();
        if (const HWND host = LiveHostWindow()) {
            BringWindowToTop(host);
            SetFocus(host);
        }
        InvalidateHost();
    }
    return true;
}

// If the object sits in site A, the copy becomes site B: A moves to m_savedSite and B becomes
// current. A save keeps B, and A stays until the next edit or a swap; closing B's window unsaved
// makes A current again through the pending swap.
bool DOleDocument::Edit(LONG verb)
{
    // Has to come before the copy, or the edit would start from a copy the user closed without
    // saving.
    FinishPendingSwap();
    if (!m_site || !m_site->Object())
        return false;
    ole::ComPtr<DSimpleSite> copy = MakeCopy(*this);
    if (!copy)
        return false;
    m_editing = true;
    DropSite(m_savedSite);
    m_savedSite = std::move(m_site);
    m_site = std::move(copy);
    m_site->SetEditing(true);
    const HRESULT hr = m_site->Object()->DoVerb(
        verb, nullptr, static_cast<IOleClientSite*>(m_site.Get()), 0, LiveHostWindow(), nullptr);
    return SUCCEEDED(hr);
}

void DOleDocument::SwapBack()
{
    m_swapPending = false;
    if (!m_savedSite)
        return;
    // The mark is cleared first, because unloading can report the window as hidden, and a site
    // still marked as editing would set a new pending swap.
    if (m_site)
        m_site->SetEditing(false);
    DropSite(m_site);
    m_site = std::move(m_savedSite);
}

void DOleDocument::FinishPendingSwap()
{
    if (m_swapPending)
        SwapBack();
}

// Closing comes first because Release may delete the document; no member may be used after it.
void DOleDocument::ReleaseForGood()
{
    if (m_site)
        m_site->Close();
    Release();
}

// The object is copied into a new document so that the result holds one sub-storage, Pravane_01,
// however many sites this document has gone through.
std::optional<std::vector<uint8_t>> DOleDocument::StoredCopy()
{
    const auto releaseForGood = [](DOleDocument* doc) { doc->ReleaseForGood(); };
    // The deleter also runs when an exception leaves this method, so the temporary object is
    // closed and its document released.
    std::unique_ptr<DOleDocument, decltype(releaseForGood)> copy(
        Make(nullptr, m_hostName, nullptr), releaseForGood);
    if (!copy || !copy->CopyFrom(*this))
        return std::nullopt;
    // Brings the byte array up to date before its memory is read directly.
    copy->m_root->Commit(STGC_DEFAULT);
    HGLOBAL memory = nullptr;
    if (const HRESULT hr = GetHGlobalFromILockBytes(copy->m_lockBytes.Get(), &memory); FAILED(hr))
        AfxThrowOleException(hr);
    STATSTG stat {};
    if (const HRESULT hr = copy->m_lockBytes->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
        AfxThrowOleException(hr);
    // GlobalSize may be larger than the file because allocations are rounded up, so the byte
    // array's own size sets the length; the smaller of the two keeps the copy inside the block.
    const size_t size = std::min<size_t>(static_cast<size_t>(stat.cbSize.QuadPart), GlobalSize(memory));
    std::vector<uint8_t> bytes(size);
    if (size != 0) {
        const void* data = GlobalLock(memory);
        if (!data)
            AfxThrowOleException(E_OUTOFMEMORY);
        std::memcpy(bytes.data(), data, size);
        GlobalUnlock(memory);
    }
    return bytes;
}

HRESULT DOleDocument::OnSiteSave(DSimpleSite& site)
{
    // Without a live host window the save is refused before anything is written.
    const HWND host = LiveHostWindow();
    if (!host)
        return E_FAIL;
    const auto persist
        = site.Object() ? ole::ComPtr<IOleObject>(site.Object()).As<IPersistStorage>() : nullptr;
    if (!persist)
        return E_FAIL;
    // TRUE because the object saves into the storage it belongs to, unlike the copy in MakeCopy.
    HRESULT hr = OleSave(persist.Get(), site.Storage(), TRUE);
    persist->SaveCompleted(nullptr);
    if (SUCCEEDED(hr))
        hr = Publish(site.Storage());
    ReportChange();
    // With the mark cleared, the object's window closing later sets no pending swap, so the saved
    // copy stays current.
    site.SetEditing(false);
    if (!site.IsOpen()) {
        BringWindowToTop(host);
        SetFocus(host);
    }
    // The callback runs once per edit: the flag is cleared before the call, so a further save
    // finds it false.
    if (m_editing) {
        // The save ends the edit.
        m_editing = false;
        if (m_edit)
            m_edit(m_userData, 0);
    }
    InvalidateHost();
    return hr;
}

void DOleDocument::OnSiteShowWindow(DSimpleSite& site, bool shown)
{
    if (!shown && site.IsEditing()) {
        // The object's window closed without saving: the next edit or copy starts again from
        // the site kept before this edit.
        site.SetEditing(false);
        m_swapPending = true;
    }
    InvalidateHost();
}

void DOleDocument::InvalidateHost() const
{
    if (const HWND host = LiveHostWindow())
        InvalidateRect(host, nullptr, TRUE);
}

// The host may destroy its window while the document lives on, so the handle is tested at each
// use.
HWND DOleDocument::LiveHostWindow() const
{
    return m_hostWindow && IsWindow(m_hostWindow) ? m_hostWindow : nullptr;
}

void DOleDocument::SetCallbacks(OleChangeProc change, OleEditProc edit, DWORD userData)
{
    m_change = change;
    m_edit = edit;
    m_userData = userData;
}

void DOleDocument::ReportChange() const
{
    if (m_change)
        m_change(m_userData);
}
