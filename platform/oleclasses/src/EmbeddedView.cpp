// Drawing embedded objects on a DC, telling the container's sink of changes, and handing the
// contents over as a metafile picture.
#include "EmbeddedObject.h"

#include <algorithm>

namespace oleclasses {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kHimetricPerInch = 2540;

} // namespace

// Paint works in device pixels, whatever mapping the caller has set up. The bounds are therefore
// converted first and the DC switched to plain pixels afterwards; SaveDC and RestoreDC bracket
// this so that the caller gets its mapping back.
HRESULT EmbeddedObject::Draw(DWORD dwDrawAspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdcDraw,
    const RECTL* lprcBounds, const RECTL*, BOOL (*)(ULONG_PTR), ULONG_PTR)
{
    if (!hdcDraw || !lprcBounds)
        return E_INVALIDARG;
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!m_initialised)
        return OLE_E_BLANK;
    const int saved = SaveDC(hdcDraw);
    if (!saved)
        return VIEW_E_DRAW;
    if (GetDeviceCaps(hdcDraw, TECHNOLOGY) == DT_METAFILE) {
        // A recording has no device yet: the drawing goes in the caller's units.
        const RECT logical = { lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom };
        Paint(hdcDraw, logical);
    } else {
        // The classes draw in device pixels: the caller's mapping gives where the bounds fall.
        POINT corners[2]
            = { { lprcBounds->left, lprcBounds->top }, { lprcBounds->right, lprcBounds->bottom } };
        // This must come before SetMapMode, since it uses the caller's mapping, which the next
        // calls replace.
        LPtoDP(hdcDraw, corners, 2);
        SetMapMode(hdcDraw, MM_TEXT);
        // MM_TEXT alone leaves the origins as they were, and a shifted origin would move the
        // converted bounds a second time.
        SetWindowOrgEx(hdcDraw, 0, 0, nullptr);
        SetViewportOrgEx(hdcDraw, 0, 0, nullptr);
        // A mapping whose y axis points up can turn the corners round. With MM_HIMETRIC at 96
        // pixels per inch and origins at 0, top 0 and bottom 2540 become 0 and -96; sorting gives
        // top -96 and bottom 0.
        const RECT device = { std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y) };
        Paint(hdcDraw, device);
    }
    RestoreDC(hdcDraw, saved);
    return S_OK;
}

HRESULT EmbeddedObject::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, void** ppColorSet)
{
    if (!ppColorSet)
        return E_INVALIDARG;
    *ppColorSet = nullptr;
    return S_FALSE; // any colours
}

HRESULT EmbeddedObject::Freeze(DWORD, LONG, void*, DWORD*)
{
    return E_NOTIMPL;
}

HRESULT EmbeddedObject::Unfreeze(DWORD)
{
    return E_NOTIMPL;
}

// There is room for one sink: a new one replaces the old, and null ends the notifications and
// zeroes the aspects and flags. The same sink receives OnSave and OnClose from the storage and
// closing methods.
HRESULT EmbeddedObject::SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink)
{
    m_sink = ole::ComPtr<IAdviseSink>(pAdvSink);
    m_sinkAspects = pAdvSink ? aspects : 0;
    m_sinkFlags = pAdvSink ? advf : 0;
    // ADVF_PRIMEFIRST asks for one notification at once. The fields are set by now, so
    // NotifyViewChange reaches the new sink and checks its aspects.
    if (pAdvSink && (advf & ADVF_PRIMEFIRST))
        NotifyViewChange();
    return S_OK;
}

HRESULT EmbeddedObject::GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink)
{
    if (pAspects)
        *pAspects = m_sinkAspects;
    if (pAdvf)
        *pAdvf = m_sinkFlags;
    if (ppAdvSink) {
        *ppAdvSink = m_sink.Get();
        if (*ppAdvSink)
            (*ppAdvSink)->AddRef();
    }
    return S_OK;
}

HRESULT EmbeddedObject::GetExtent(DWORD dwDrawAspect, LONG, DVTARGETDEVICE*, SIZEL* lpsizel)
{
    return GetExtent(dwDrawAspect, lpsizel);
}

