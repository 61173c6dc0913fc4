// The allow-list of classes that may be made by class id: CoGetClassObject and CoCreateInstance
// make only a class whose factory is registered here, whatever id a caller or a document names.
// Libraries register their classes when they load.
#pragma once

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/ole/ComObject.h>

namespace ole {

// Registers or replaces the class's factory; the registry holds a reference to it.
// E_INVALIDARG for a null factory.
PLATFORM_API HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* pFactory);
// Releases the class's factory; the class can no longer be made.
PLATFORM_API void UnregisterClassFactory(REFCLSID clsid);

// The factory of a class whose objects are T, made with no arguments; no aggregation.
template <class T>
class ClassFactory final : public ComObject<IClassFactory> {
public:
    // E_OUTOFMEMORY, or E_FAIL for any other standard-library exception, when making the
    // object throws: a factory is called across libraries and lets nothing through.
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_INVALIDARG;
        *ppvObject = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return kernel::HResultBoundary([&] { return MakeObject<T>()->QueryInterface(riid, ppvObject); });
    }
    // A registered class's library stays loaded while it is registered: nothing to lock.
    HRESULT LockServer(BOOL) override { return S_OK; }
};

} // namespace ole
