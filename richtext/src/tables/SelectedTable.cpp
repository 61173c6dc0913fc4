// Whether a selection holds part of a table, which the caret asks before replacing it.
#include "TableSelection.h"

#include "PieceKinds.h"

#include <jvword32/DPoint.h>
#include <jvword32/DSelect.h>
#include <jvword32/DTable.h>

namespace richtext {

bool SelectsPartOfTable(DSelect& select)
{
    if (!select.IsSelected() || !select.Normalize())
        return false;
    const DPiece* piece = select.GetFirstPoint()->GetPiece();
    if (!IsKind(piece, PIECE_TABLE))
        return false;
    const auto* table = static_cast<const DTable*>(piece);
    return table->IsSelected() && !table->IsWholeSelected();
}

} // namespace richtext