HRESULT EmbeddedObject::QueryGetData(FORMATETC* pformatetc)
{
    if (!pformatetc)
        return E_INVALIDARG;
    if (pformatetc->cfFormat != CF_METAFILEPICT || pformatetc->dwAspect != DVASPECT_CONTENT)
        return DV_E_FORMATETC;
    // tymed is a set of bits, so a caller may offer several media; it is enough that TYMED_MFPICT
    // is among them.
    return (pformatetc->tymed & TYMED_MFPICT) ? S_OK : DV_E_TYMED;
}

// Records the contents into a metafile and wraps it in a METAFILEPICT held in global memory. On
// success both belong to the caller: the medium names no pUnkForRelease, so ReleaseStgMedium frees
// them. The medium is emptied before the first check that can fail, so after an error it holds
// nothing to release.
HRESULT EmbeddedObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    if (!pmedium)
        return E_INVALIDARG;
    *pmedium = STGMEDIUM {};
    if (const HRESULT hr = QueryGetData(pformatetcIn); FAILED(hr))
        return hr;
    if (!m_initialised)
        return OLE_E_BLANK;
    SIZEL extent {};
    GetExtent(DVASPECT_CONTENT, &extent);
    const HMETAFILE metafile = RecordMetaFile(extent);
    if (!metafile)
        return E_OUTOFMEMORY;
    const HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* picture = global ? static_cast<METAFILEPICT*>(GlobalLock(global)) : nullptr;
    // Either the allocation or the lock may have failed. The metafile has no owner yet, so it is
    // deleted here along with whatever memory was obtained.
    if (!picture) {
        if (global)
            GlobalFree(global);
        DeleteMetaFile(metafile);
        return E_OUTOFMEMORY;
    }
    *picture = { MM_ANISOTROPIC, extent.cx, extent.cy, metafile };
    GlobalUnlock(global);
    pmedium->tymed = TYMED_MFPICT;
    pmedium->hMetaFilePict = global;
    return S_OK;
}

// The extent is HIMETRIC, 2540 to the inch, so 5080 by 2540 is recorded as 192 by 96 pixels. No
// mapping mode is set here: GetData names MM_ANISOTROPIC in the METAFILEPICT, and the player sets
// it. Null means the recording failed.
HMETAFILE EmbeddedObject::RecordMetaFile(SIZEL extent) const
{
    const HDC recorder = CreateMetaFileA(nullptr);
    if (!recorder)
        return nullptr;
    // Recorded in pixels at 96 per inch; the window extent lets a player scale it to any box.
    const RECT bounds = { 0, 0, MulDiv(extent.cx, kPixelsPerInch, kHimetricPerInch),
        MulDiv(extent.cy, kPixelsPerInch, kHimetricPerInch) };
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, bounds.right, bounds.bottom, nullptr);
    Paint(recorder, bounds);
    // Closing ends the recording and frees the recorder DC, leaving only the metafile handle to
    // the caller.
    return CloseMetaFile(recorder);
}

HRESULT EmbeddedObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT EmbeddedObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut)
{
    // The rendering does not depend on a target device, so formats that differ only in ptd give
    // the same data.
    if (pformatetcOut)
        pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT EmbeddedObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT EmbeddedObject::EnumFormatEtc(DWORD, IEnumFORMATETC** ppenumFormatEtc)
{
    // The out pointer is nulled so that a caller ignoring the result does not use a stale one.
    // Formats are found by asking QueryGetData.
    if (ppenumFormatEtc)
        *ppenumFormatEtc = nullptr;
    return E_NOTIMPL;
}

HRESULT EmbeddedObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    // Data connections are not kept; a container learns of changes through the sink given to
    // SetAdvise.
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT EmbeddedObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT EmbeddedObject::EnumDAdvise(IEnumSTATDATA** ppenumAdvise)
{
    if (ppenumAdvise)
        *ppenumAdvise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

} // namespace oleclasses
