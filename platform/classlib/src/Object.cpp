// CObject, run-time class queries and the process-wide registry of classes by name.
#include <classlib/Object.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Classes register while their library is loaded and leave when it unloads. The registry is
// never destroyed, so a library unloading late at exit still finds it.
struct ClassRegistry {
    std::mutex lock;
    std::vector<const CRuntimeClass*> classes;
};

ClassRegistry& Registry()
{
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

} // namespace

const CRuntimeClass CObject::classCObject = { "CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr };
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) { }

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto found = std::find_if(registry.classes.rbegin(), registry.classes.rend(),
        [&](const CRuntimeClass* cls) { return std::strcmp(cls->m_lpszClassName, lpszClassName) == 0; });
    return found == registry.classes.rend() ? nullptr : const_cast<CRuntimeClass*>(*found);
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    const CRuntimeClass* cls = FromName(lpszClassName);
    return cls ? cls->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass)
    : m_pClass(pNewClass)
{
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.classes.push_back(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto found = std::find(registry.classes.begin(), registry.classes.end(), m_pClass);
    if (found != registry.classes.end())
        registry.classes.erase(found);
}
