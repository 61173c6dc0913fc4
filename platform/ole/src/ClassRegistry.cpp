// The registry of class factories by class id, and the COM calls that make objects through it.
#include <pravane/ole/ClassRegistry.h>

#include <win32/ObjBase.h>

#include <pravane/kernel/ExportBoundary.h>

#include <mutex>
#include <vector>

namespace ole {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<CLSID, ComPtr<IClassFactory>>> classes;
};

// Never destroyed: factories of libraries unloaded before this one must not be released from
// its static destructors.
Registry& Classes()
{
    static Registry* registry = new Registry;
    return *registry;
}

ComPtr<IClassFactory> FindClassFactory(REFCLSID clsid)
{
    Registry& registry = Classes();
    std::lock_guard lock(registry.mutex);
    for (const auto& [registered, factory] : registry.classes) {
        if (registered == clsid)
            return factory;
    }
    return nullptr;
}

} // namespace

HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* pFactory)
{
    return kernel::HResultBoundary([&]() -> HRESULT {
        if (!pFactory)
            return E_INVALIDARG;
        ComPtr<IClassFactory> factory(pFactory);
        Registry& registry = Classes();
        std::lock_guard lock(registry.mutex);
        for (auto& [registered, held] : registry.classes) {
            if (registered == clsid) {
                std::swap(held, factory); // the replaced one is released after the lock
                return S_OK;
            }
        }
        registry.classes.emplace_back(clsid, std::move(factory));
        return S_OK;
    });
}

void UnregisterClassFactory(REFCLSID clsid)
{
    ComPtr<IClassFactory> released;
    Registry& registry = Classes();
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.classes.begin(); it != registry.classes.end(); ++it) {
        if (it->first == clsid) {
            released = std::move(it->second);
            registry.classes.erase(it);
            return;
        }
    }
}

} // namespace ole

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const ole::ComPtr<IClassFactory> factory = ole::FindClassFactory(rclsid);
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    return factory->QueryInterface(riid, ppv);
}

HRESULT WINAPI CoCreateInstance(
    REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ole::ComPtr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(
        rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(pUnkOuter, riid, ppv);
}
