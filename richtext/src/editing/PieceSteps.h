// The undo steps of a piece's two modes, protection and placeholder. Each keeps one value and
// swaps it with the piece's on every replay, so undo and redo are the same call.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DUndo.h>

#include <utility>

class DUndoPieceMode : public DUndoStep {
public:
    int DoUndo() override { return Swap(); }
    int DoRedo() override { return Swap(); }

protected:
    enum class Which { Protection, Slot };

    DUndoPieceMode(DPiece* piece, Which which, int kept, const DPoint* point)
        : DUndoStep(point)
        , m_piece(piece)
        , m_which(which)
        , m_kept(kept)
    {
    }

private:
    int Swap()
    {
        std::swap(m_which == Which::Protection ? m_piece->m_protectionMode : m_piece->m_slotMode, m_kept);
        return 1;
    }

    DPiece* m_piece;
    Which m_which;
    int m_kept;
};

class DUndoProtection final : public DUndoPieceMode {
public:
    DUndoProtection(DPiece* piece, PROTECTION_MODE before, const DPoint* point)
        : DUndoPieceMode(piece, Which::Protection, before, point)
    {
    }
};

class DUndoSlot final : public DUndoPieceMode {
public:
    DUndoSlot(DPiece* piece, SLOT_MODE before, const DPoint* point)
        : DUndoPieceMode(piece, Which::Slot, before, point)
    {
    }
};
