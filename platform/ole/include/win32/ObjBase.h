// Making objects by class id. Only in-process classes exist here: those registered with the
// class registry (pravane/ole/ClassRegistry.h), which is the allow-list of what may be made.
#pragma once

#include <win32/Unknwn.h>

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_LOCAL_SERVER = 0x4,
};

// The class object of a registered class, asked for by the interface riid (usually
// IID_IClassFactory). REGDB_E_CLASSNOTREG when the class is not registered or dwClsContext
// does not include CLSCTX_INPROC_SERVER; pvReserved names a remote computer and is not used.
// *ppv is null on failure.
PLATFORM_API HRESULT WINAPI CoGetClassObject(
    REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
// One new object of a registered class through its class object: the errors of
// CoGetClassObject, then those of IClassFactory::CreateInstance (CLASS_E_NOAGGREGATION,
// E_NOINTERFACE); E_POINTER for a null ppv. *ppv is null on failure.
PLATFORM_API HRESULT WINAPI CoCreateInstance(
    REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
