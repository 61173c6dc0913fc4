// Run-time classes of the typed arrays, lists and maps, and the archive forms of those that
// are stored: a count, then each element.
#include <classlib/Archive.h>
#include <classlib/Array.h>
#include <classlib/List.h>
#include <classlib/Map.h>

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

namespace {

// Stores or loads an array element by element; loading replaces the contents.
template <class Array, class Element>
void SerializeArray(Array& array, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            ar << array[i];
        return;
    }
    array.RemoveAll();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        Element element {};
        ar >> element;
        array.Add(element);
    }
}

template <class List, class Element>
void SerializeList(List& list, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ar << list.GetNext(pos);
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        Element element {};
        ar >> element;
        list.AddTail(element);
    }
}

} // namespace

void CObArray::Serialize(CArchive& ar)
{
    SerializeArray<CObArray, CObject*>(*this, ar);
}
void CStringArray::Serialize(CArchive& ar)
{
    SerializeArray<CStringArray, CString>(*this, ar);
}
void CWordArray::Serialize(CArchive& ar)
{
    SerializeArray<CWordArray, WORD>(*this, ar);
}
void CDWordArray::Serialize(CArchive& ar)
{
    SerializeArray<CDWordArray, DWORD>(*this, ar);
}
// Loading appends to what the list holds, as the class library does.
void CObList::Serialize(CArchive& ar)
{
    SerializeList<CObList, CObject*>(*this, ar);
}
void CStringList::Serialize(CArchive& ar)
{
    SerializeList<CStringList, CString>(*this, ar);
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& rValue) const
{
    auto found = m_map.find(key);
    if (found == m_map.end())
        return FALSE;
    rValue = found->second;
    return TRUE;
}

void CMapPtrToPtr::InitHashTable(UINT hashSize, BOOL)
{
    m_map.reserve(hashSize);
}

POSITION CMapPtrToPtr::GetStartPosition() const
{
    return m_map.empty()
        ? nullptr
        : reinterpret_cast<POSITION>(const_cast<void*>(static_cast<const void*>(&*m_map.begin())));
}

void CMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const
{
    // A position is the address of an entry; its key finds the entry's place in the table.
    const auto* entry = reinterpret_cast<const std::pair<void* const, void*>*>(rNextPosition);
    auto it = m_map.find(entry->first);
    rKey = it->first;
    rValue = it->second;
    ++it;
    rNextPosition = it == m_map.end()
        ? nullptr
        : reinterpret_cast<POSITION>(const_cast<void*>(static_cast<const void*>(&*it)));
}
