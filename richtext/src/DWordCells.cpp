// The flow side of word objects: which flow the edits at the caret reach.
#include <jvword32/DWord.h>

#include <jvword32/DPoint.h>
#include <jvword32/DWordObject.h>

DWord* DWord::GetPointer()
{
    // The caret on a word object stands in its current cell, at any depth.
    DPiece* piece = m_caret ? m_caret->GetPiece() : nullptr;
    if (piece && IsPieceKind(piece->GetType(), PIECE_WORD_OBJECT)) {
        if (DWord* cell = static_cast<DWordObject*>(piece)->GetPointer(1))
            return cell;
    }
    return this;
}
