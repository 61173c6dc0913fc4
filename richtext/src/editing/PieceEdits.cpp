// A piece's protection and placeholder modes, set under undo.
#include <jvword32/DPiece.h>

#include "PieceSteps.h"

#include <jvword32/DWord.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

void DPiece::SetProtected(PROTECTION_MODE mode, UNDO_MODE undo, void** out)
{
    if (mode == m_protectionMode)
        return;
    if (undo && m_location) {
        DUndoState scope(undo, out, richtext::LoadEngineString(IDS_ACTION_PROTECTION_ATTRIBUTE).c_str());
        scope.Add(new DUndoProtection(this, m_protectionMode, m_location.get()));
        scope.Exit(GetWord(), 1);
    }
    m_protectionMode = mode;
}

void DPiece::SetSlot(SLOT_MODE mode, UNDO_MODE undo, void** out)
{
    if (mode == m_slotMode || !(CanChange() & 8) || m_slotMode == 4)
        return;
    if (undo && m_location) {
        DUndoState scope(undo, out, richtext::LoadEngineString(IDS_ACTION_PLACEHOLDER_ATTRIBUTE).c_str());
        scope.Add(new DUndoSlot(this, m_slotMode, m_location.get()));
        scope.Exit(GetWord(), 1);
    }
    m_slotMode = mode;
}
