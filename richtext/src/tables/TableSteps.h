// The undo steps of table editing: a cell flow put at a position, a row or column inserted or
// removed, a flow's four special values, a piece's attribute record, a table replaced by a copy
// of itself, and a flow's rectangle. Steps on a table remember the table's current cell and put
// it back before they replay. A step that holds a flow or a table out of the document owns it.
#pragma once

#include <jvword32/DLocalPoint.h>
#include <jvword32/DTable.h>
#include <jvword32/DUndo.h>

#include <memory>

namespace richtext {

// The current cell of a word object, as it stood when a step was made.
class CurrentCellMark {
public:
    explicit CurrentCellMark(DWordObject* object);
    // Makes the object's current cell the remembered one again.
    void Restore() const { ApplyTo(*m_object); }
    // Makes another object's (a copy's) current cell the remembered one.
    void ApplyTo(DWordObject& object) const;

private:
    DWordObject* m_object;
    std::unique_ptr<DWordObjectIterator> m_state;
};

// A flow put at a table position in place of another; either may be null. While done the old
// flow is out of the table, while undone the new one, and the step owns that one, unless it
// records a cell that a row or column deletion moved and the table still holds (`owning` 0).
class DUndoAssignCell : public DUndoStep {
public:
    DUndoAssignCell(DTable* table, DWord* newCell, int row, int column, DWord* oldCell, int owning);
    ~DUndoAssignCell() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    DTable* m_table;
    CurrentCellMark m_current;
    DWord* m_new;
    int m_row;
    int m_column;
    DWord* m_old;
    int m_owning;
};

// One row (`count` 1) inserted before `row`, or row `row` removed (`count` -1). Made before the
// change; it also puts back the header and footer counts and the removed row's set height, which
// the structural calls alone would not restore.
class DUndoTableRows : public DUndoStep {
public:
    DUndoTableRows(DTable* table, int row, int count);
    int DoUndo() override;
    int DoRedo() override;

private:
    DTable* m_table;
    CurrentCellMark m_current;
    int m_row;
    int m_count;
    int m_headerBefore;
    int m_footerBefore;
    int m_headerAfter = 0;
    int m_footerAfter = 0;
    int m_removedHeight = 0;
};

// The mirror for columns; the removed column's set width is put back.
class DUndoTableColumns : public DUndoStep {
public:
    DUndoTableColumns(DTable* table, int column, int count);
    int DoUndo() override;
    int DoRedo() override;

private:
    DTable* m_table;
    CurrentCellMark m_current;
    int m_column;
    int m_count;
    int m_removedWidth = 0;
};

// A flow's four special values (alignment flags, header flag, column and row span), swapped
// with the flow's on every replay.
class DUndoSpecialAttr : public DUndoStep {
public:
    explicit DUndoSpecialAttr(DWord* flow);
    int DoUndo() override { return Swap(); }
    int DoRedo() override { return Swap(); }

private:
    int Swap();

    DWord* m_flow;
    int m_kept[4] = {};
};

// The table's caption alignment, swapped with the table's on every replay: the caption flow's
// own steps do not carry it.
class DUndoCaptionAlign : public DUndoStep {
public:
    explicit DUndoCaptionAlign(DTable* table);
    int DoUndo() override { return Swap(); }
    int DoRedo() override { return Swap(); }

private:
    int Swap();

    DTable* m_table;
    int m_kept;
};

// A piece's attributes replaced by a new record. The old record is the piece's own before the
// change; the new one is taken from the piece after it, at the first undo, so that a host's
// record larger than the engine's comes back whole.
class DUndoPieceAttr : public DUndoStep {
public:
    DUndoPieceAttr(const DPoint* point, DPiece* piece);
    ~DUndoPieceAttr() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    DPiece* m_piece;
    std::unique_ptr<CurrentCellMark> m_current; // when the piece is a word object
    void* m_old;
    void* m_new = nullptr;
};

// A piece taken out of its flow and replaced by a copy of itself, which the caller then changes:
// the old piece is out of the document while done, the copy while undone, and the step frees
// the one that is out when it goes. Made on the piece's own position; `at` ends on the copy.
class DUndoReplacePiece : public DUndoStep {
public:
    explicit DUndoReplacePiece(DPoint& at);
    ~DUndoReplacePiece() override;
    int DoUndo() override;
    int DoRedo() override;

private:
    // Takes `out` from the document and puts `in` back; the caret and the step's position go to it.
    void Swap(DLocalPoint& out, DLocalPoint& in);

    DLocalPoint m_old;
    DLocalPoint m_copy;
};

// A flow moved to a new rectangle.
class DUndoResizeWord : public DUndoStep {
public:
    DUndoResizeWord(DWord* flow, RECT before, RECT after);
    int DoUndo() override;
    int DoRedo() override;

private:
    DWord* m_flow;
    RECT m_before;
    RECT m_after;
};

} // namespace richtext
