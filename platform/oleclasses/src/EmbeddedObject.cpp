// The embedded objects' storage, site and verbs: contents kept in "CONTENTS", the object's own
// window opened by the verbs, and changes made there stored through the site when it closes.
#include "EmbeddedObject.h"

#include <pravane/oleclasses/EmbeddedClasses.h>

#include <algorithm>
#include <limits>

namespace oleclasses {

namespace {

constexpr char16_t kContentsName[] = u"CONTENTS";
// Storages open streams only with exclusive sharing, so reading asks for it as well as writing.
constexpr DWORD kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr HRESULT kAlreadyInitialised = static_cast<HRESULT>(0x800401F1L); // CO_E_ALREADYINITIALIZED
constexpr HRESULT kInvalidVerb = static_cast<HRESULT>(0x00040180L); // OLEOBJ_S_INVALIDVERB

// The whole "CONTENTS" stream of pStg.
HRESULT ReadContents(IStorage* pStg, Bytes& contents)
{
    ole::ComPtr<IStream> stream;
    if (const HRESULT hr = pStg->OpenStream(kContentsName, nullptr, kStreamMode, 0, &stream); FAILED(hr))
        return hr;
    STATSTG stat {};
    if (const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); FAILED(hr))
        return hr;
    // Read takes its count as a ULONG, so a stream of 4 GiB or more is refused before the cast
    // below could cut its size short.
    if (stat.cbSize.QuadPart > std::numeric_limits<ULONG>::max())
        return STG_E_DOCFILECORRUPT;
    contents.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    if (const HRESULT hr = stream->Read(contents.data(), static_cast<ULONG>(contents.size()), &read);
        FAILED(hr))
        return hr;
    // A short read counts as a failure even when Read succeeded, so Load never parses a truncated
    // stream. An empty stream passes: 0 bytes read of 0.
    return read == contents.size() ? S_OK : STG_E_READFAULT;
}

// STGM_CREATE replaces a stream already there, so 40 bytes saved over an older 100 leave no old
// tail behind.
HRESULT WriteContents(IStorage* pStg, const Bytes& contents)
{
    ole::ComPtr<IStream> stream;
    if (const HRESULT hr = pStg->CreateStream(kContentsName, kStreamMode | STGM_CREATE, 0, 0, &stream);
        FAILED(hr))
        return hr;
    ULONG written = 0;
    if (const HRESULT hr = stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written);
        FAILED(hr))
        return hr;
    return written == contents.size() ? S_OK : STG_E_MEDIUMFULL;
}

} // namespace

// Each interface has its own pointer inside the object, so the casts must go through the base that
// contains the one asked for. A null ppvObject skips both special cases and is left to ComObject.
HRESULT EmbeddedObject::QueryInterface(REFIID riid, void** ppvObject)
{
    // The table lists the most derived interfaces; their bases answer through them.
    if (ppvObject && riid == IID_IViewObject) {
        *ppvObject = static_cast<IViewObject*>(static_cast<IViewObject2*>(this));
        AddRef();
        return S_OK;
    }
    if (ppvObject && riid == IID_IPersist) {
        *ppvObject = static_cast<IPersist*>(static_cast<IPersistStorage*>(this));
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(riid, ppvObject);
}

HRESULT EmbeddedObject::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = ClassId();
    return S_OK;
}

HRESULT EmbeddedObject::IsDirty()
{
    return m_dirty ? S_OK : S_FALSE;
}

// An object is initialised once, by InitNew or by Load: the first to succeed sets m_initialised,
// nothing clears it, and a second attempt is refused. A new object starts dirty because its
// contents are not in the storage until Save writes them.
HRESULT EmbeddedObject::InitNew(IStorage* pStg)
{
    if (!pStg)
        return E_INVALIDARG;
    if (m_initialised)
        return kAlreadyInitialised;
    InitContents();
    m_storage = ole::ComPtr<IStorage>(pStg);
    m_initialised = true;
    m_dirty = true;
    return S_OK;
}

