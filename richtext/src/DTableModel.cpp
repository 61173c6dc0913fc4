// FIXME(tables): the attribute record and SetAttr come next.
#include <jvword32/DTable.h>

void* DTable::GetAttr()
{
    return nullptr;
}
void DTable::FreeAttr(void*) { }
void DTable::SetAttr(void*, UNDO_MODE, void**) { }
