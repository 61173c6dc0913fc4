// What a container sees of an embedded object besides its verbs: drawing it (IViewObject2),
// taking its data (IDataObject) and being told when it changes, is saved or closes
// (IAdviseSink).
#pragma once

#include <win32/OleObjects.h>

typedef WORD CLIPFORMAT;

// Target devices and monikers are not used here: always null.
struct DVTARGETDEVICE;
struct IMoniker;
struct IEnumFORMATETC;
struct IEnumSTATDATA;

enum TYMED : DWORD {
    TYMED_NULL = 0,
    TYMED_HGLOBAL = 1,
    TYMED_FILE = 2,
    TYMED_ISTREAM = 4,
    TYMED_ISTORAGE = 8,
    TYMED_GDI = 16,
    TYMED_MFPICT = 32,
    TYMED_ENHMF = 64,
};

// A format asked for: the clipboard format, the aspect and the kinds of medium accepted.
struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

// Data handed over. The receiver frees what it holds: a TYMED_MFPICT global holds a
// METAFILEPICT whose metafile the receiver deletes before freeing the global.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HGLOBAL hGlobal;
        HGLOBAL hMetaFilePict;
        IStream* pstm;
        IStorage* pstg;
    };
    IUnknown* pUnkForRelease;
};

#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003L)
#define OLE_E_BLANK ((HRESULT)0x80040007L)
#define DV_E_FORMATETC ((HRESULT)0x80040064L)
#define DV_E_TYMED ((HRESULT)0x80040069L)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130L)
#define DV_E_DVASPECT ((HRESULT)0x8004006BL)
#define VIEW_E_DRAW ((HRESULT)0x80040140L)

// Advise flags; with ADVF_PRIMEFIRST the sink hears OnViewChange at once.
#define ADVF_NODATA 1
#define ADVF_PRIMEFIRST 2
#define ADVF_ONLYONCE 4

// The container's sink: what happened to an object it holds.
struct IAdviseSink : IUnknown {
    virtual void OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed) = 0;
    virtual void OnViewChange(DWORD dwAspect, LONG lindex) = 0;
    virtual void OnRename(IMoniker* pmk) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

// Drawing an object on a DC. lprcBounds is in the DC's logical units.
struct IViewObject : IUnknown {
    virtual HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
        HDC hdcTargetDev, HDC hdcDraw, const RECTL* lprcBounds, const RECTL* lprcWBounds,
        BOOL (*pfnContinue)(ULONG_PTR), ULONG_PTR dwContinue)
        = 0;
    virtual HRESULT GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
        HDC hicTargetDev, void** ppColorSet)
        = 0;
    virtual HRESULT Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) = 0;
    virtual HRESULT Unfreeze(DWORD dwFreeze) = 0;
    // One sink per object; a null sink ends the advice.
    virtual HRESULT SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) = 0;
    virtual HRESULT GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) = 0;

protected:
    ~IViewObject() = default;
};

struct IViewObject2 : IViewObject {
    // The object's size in HIMETRIC units (0.01 mm).
    virtual HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, SIZEL* lpsizel) = 0;

protected:
    ~IViewObject2() = default;
};

// An object's data in the formats it offers.
struct IDataObject : IUnknown {
    virtual HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) = 0;
    virtual HRESULT GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* pformatetc) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) = 0;
    virtual HRESULT SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) = 0;
    virtual HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) = 0;
    virtual HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection)
        = 0;
    virtual HRESULT DUnadvise(DWORD dwConnection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) = 0;

protected:
    ~IDataObject() = default;
};

PLATFORM_API extern const IID IID_IAdviseSink;
PLATFORM_API extern const IID IID_IViewObject;
PLATFORM_API extern const IID IID_IViewObject2;
PLATFORM_API extern const IID IID_IDataObject;
