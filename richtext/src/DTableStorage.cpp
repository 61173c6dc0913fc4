// FIXME(tables): the table's blocks come next.
#include <jvword32/DTable.h>

int DTable::Open(DRIFF&)
{
    return 0;
}
int DTable::Save(DRIFF&, int)
{
    return 0;
}
