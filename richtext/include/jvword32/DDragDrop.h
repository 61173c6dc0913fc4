// DDragDrop: moving or copying a flow's selection to another place of the same flow or of any
// flow of the process, by the mouse. The source is the flow whose selection is being dragged;
// the target is the flow that receives the button release. The selection travels as a copied
// document tree, never through the clipboard, and the drop is one undoable action. There is one
// for the library (DWord::dragDrop).
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

class JVWORD32_API DDragDrop {
public:
    DDragDrop() = default;
    ~DDragDrop();
    DDragDrop(const DDragDrop&) = delete;
    DDragDrop& operator=(const DDragDrop&) = delete;

    // A drag starts from `flow` when its caret lies within its selection; otherwise the flow's
    // selection goes. Any drag under way ends first.
    void Start(DWord* flow, int ignored);
    // Moves (or copies) the source's selection to `target`'s caret. A drop onto the selection
    // itself, or into a flow nested inside the dragged range, is refused.
    void Drop(DWord* target, int move);
    // Ends a drag, hiding the source's selection with `hide`. Nothing while a drop runs.
    void Reset(int hide);
    // The source is set and still has a selection.
    int IsDragging() const;
    // While dragging: whether `piece` lies in the dragged range.
    int SelectionHolds(DPiece* piece) const;
    DWord* GetSource() const { return m_pSource; }
    int IsBusy() const { return m_bBusy; }
    // The cursor shown over a place where a drop would copy (`copy` non-zero) or move.
    HCURSOR GetCursor(int copy);
    // `flow` is going away: it stops being the source without being touched.
    void Forget(DWord* flow);

private:
    // Whether `target` is the source or a cell nested, at any depth, in a word object of the
    // dragged range.
    int LiesInsideSelection(DWord* target) const;

    HCURSOR m_hCopyCursor = nullptr;
    HCURSOR m_hMoveCursor = nullptr;
    DWord* m_pSource = nullptr;
    int m_bBusy = 0;
};
