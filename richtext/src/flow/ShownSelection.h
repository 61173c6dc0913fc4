// Whether a flow's selection stands inverted in what a paint draws: it shows while the flow's
// view has the focus, on a display. Whatever repaints part of a flow under a shown selection
// inverts it again there.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DSelect.h>
#include <jvword32/DWord.h>

#include <windows.h>

namespace richtext {

inline bool ShowsSelection(DWord& flow, const DPaint& paint)
{
    return paint.technology == DT_RASDISPLAY && flow.IsFocusGained() && flow.GetSelect().IsSelected();
}

} // namespace richtext
