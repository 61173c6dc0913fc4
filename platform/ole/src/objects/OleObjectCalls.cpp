// Making, loading and saving embedded objects through the class registry, which is the
// allow-list: whatever class a storage names, only a registered class is made.
#include "objects/OleStartup.h"

#include <pravane/ole/ObjectIds.h>

#include <win32/ObjBase.h>

const IID IID_IPersist = { 0x0000010C, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IPersistStorage = { 0x0000010A, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IOleObject = { 0x00000112, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IOleClientSite = { 0x00000118, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IAdviseSink = { 0x0000010F, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IViewObject = { 0x0000010D, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IViewObject2 = { 0x00000127, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
const IID IID_IDataObject = { 0x0000010E, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

namespace {

// A new object of a registered class, its site set when it has one to take.
HRESULT MakeAllowedObject(REFCLSID clsid, IOleClientSite* pClientSite, ole::ComPtr<IPersistStorage>& persist)
{
    ole::ComPtr<IUnknown> object;
    if (const HRESULT hr = CoCreateInstance(
            clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object));
        FAILED(hr))
        return hr;
    persist = object.As<IPersistStorage>();
    if (!persist)
        return E_NOINTERFACE;
    if (pClientSite) {
        if (auto oleObject = object.As<IOleObject>()) {
            if (const HRESULT hr = oleObject->SetClientSite(pClientSite); FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

} // namespace

HRESULT WINAPI OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, LPFORMATETC,
    IOleClientSite* pClientSite, IStorage* pStg, LPVOID* ppvObj)
{
    if (!ppvObj)
        return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pStg || (renderopt != OLERENDER_NONE && renderopt != OLERENDER_DRAW))
        return E_INVALIDARG;
    if (!ole::IsOleInitialized())
        return CO_E_NOTINITIALIZED;
    ole::ComPtr<IPersistStorage> persist;
    if (const HRESULT hr = MakeAllowedObject(rclsid, pClientSite, persist); FAILED(hr))
        return hr;
    if (const HRESULT hr = WriteClassStg(pStg, rclsid); FAILED(hr))
        return hr;
    if (const HRESULT hr = persist->InitNew(pStg); FAILED(hr))
        return hr;
    return persist->QueryInterface(riid, ppvObj);
}

HRESULT WINAPI OleLoad(IStorage* pStg, REFIID riid, IOleClientSite* pClientSite, LPVOID* ppvObj)
{
    if (!ppvObj)
        return E_INVALIDARG;
    *ppvObj = nullptr;
    if (!pStg)
        return E_INVALIDARG;
    if (!ole::IsOleInitialized())
        return CO_E_NOTINITIALIZED;
    CLSID clsid {};
    if (const HRESULT hr = ReadClassStg(pStg, &clsid); FAILED(hr))
        return hr;
    ole::ComPtr<IPersistStorage> persist;
    if (const HRESULT hr = MakeAllowedObject(clsid, pClientSite, persist); FAILED(hr))
        return hr;
    if (const HRESULT hr = persist->Load(pStg); FAILED(hr))
        return hr;
    return persist->QueryInterface(riid, ppvObj);
}

HRESULT WINAPI OleSave(IPersistStorage* pPS, IStorage* pStg, BOOL fSameAsLoad)
{
    if (!pPS || !pStg)
        return E_INVALIDARG;
    CLSID clsid {};
    if (const HRESULT hr = pPS->GetClassID(&clsid); FAILED(hr))
        return hr;
    if (const HRESULT hr = WriteClassStg(pStg, clsid); FAILED(hr))
        return hr;
    return pPS->Save(pStg, fSameAsLoad);
}
