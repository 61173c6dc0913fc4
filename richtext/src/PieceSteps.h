// The undo steps of a piece's two attributes, protection and placeholder mode.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DUndo.h>

// Keeps the values from before and after a change and writes one of them straight into the piece's
// field, so undo and redo can alternate. The piece is not owned and must still exist when the step
// runs.
class DUndoPieceAttribute : public DUndoStep {
public:
    enum class Which { Protection, Slot };

    DUndoPieceAttribute(DPiece* piece, Which which, int oldValue, int newValue, const DPoint* point)
        : DUndoStep(point)
        , m_piece(piece)
        , m_which(which)
        , m_old(oldValue)
        , m_new(newValue)
    {
    }
    int DoUndo() override { return Apply(m_old, 0); }
    int DoRedo() override { return Apply(m_new, 1); }

private:
    int Apply(int value, int done)
    {
        (m_which == Which::Protection ? m_piece->m_protectionMode : m_piece->m_slotMode) = value;
        // 0 after an undo, 1 after a redo.
        m_done = done;
        return 1;
    }

    DPiece* m_piece;
    Which m_which;
    int m_old;
    int m_new;
};