HRESULT EmbeddedObject::Load(IStorage* pStg)
{
    if (!pStg)
        return E_INVALIDARG;
    if (m_initialised)
        return kAlreadyInitialised;
    Bytes contents;
    if (const HRESULT hr = ReadContents(pStg, contents); FAILED(hr))
        return hr;
    // The storage and the flags are set only after the class has accepted the bytes, so a failed
    // Load leaves the object uninitialised and another attempt possible.
    if (!LoadContents(contents))
        return STG_E_DOCFILECORRUPT;
    m_storage = ole::ComPtr<IStorage>(pStg);
    m_initialised = true;
    m_dirty = false;
    return S_OK;
}

HRESULT EmbeddedObject::Save(IStorage* pStgSave, BOOL fSameAsLoad)
{
    if (!pStgSave)
        return E_INVALIDARG;
    if (!m_initialised)
        return OLE_E_BLANK;
    if (const HRESULT hr = WriteContents(pStgSave, SaveContents()); FAILED(hr))
        return hr;
    // Saving a copy to some other storage leaves the object dirty, since its own storage still
    // lacks the changes.
    if (fSameAsLoad)
        m_dirty = false;
    return S_OK;
}

// Ends the save that Save began: a non-null pStgNew becomes the object's storage, while null keeps
// the present one. The sink hears of the save here and not in Save.
HRESULT EmbeddedObject::SaveCompleted(IStorage* pStgNew)
{
    if (pStgNew)
        m_storage = ole::ComPtr<IStorage>(pStgNew);
    if (m_sink)
        m_sink->OnSave();
    return S_OK;
}

// Only the storage is let go. The contents stay in memory and m_initialised stays set, so drawing
// and GetData go on working until SaveCompleted supplies a storage.
HRESULT EmbeddedObject::HandsOffStorage()
{
    m_storage.Reset();
    return S_OK;
}

HRESULT EmbeddedObject::SetClientSite(IOleClientSite* pClientSite)
{
    m_site = ole::ComPtr<IOleClientSite>(pClientSite);
    return S_OK;
}

HRESULT EmbeddedObject::GetClientSite(IOleClientSite** ppClientSite)
{
    if (!ppClientSite)
        return E_POINTER;
    *ppClientSite = m_site.Get();
    if (*ppClientSite)
        (*ppClientSite)->AddRef();
    return S_OK;
}

HRESULT EmbeddedObject::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return S_OK;
}

// OLECLOSE_PROMPTSAVE is treated like OLECLOSE_SAVEIFDIRTY: nobody is asked. With a window open,
// CloseWindow collects the edits and stores them; without one, a dirty object is stored through
// the site directly.
HRESULT EmbeddedObject::Close(DWORD dwSaveOption)
{
    if (dwSaveOption > OLECLOSE_PROMPTSAVE)
        return E_INVALIDARG;
    // CloseWindow gives up the window's reference, which may be the last one; this one keeps the
    // object alive for the sink call below.
    const ole::ComPtr<IUnknown> keepAlive(static_cast<IOleObject*>(this));
    if (m_window)
        CloseWindow(dwSaveOption != OLECLOSE_NOSAVE);
    else if (dwSaveOption != OLECLOSE_NOSAVE && m_dirty && m_site)
        m_site->SaveObject();
    if (m_sink)
        m_sink->OnClose();
    return S_OK;
}

HRESULT EmbeddedObject::DoVerb(LONG iVerb, MSG*, IOleClientSite* pActiveSite, LONG, HWND, LPCRECT)
{
    if (!m_initialised)
        return OLE_E_BLANK;
    // The caller's site is adopted only when SetClientSite has given none; it does not replace one
    // already set.
    if (pActiveSite && !m_site)
        m_site = ole::ComPtr<IOleClientSite>(pActiveSite);
    // OLEIVERB_HIDE (-3) lies below OLEIVERB_OPEN (-2), so it has to be handled before the range
    // check, which turns away the in-place verbs (-4 and -5). OLEIVERB_SHOW (-1) and the primary
    // verb (0) go on to open the window.
    if (iVerb == OLEIVERB_HIDE) {
        if (m_window)
            CloseWindow(true);
        return S_OK;
    }
    if (iVerb < OLEIVERB_OPEN)
        return E_NOTIMPL;
    if (const HRESULT hr = OpenWindow(); FAILED(hr))
        return hr;
    // Each class has the one verb; others open it too, as the primary verb does.
    return iVerb > OLEIVERB_PRIMARY ? kInvalidVerb : S_OK;
}

