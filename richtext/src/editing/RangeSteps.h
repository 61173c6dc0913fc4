// The undo steps of range editing through positions: a subtree put in or taken out, moved, a
// branch split and its new pieces, and a paragraph's alignment and list marker. A step that holds a subtree
// out of the tree owns it and frees it when it is destroyed.
#pragma once

#include <jvword32/DLocalPoint.h>
#include <jvword32/DUndo.h>

#include <memory>
#include <utility>
#include <vector>

namespace richtext {

// The section numbers of the paragraph marks in a subtree. A mark entering the tree takes the
// number of the mark before it; a replay that puts marks back gives them their own again.
class SectionNumbers {
public:
    void Keep(DContext* tree, POSITION node);
    void Restore() const;

private:
    std::vector<std::pair<DHardBreak*, int>> m_marks;
};

// Deletes the pieces of the subtree at `node` (end nodes skipped) and frees its nodes. The
// subtree may hang in the tree or be detached from it.
void FreeSubtree(DContext* tree, POSITION node);

// A subtree put into the tree (done) or taken out of it again (undone).
class DUndoInsertPoint : public DUndoStep {
public:
    DUndoInsertPoint(const DPoint& at, const DLocalPoint& inserted)
        : DUndoInsertPoint(at, inserted, 0)
    {
    }
    ~DUndoInsertPoint() override;
    int DoUndo() override;
    int DoRedo() override;
    bool AddReach(DUndoReach& reach) const override;

protected:
    // `outWhenDone`: the subtree is out of the tree while the step is done.
    DUndoInsertPoint(const DPoint& at, const DLocalPoint& range, int outWhenDone);
    void TakeOut();
    void PutBack();

private:
    DLocalPoint m_range;
    int m_outWhenDone;
    SectionNumbers m_sections; // while the subtree is out of the tree
    // For the layout after a replay: the subtree's first and last pieces, and the piece after it.
    DPiece* m_first = nullptr;
    DPiece* m_last = nullptr;
    DPiece* m_next = nullptr;
};

// The mirror: a subtree taken out (done) or put back (undone).
class DUndoDeletePoint : public DUndoInsertPoint {
public:
    DUndoDeletePoint(const DPoint& at, const DLocalPoint& removed)
        : DUndoInsertPoint(at, removed, 1)
    {
    }
    int DoUndo() override;
    int DoRedo() override;
};

class DUndoMovePoint : public DUndoStep {
public:
    DUndoMovePoint(const DPoint& moved, const DLocalPoint& destination);
    int DoUndo() override;
    int DoRedo() override;

private:
    DLocalPoint m_from;
    DLocalPoint m_to;
    SectionNumbers m_before;
    SectionNumbers m_after;
};

// A branch split above a place. The undo merges the new nodes away; the redo splits into those
// same nodes, which the steps after it may name.
class DUndoSplitNode : public DUndoStep {
public:
    DUndoSplitNode(const DPoint& split, const DLocalPoint& at, std::vector<POSITION> duplicates);
    int DoUndo() override;
    int DoRedo() override;

private:
    DLocalPoint m_at;
    std::vector<POSITION> m_duplicates;
};

// A duplicate node made by a split given its own piece in place of the piece it shared.
class DUndoAttachSibling : public DUndoStep {
public:
    DUndoAttachSibling(const DPoint& node, DPiece* newPiece, DPiece* oldPiece);
    ~DUndoAttachSibling() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    DPiece* m_new;
    DPiece* m_old;
};

class DUndoParaAlign : public DUndoStep {
public:
    DUndoParaAlign(DHardBreak* mark, int oldAlign, int newAlign);
    int DoUndo() override;
    int DoRedo() override;
    bool AddReach(DUndoReach& reach) const override;

private:
    DHardBreak* m_mark;
    int m_old;
    int m_new;
};

// A paragraph's list marker (a bullet, a number or none) replaced: the step keeps copies of the
// marker before and after. The numbers after it change too, so the whole flow is laid out again.
class DUndoListMarker : public DUndoStep {
public:
    // Takes the marker `mark` holds now as the one after; `bullet` and `number` (owned from here
    // on) are copies of the one before.
    DUndoListMarker(DHardBreak* mark, DBullet* bullet, DNumber* number);
    ~DUndoListMarker() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    struct Marker {
        std::unique_ptr<DBullet> bullet;
        std::unique_ptr<DNumber> number;
    };
    void Give(const Marker& marker);

    DHardBreak* m_mark;
    Marker m_before;
    Marker m_after;
};

} // namespace richtext
