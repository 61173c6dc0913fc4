// DGlobalPoint: a position that can leave its flow. It keeps where its flow sits in the flow
// around it, and while a walk passes through the cells of a word object, the iterator over
// those cells. The engine exports it for the host.
#pragma once

#include <jvword32/DPoint.h>

#include <memory>

class DWordObjectIterator;

class JVWORD32_API DGlobalPoint : public DPoint {
public:
    // At the head of the tree, or a copy of `p`; a flow inside another keeps the caret of the
    // flow around it as its enclosing position.
    DGlobalPoint(DContext* context, DWord* flow);
    explicit DGlobalPoint(const DPoint& p);
    // The copy gets its own enclosing position and no walk under way.
    DGlobalPoint(const DGlobalPoint& other);
    // Takes the source's position and its own copy of the source's enclosing position. A walk
    // through cells under way stops: its iterator belonged to this position's old place.
    DGlobalPoint& operator=(const DGlobalPoint& other);
    ~DGlobalPoint();

    const DPoint* GetEnclosing() const { return m_enclosing.get(); }
    // The head or tail of the outermost flow.
    void GoToHead();
    void GoToTail();
    int NextPieceHome();
    int PrevPieceEnd();

protected:
    std::unique_ptr<DWordObjectIterator> m_cells; // while a walk passes through cells

private:
    void TakeEnclosingOf(const DPoint& p);

    std::unique_ptr<DPoint> m_enclosing;
};
