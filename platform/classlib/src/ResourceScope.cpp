// The resource module held for a scope.
#include <pravane/classlib/ResourceScope.h>

namespace classlib {

ScopedResourceModule::ScopedResourceModule(HINSTANCE module)
    : m_saved(AfxGetResourceHandle())
{
    AfxSetResourceHandle(module);
}

ScopedResourceModule::~ScopedResourceModule()
{
    AfxSetResourceHandle(m_saved);
}

CString LoadModuleString(HINSTANCE module, UINT id)
{
    ScopedResourceModule resources(module);
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace classlib
