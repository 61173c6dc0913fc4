// DLocalPoint: a position that also remembers where its node hangs in the tree, its parent and
// the sibling after it, so that a node taken out can be linked back at the same place or moved
// to a chosen one. Range edits and their undo steps keep detached subtrees and destinations so.
#pragma once

#include <jvword32/DPoint.h>

class JVWORD32_API DLocalPoint : public DPoint {
public:
    // The position copied; no parent or next node until InitPosition or SetNewPosition.
    explicit DLocalPoint(const DPoint& p)
        : DPoint(p)
    {
    }
    DLocalPoint(const DLocalPoint&) = default;
    DLocalPoint& operator=(const DLocalPoint&) = default;
    ~DLocalPoint() = default;

    // Takes the parent and the next sibling of the position's node as they are now.
    void InitPosition();
    // A destination: under `parent`, before `next` (null: after the parent's last child).
    void SetNewPosition(POSITION parent, POSITION next)
    {
        m_parentNode = parent;
        m_nextNode = next;
    }
    POSITION GetParentNode() const { return m_parentNode; }
    POSITION GetNextNode() const { return m_nextNode; }
    // Puts the position on `node` of its tree (a detached node included).
    void SetNode(POSITION node) { Init(node); }

private:
    POSITION m_parentNode = nullptr; // not owned
    POSITION m_nextNode = nullptr;
};
