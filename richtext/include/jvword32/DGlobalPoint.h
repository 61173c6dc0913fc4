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
    // Steps as a position does, but through the cells of word objects: from a word object into
    // its first cell (going back, into its last cell as soon as the step reaches the object),
    // from a cell's end into the next cell, and after the last cell past the object, at any
    // depth. 0 at the end of the outermost flow the walk started in.
    int NextPieceHome();
    int PrevPieceEnd();

protected:
    std::unique_ptr<DWordObjectIterator> m_cells; // while a walk passes through cells

private:
    void TakeEnclosingOf(const DPoint& p);
    int Step(bool forward);
    // Into the cells of the word object the position stands on; false when it has none.
    bool EnterCells(bool forward);
    void EnterCell(DWord* cell, std::unique_ptr<DWordObjectIterator> walk, bool forward);
    // Back onto the word object whose cells the walk passed through.
    void LeaveCells();

    std::unique_ptr<DPoint> m_enclosing;
    // The position on the word object whose cells the walk passes through, with its own walk.
    std::unique_ptr<DGlobalPoint> m_outer;
};
