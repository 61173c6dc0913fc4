// FIXME(tables): attributes, structural row and column changes and storage come next.
#include <jvword32/DTable.h>

void* DTable::GetAttr()
{
    return nullptr;
}
void DTable::FreeAttr(void*) { }
void DTable::SetAttr(void*, UNDO_MODE, void**) { }
int DTable::Open(DRIFF&)
{
    return 0;
}
int DTable::Save(DRIFF&, int)
{
    return 0;
}
