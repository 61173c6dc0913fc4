// Putting the embeddable classes on the allow-list, counted over the libraries that need them.
#include "EmbeddedClassFactories.h"
#include "EmbeddedObject.h"

#include <pravane/ole/ClassRegistry.h>
#include <pravane/oleclasses/EmbeddedClasses.h>

#include <mutex>

namespace oleclasses {

namespace {

std::mutex g_registrationLock;
// Successful registrations not yet balanced, read and changed only under g_registrationLock. At 0
// the next register call does the real work.
int g_registrations = 0;

HRESULT RegisterFactory(REFCLSID clsid, IClassFactory* factory)
{
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = ole::RegisterClassFactory(clsid, factory);
    factory->Release(); // the registry holds its own reference
    return hr;
}

} // namespace

HRESULT RegisterEmbeddedClasses()
{
    const std::lock_guard lock(g_registrationLock);
    if (g_registrations > 0) {
        ++g_registrations;
        return S_OK;
    }
    // The window class comes first, so the factories are offered only once their objects' windows
    // can be created.
    if (!RegisterObjectWindowClass())
        return E_FAIL;
    HRESULT hr = RegisterFactory(kPictureClass, MakePictureFactory());
    if (SUCCEEDED(hr))
        hr = RegisterFactory(kNoteClass, MakeNoteFactory());
    // The count is still 0 here, so after this undo a later call starts again from the beginning.
    if (FAILED(hr)) {
        ole::UnregisterClassFactory(kPictureClass);
        UnregisterObjectWindowClass();
        return hr;
    }
    g_registrations = 1;
    return S_OK;
}

void UnregisterEmbeddedClasses()
{
    const std::lock_guard lock(g_registrationLock);
    // With two registrations outstanding, the first call takes the count from 2 to 1 and returns;
    // the second reaches 0 and withdraws everything. A surplus call at 0 returns before the
    // decrement.
    if (g_registrations == 0 || --g_registrations > 0)
        return;
    ole::UnregisterClassFactory(kPictureClass);
    ole::UnregisterClassFactory(kNoteClass);
    UnregisterObjectWindowClass();
}

const char* EmbeddedClassName(REFCLSID clsid)
{
    if (clsid == kPictureClass)
        return "Picture";
    if (clsid == kNoteClass)
        return "Note";
    return nullptr;
}

} // namespace oleclasses
