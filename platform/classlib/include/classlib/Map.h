// CMapPtrToPtr: a pointer-keyed hash map with the class library's POSITION walk. A POSITION
// names an entry and stays valid until that entry is removed; the walk order is the table's.
#pragma once

#include <classlib/Object.h>

#include <unordered_map>

class PLATFORM_API CMapPtrToPtr : public CObject {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(void* key, void*& rValue) const;
    void*& operator[](void* key) { return m_map[key]; }
    void SetAt(void* key, void* newValue) { m_map[key] = newValue; }
    BOOL RemoveKey(void* key) { return m_map.erase(key) != 0; }
    void RemoveAll() { m_map.clear(); }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    POSITION GetStartPosition() const;
    // The entry at rNextPosition; rNextPosition moves on, null after the last entry.
    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

private:
    std::unordered_map<void*, void*> m_map;
};
