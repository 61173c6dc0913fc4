// FIXME(tables): the width and height solvers and drawing come next.
#include <jvword32/DTable.h>

void DTable::Draw(DPaint* paint, int from, int to)
{
    DWordObject::Draw(paint, from, to);
}
void DTable::CalcLogSize(HDC, int, int, SIZE*) { }
int DTable::SetWordObjectRects(RECT, RECT*, int)
{
    return 0;
}
