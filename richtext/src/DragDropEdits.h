// What the mouse and drag and drop do to a flow's selection and content: showing and hiding the
// selection, and copying, deleting and inserting the selected part of the tree. The flow's own
// commands for these come with the text and clipboard commands; these are the least the mouse
// needs meanwhile.
#pragma once

#include <jvword32/Types.h>

namespace richtext {

// Inverts the whole selection, or the range between two positions, where the flow shows it.
void ShowSelection(DWord& flow);
void ShowSelection(DWord& flow, DPoint& from, DPoint& to);
// Takes the highlight off and forgets the selection; a drag under way ends.
void HideSelection(DWord& flow);
// The flow holds nothing but its closing mark.
bool IsEmptyFlow(DWord& flow);
// A new tree holding a copy of the selected range (header and footer objects left out), or null.
DContext* CopySelected(DWord& flow);
// Deletes the selected range; the caret goes where it was.
void DeleteSelection(DWord& flow, UNDO_MODE mode, void** out);
// Inserts copies of the pieces of `context` at the flow's caret, which ends after them.
int InsertContext(DWord& flow, DContext& context, UNDO_MODE mode, void** out);

} // namespace richtext
