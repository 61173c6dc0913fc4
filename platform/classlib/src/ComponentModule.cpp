// A component library's module, its place in the resource chain and its strings.
#include <pravane/classlib/ComponentModule.h>

#include <pravane/kernel/Modules.h>
#include <win32/Resources.h>

#include <cassert>

namespace classlib {

ComponentModule::ComponentModule(ResourceChain chain)
    : m_module(kernel::ModuleFromAddress(this))
{
    // Only an object with static storage lives in a module; one on the stack or the heap has none.
    assert(m_module);
    if (chain == ResourceChain::Join)
        m_chainLink = std::make_unique<CDynLinkLibrary>(m_module);
}

ComponentModule::~ComponentModule() = default;

HINSTANCE ComponentModule::Instance() const
{
    // Static storage is zero until the constructor runs: then the module is found from here.
    return m_module ? m_module : kernel::ModuleFromAddress(this);
}

std::string ComponentModule::Text(UINT id) const
{
    // A string-table entry holds at most 65,535 characters; grow until the string fits.
    for (int size = 256;; size *= 4) {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int copied = LoadStringA(Instance(), id, buffer.data(), size);
        if (copied <= 0)
            return {};
        if (copied < size - 1 || size > 0x10000) {
            buffer.resize(static_cast<size_t>(copied));
            return buffer;
        }
    }
}

CString ComponentModule::String(UINT id) const
{
    const std::string text = Text(id);
    return CString(text.data(), static_cast<int>(text.size()));
}

ScopedResourceModule ComponentModule::UseResources() const
{
    return ScopedResourceModule(Instance());
}

} // namespace classlib
