// CArchive's object and class tags: WriteObject/ReadObject, WriteClass/ReadClass and the maps
// that number classes and objects in the order they first appear. See Archive.h for the form.
#include <classlib/Archive.h>

#include <cstring>

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Numbers must leave the class bit of a big tag free.
constexpr DWORD kMaxMapCount = 0x7FFFFFFEu;
// Longest class name accepted when loading; longer names are no class of ours.
constexpr WORD kMaxClassName = 64;
// Objects nest through their Serialize; a hostile archive must not exhaust the stack.
constexpr int kMaxDepth = 256;

constexpr UINT kNotSerializable = 0xFFFF;

UINT StoredSchema(const CRuntimeClass* cls)
{
    return cls->m_wSchema & ~VERSIONABLE_SCHEMA;
}

} // namespace

DWORD CArchive::NextNumber()
{
    size_t next = IsStoring() ? m_storeMap.size() + 1 : m_loadArray.size();
    if (next > kMaxMapCount)
        Fail(CArchiveException::badIndex);
    return static_cast<DWORD>(next);
}

void CArchive::WriteTag(DWORD dwNumber, bool bClassReference)
{
    if (dwNumber < kBigObjectTag) {
        *this << static_cast<WORD>(bClassReference ? (kClassTag | dwNumber) : dwNumber);
    } else {
        *this << kBigObjectTag;
        *this << (bClassReference ? (kBigClassTag | dwNumber) : dwNumber);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef || StoredSchema(pClassRef) == kNotSerializable)
        Fail(CArchiveException::badClass);
    if (auto found = m_storeMap.find(pClassRef); found != m_storeMap.end()) {
        WriteTag(found->second, true);
        return;
    }
    const DWORD number = NextNumber();
    const size_t nameLength = std::strlen(pClassRef->m_lpszClassName);
    if (nameLength >= kMaxClassName)
        Fail(CArchiveException::badClass);
    *this << kNewClassTag << static_cast<WORD>(StoredSchema(pClassRef)) << static_cast<WORD>(nameLength);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nameLength));
    m_storeMap.emplace(pClassRef, number);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    if (auto found = m_storeMap.find(pOb); found != m_storeMap.end()) {
        WriteTag(found->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    m_storeMap.emplace(pOb, NextNumber());
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::LoadClass(UINT& nSchema)
{
    WORD schema;
    WORD nameLength;
    *this >> schema >> nameLength;
    if (nameLength >= kMaxClassName)
        Fail(CArchiveException::badClass);
    char name[kMaxClassName];
    ReadExactly(name, nameLength);
    name[nameLength] = '\0';
    CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (!cls || StoredSchema(cls) == kNotSerializable)
        Fail(CArchiveException::badClass);
    if (schema != StoredSchema(cls) && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
        Fail(CArchiveException::badSchema);
    NextNumber();
    m_loadArray.push_back({ cls, nullptr, schema });
    nSchema = schema;
    return cls;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    WORD tag;
    *this >> tag;
    DWORD obTag = 0;
    UINT schema = 0;
    CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        cls = LoadClass(schema);
    } else {
        if (tag == kBigObjectTag)
            *this >> obTag;
        else
            obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
        if (!(obTag & kBigClassTag)) {
            // An object reference or null: the caller resolves it.
            if (pObTag)
                *pObTag = obTag;
            return nullptr;
        }
        const DWORD number = obTag & ~kBigClassTag;
        if (number == 0 || number >= m_loadArray.size() || !m_loadArray[number].pClass)
            Fail(CArchiveException::badIndex);
        cls = m_loadArray[number].pClass;
        schema = m_loadArray[number].nSchema;
    }
    if (pClassRefRequested && !cls->IsDerivedFrom(pClassRefRequested))
        Fail(CArchiveException::badClass);
    if (pSchema)
        *pSchema = schema;
    if (pObTag)
        *pObTag = obTag;
    return cls;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring()) {
        WriteClass(pClassRef);
        return;
    }
    if (!ReadClass(pClassRef, &m_nObjectSchema))
        Fail(CArchiveException::badIndex); // an object tag where a class belongs
}

UINT CArchive::GetObjectSchema()
{
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    if (m_nDepth >= kMaxDepth)
        Fail(CArchiveException::genericException);
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d)
            : depth(++d)
        {
        }
        ~DepthGuard() { --depth; }
    } guard(m_nDepth);

    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* cls = ReadClass(pClassRefRequested, &schema, &obTag);
    if (!cls) {
        if (obTag == kNullTag)
            return nullptr;
        if (obTag >= m_loadArray.size() || !m_loadArray[obTag].pObject)
            Fail(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[obTag].pObject;
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Fail(CArchiveException::badClass);
        return pOb;
    }

    const DWORD number = NextNumber();
    m_loadArray.push_back({ nullptr, nullptr, 0 }); // before creating, so no object is left unowned
    CObject* pOb = cls->CreateObject();
    if (!pOb)
        Fail(CArchiveException::badClass);
    m_loadArray[number].pObject = pOb;
    const UINT outerSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object never reached the caller, so it is ours to delete, and nothing
        // may find it by number afterwards. Only objects read inside it can refer to it (numbers
        // only point backwards), and those belong to it: its destructor must cope with fields
        // its Serialize did not get to.
        m_loadArray[number].pObject = nullptr;
        m_nObjectSchema = outerSchema;
        delete pOb;
        throw;
    }
    m_nObjectSchema = outerSchema;
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
