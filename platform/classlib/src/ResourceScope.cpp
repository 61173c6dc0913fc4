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

} // namespace classlib