HRESULT EmbeddedObject::GetUserClassID(CLSID* pClsid)
{
    return GetClassID(pClsid);
}

HRESULT EmbeddedObject::SetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (!psizel)
        return E_INVALIDARG;
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (psizel->cx <= 0 || psizel->cy <= 0)
        return E_INVALIDARG;
    // From here on GetExtent answers with this size instead of NaturalExtent, which also changes
    // the first size of the window and the size of the metafile GetData records.
    m_extent = *psizel;
    m_extentSet = true;
    return S_OK;
}

HRESULT EmbeddedObject::GetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (!psizel)
        return E_INVALIDARG;
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!m_initialised)
        return OLE_E_BLANK;
    *psizel = m_extentSet ? m_extent : NaturalExtent();
    return S_OK;
}

HRESULT EmbeddedObject::OpenWindow()
{
    // An object has one window at a time; a further verb brings the open one forward again.
    if (m_window) {
        ShowWindow(m_window, SW_SHOWNORMAL);
        return S_OK;
    }
    SIZEL extent {};
    GetExtent(DVASPECT_CONTENT, &extent);
    // HIMETRIC to pixels at 96 per inch, held within limits, plus room for the frame. An extent of
    // 5080 by 2540 gives 192 + 16 = 208 wide, and 96 raised to 120, + 40 = 160 high.
    const int width = std::clamp(MulDiv(extent.cx, 96, 2540), 160, 800) + 16;
    const int height = std::clamp(MulDiv(extent.cy, 96, 2540), 120, 600) + 40;
    // The window holds a reference to the object until it closes.
    AddRef();
    // The object travels as the creation parameter. m_window is not set from the result but by
    // OnWindowCreated, which the window calls.
    const HWND window = CreateWindowExA(0, kObjectWindowClass, EmbeddedClassName(ClassId()),
        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr, nullptr,
        static_cast<EmbeddedObject*>(this));
    // No window exists to give the reference back, so it is dropped here.
    if (!window) {
        Release();
        return E_FAIL;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    if (m_site)
        m_site->OnShowWindow(TRUE);
    return S_OK;
}

void EmbeddedObject::OnWindowCreated(HWND window)
{
    m_window = window;
    m_editor = CreateEditor(window);
}

void EmbeddedObject::OnWindowClose()
{
    // The window's reference may be the last, so the object is held until CloseWindow has
    // returned.
    const ole::ComPtr<IUnknown> keepAlive(static_cast<IOleObject*>(this));
    CloseWindow(true);
}

void EmbeddedObject::CloseWindow(bool keepChanges)
{
    // The edits are taken first, because the editor is destroyed together with the window. With
    // keepChanges false, TakeEdits is not called and they are dropped.
    const bool changed = keepChanges && m_editor && TakeEdits(m_editor);
    const HWND window = m_window;
    // Cleared before DestroyWindow, which sends messages while it runs; a call back into the
    // object then finds no window open.
    m_window = nullptr;
    m_editor = nullptr;
    DestroyWindow(window);
    if (changed) {
        // Marked dirty before SaveObject, so that a container asking IsDirty during the save is
        // told there is something to store.
        m_dirty = true;
        NotifyViewChange();
        if (m_site)
            m_site->SaveObject();
    }
    if (m_site)
        m_site->OnShowWindow(FALSE);
    // This must stay the last step, as the object may be gone afterwards. Callers that touch
    // members after CloseWindow hold a reference of their own.
    Release(); // the window's reference
}

void EmbeddedObject::NotifyViewChange()
{
    // A sink that did not ask for the content aspect is not told. The index -1 stands for the
    // whole view.
    if (m_sink && (m_sinkAspects & DVASPECT_CONTENT))
        m_sink->OnViewChange(DVASPECT_CONTENT, -1);
}

} // namespace oleclasses
