// FIXME(tables): selection and resizing with the mouse come next.
#include <jvword32/DTable.h>

// Tracking, deselecting and hit testing give exactly what the base class gives, so a change in
// DWordObject shows here at once.
UINT DTable::CanTrackRect()
{
    return DWordObject::CanTrackRect();
}
void DTable::UpdateTracking(RECT tracked, int done)
{
    DWordObject::UpdateTracking(tracked, done);
}
void DTable::DeSelect()
{
    DWordObject::DeSelect();
}
void DTable::ShowResizing(POINT, SELECT) { }
void DTable::ShowSpaning(POINT, SELECT) { }
void DTable::ChangeSizes(DWord*, SIZE, POINT, SELECT, int, UNDO_MODE, void**) { }
void DTable::ChangeSpans(DWord*, SIZE, POINT, SELECT, UNDO_MODE, void**) { }
// The base class gets p itself, not a copy of the point.
SELECT DTable::GetSelect(DWord* cell, UINT keys, POINT* p, int strict)
{
    return DWordObject::GetSelect(cell, keys, p, strict);
}
