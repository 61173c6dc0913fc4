// CList and the typed lists of the class library, over std::list. A POSITION names a node and
// stays valid until that node is removed.
#pragma once

#include <classlib/Object.h>
#include <classlib/String.h>

#include <cassert>
#include <iterator>
#include <list>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
public:
    // nBlockSize is the node allocation step of the class library; std::list makes it moot.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_nodes.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_nodes.empty(); }

    TYPE& GetHead() { return Front().value; }
    const TYPE& GetHead() const { return const_cast<CList*>(this)->Front().value; }
    TYPE& GetTail() { return Back().value; }
    const TYPE& GetTail() const { return const_cast<CList*>(this)->Back().value; }
    TYPE RemoveHead()
    {
        TYPE value = Front().value;
        m_nodes.pop_front();
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = Back().value;
        m_nodes.pop_back();
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return InsertAt(m_nodes.begin(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAt(m_nodes.end(), newElement); }
    void AddHead(CList* pNewList)
    {
        // Walk the other list backwards so that its order is kept at the front.
        for (POSITION pos = pNewList->GetTailPosition(); pos;)
            AddHead(pNewList->GetPrev(pos));
    }
    void AddTail(CList* pNewList)
    {
        for (POSITION pos = pNewList->GetHeadPosition(); pos;)
            AddTail(pNewList->GetNext(pos));
    }
    void RemoveAll() { m_nodes.clear(); }

    POSITION GetHeadPosition() const { return m_nodes.empty() ? nullptr : ToPosition(m_nodes.front()); }
    POSITION GetTailPosition() const { return m_nodes.empty() ? nullptr : ToPosition(m_nodes.back()); }
    // The element at rPosition; rPosition moves on to the next (or previous) node, null past the end.
    TYPE& GetNext(POSITION& rPosition)
    {
        Node& node = FromPosition(rPosition);
        auto next = std::next(node.self);
        rPosition = next == m_nodes.end() ? nullptr : ToPosition(*next);
        return node.value;
    }
    const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node& node = FromPosition(rPosition);
        rPosition = node.self == m_nodes.begin() ? nullptr : ToPosition(*std::prev(node.self));
        return node.value;
    }
    const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->GetPrev(rPosition); }

    TYPE& GetAt(POSITION position) { return FromPosition(position).value; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position).value; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { FromPosition(pos).value = newElement; }
    void RemoveAt(POSITION position) { m_nodes.erase(FromPosition(position).self); }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        return position ? InsertAt(FromPosition(position).self, newElement) : AddHead(newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        return position ? InsertAt(std::next(FromPosition(position).self), newElement) : AddTail(newElement);
    }

    // The first node after startAfter (from the head when null) whose element equals searchValue.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        auto it = startAfter ? std::next(FromPosition(startAfter).self) : Nodes().begin();
        for (; it != Nodes().end(); ++it) {
            if (it->value == searchValue)
                return ToPosition(*it);
        }
        return nullptr;
    }
    // The node at a zero-based index, or null when the index is out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetCount())
            return nullptr;
        auto it = Nodes().begin();
        std::advance(it, nIndex);
        return ToPosition(*it);
    }

private:
    // Each node remembers its own iterator, so a POSITION (the node's address) finds it.
    struct Node {
        TYPE value;
        typename std::list<Node>::iterator self;
    };

    std::list<Node>& Nodes() const { return const_cast<std::list<Node>&>(m_nodes); }
    Node& Front()
    {
        assert(!m_nodes.empty());
        return m_nodes.front();
    }
    Node& Back()
    {
        assert(!m_nodes.empty());
        return m_nodes.back();
    }
    POSITION InsertAt(typename std::list<Node>::iterator before, ARG_TYPE newElement)
    {
        auto it = m_nodes.insert(before, Node { newElement, {} });
        it->self = it;
        return ToPosition(*it);
    }
    static POSITION ToPosition(const Node& node)
    {
        return reinterpret_cast<POSITION>(const_cast<Node*>(&node));
    }
    static Node& FromPosition(POSITION position)
    {
        assert(position);
        return *reinterpret_cast<Node*>(position);
    }

    std::list<Node> m_nodes;
};

class PLATFORM_API CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10)
        : CList(nBlockSize)
    {
    }
};

// Lists the archive stores: a count, then each element in its archive form.
class PLATFORM_API CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10)
        : CList(nBlockSize)
    {
    }
    void Serialize(CArchive& ar) override; // elements as WriteObject/ReadObject
};

class PLATFORM_API CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10)
        : CList(nBlockSize)
    {
    }
    void Serialize(CArchive& ar) override;
};
