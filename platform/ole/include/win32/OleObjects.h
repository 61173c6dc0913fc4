// Embedded objects: starting OLE on a thread, and making, loading and saving objects kept in
// storages. Objects are in-process only, of classes in the class registry (the allow-list,
// pravane/ole/ClassRegistry.h); a storage naming any other class makes nothing.
#pragma once

#include <win32/Storage.h>

struct MSG;

#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define OLE_E_NOTRUNNING ((HRESULT)0x80040005L)

enum OLERENDER : DWORD {
    OLERENDER_NONE = 0,
    OLERENDER_DRAW = 1,
    OLERENDER_FORMAT = 2,
    OLERENDER_ASIS = 3,
};

// Verbs every object knows; its own verbs are 0 and up.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
#define OLEIVERB_HIDE (-3)

enum OLECLOSE : DWORD {
    OLECLOSE_SAVEIFDIRTY = 0,
    OLECLOSE_NOSAVE = 1,
    OLECLOSE_PROMPTSAVE = 2,
};

enum DVASPECT : DWORD {
    DVASPECT_CONTENT = 1,
    DVASPECT_THUMBNAIL = 2,
    DVASPECT_ICON = 4,
    DVASPECT_DOCPRINT = 8,
};

// A format an object is asked to render; only its presence is looked at here.
struct FORMATETC;
typedef FORMATETC* LPFORMATETC;

struct IPersist : IUnknown {
    virtual HRESULT GetClassID(CLSID* pClassID) = 0;

protected:
    ~IPersist() = default;
};

// An object kept in a storage. After Save the object may write to the storage until
// SaveCompleted; HandsOffStorage asks it to let go of the storage it holds.
struct IPersistStorage : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* pStg) = 0;
    virtual HRESULT Load(IStorage* pStg) = 0;
    virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
    virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// The container's side of an embedded object.
struct IOleClientSite : IUnknown {
    // The object asks its container to store it (through OleSave) now.
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT ShowObject() = 0;
    // The object's own window opened or closed.
    virtual HRESULT OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

// The object's side: its site, verbs, closing and size (HIMETRIC units).
struct IOleObject : IUnknown {
    virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
    virtual HRESULT Close(DWORD dwSaveOption) = 0;
    virtual HRESULT DoVerb(LONG iVerb, MSG* lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
        LPCRECT lprcPosRect)
        = 0;
    virtual HRESULT GetUserClassID(CLSID* pClsid) = 0;
    virtual HRESULT SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;

protected:
    ~IOleObject() = default;
};

PLATFORM_API extern const IID IID_IPersist;
PLATFORM_API extern const IID IID_IPersistStorage;
PLATFORM_API extern const IID IID_IOleClientSite;
PLATFORM_API extern const IID IID_IOleObject;

// The version of the OLE libraries: the major number in the high word, the minor in the low.
// Here 23.639, the lowest that libraries of the suite accept.
PLATFORM_API DWORD WINAPI OleBuildVersion();

// OLE on the calling thread, counted: S_OK for the first call on a thread, S_FALSE (a success)
// when it is already started there. Each successful call is balanced by OleUninitialize.
PLATFORM_API HRESULT WINAPI OleInitialize(LPVOID pvReserved);
PLATFORM_API void WINAPI OleUninitialize();

// A new object of class rclsid kept in pStg: made from the allow-list (REGDB_E_CLASSNOTREG
// otherwise), given pClientSite, initialised on pStg (whose class becomes rclsid) and answered
// through riid. Rendering OLERENDER_NONE or OLERENDER_DRAW. CO_E_NOTINITIALIZED before
// OleInitialize on the thread. *ppvObj is null on failure.
PLATFORM_API HRESULT WINAPI OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, LPFORMATETC pFormatEtc,
    IOleClientSite* pClientSite, IStorage* pStg, LPVOID* ppvObj);
// The object pStg holds, of the class pStg names if that class is on the allow-list
// (REGDB_E_CLASSNOTREG otherwise: nothing is made), given pClientSite and loaded from pStg.
PLATFORM_API HRESULT WINAPI OleLoad(IStorage* pStg, REFIID riid, IOleClientSite* pClientSite, LPVOID* ppvObj);
// Stores the object: its class into pStg, then its own Save. The caller ends with SaveCompleted.
PLATFORM_API HRESULT WINAPI OleSave(IPersistStorage* pPS, IStorage* pStg, BOOL fSameAsLoad);
