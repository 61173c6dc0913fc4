// What the picture and the note share: the site and the advise sink, the storage and its
// "CONTENTS" stream, drawing through a DC, the metafile rendering and the object's own window.
// A class supplies its contents, how they draw and, if they can be edited, the editor.
#pragma once

#include <pravane/ole/ComObject.h>
#include <pravane/ole/ObjectIds.h>

#include <win32/Gdi.h>
#include <win32/Memory.h>
#include <win32/Strings.h>
#include <win32/User.h>

#include <cstdint>
#include <vector>

namespace oleclasses {

using Bytes = std::vector<uint8_t>;

class EmbeddedObject : public ole::ComObject<IOleObject, IViewObject2, IDataObject, IPersistStorage> {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;

    // IPersistStorage
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT InitNew(IStorage* pStg) override;
    HRESULT Load(IStorage* pStg) override;
    HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
    HRESULT SaveCompleted(IStorage* pStgNew) override;
    HRESULT HandsOffStorage() override;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override;
    HRESULT Close(DWORD dwSaveOption) override;
    HRESULT DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
        LPCRECT lprcPosRect) override;
    HRESULT GetUserClassID(CLSID* pClsid) override;
    HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
    HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;

    // IViewObject2
    HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcTargetDev,
        HDC hdcDraw, const RECTL* lprcBounds, const RECTL* lprcWBounds, BOOL (*pfnContinue)(ULONG_PTR),
        ULONG_PTR dwContinue) override;
    HRESULT GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
        HDC hicTargetDev, void** ppColorSet) override;
    HRESULT Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) override;
    HRESULT Unfreeze(DWORD dwFreeze) override;
    HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) override;
    HRESULT GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) override;
    HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, SIZEL* lpsizel) override;

    // IDataObject: the content as a metafile picture (CF_METAFILEPICT on TYMED_MFPICT).
    HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
    HRESULT GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
    HRESULT QueryGetData(FORMATETC* pformatetc) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
    HRESULT SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
    HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
    HRESULT DUnadvise(DWORD dwConnection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

    // The object's window calls these.
    void OnWindowCreated(HWND window);
    void OnWindowClose();
    void PaintWindow(HDC dc, const RECT& client);

protected:
    EmbeddedObject() = default;

    virtual const CLSID& ClassId() const = 0;
    // Fresh contents for InitNew.
    virtual void InitContents() = 0;
    // False for bytes the class cannot take; the object keeps what it had.
    virtual bool LoadContents(const Bytes& contents) = 0;
    virtual Bytes SaveContents() const = 0;
    // Draws the contents into bounds, in device units under MM_TEXT.
    virtual void Paint(HDC dc, const RECT& bounds) const = 0;
    // The size the contents have by themselves, HIMETRIC.
    virtual SIZEL NaturalExtent() const = 0;
    // An editor in the object's window, sized by it; null when the window only shows the object.
    virtual HWND CreateEditor(HWND) { return nullptr; }
    // Takes the editor's contents; true when they changed.
    virtual bool TakeEdits(HWND) { return false; }

private:
    bool HasContents() const { return m_initialised; }
    HRESULT OpenWindow();
    // Closes the window, storing changes through the site when keepChanges.
    void CloseWindow(bool keepChanges);
    void NotifyViewChange();
    HMETAFILE RecordMetaFile(SIZEL extent) const;

    ole::ComPtr<IOleClientSite> m_site;
    ole::ComPtr<IAdviseSink> m_sink;
    DWORD m_sinkAspects = 0;
    DWORD m_sinkFlags = 0;
    ole::ComPtr<IStorage> m_storage;
    SIZEL m_extent {};
    bool m_extentSet = false;
    bool m_initialised = false;
    bool m_dirty = false;
    HWND m_window = nullptr;
    HWND m_editor = nullptr;
};

// The window class of objects' own windows; registered with the classes.
inline constexpr char kObjectWindowClass[] = "PravaneEmbeddedObject";
bool RegisterObjectWindowClass();
void UnregisterObjectWindowClass();

} // namespace oleclasses
