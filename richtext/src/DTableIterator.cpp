// FIXME(tables): the walk in reading order comes next.
#include <jvword32/DTable.h>

// The cast to DTable is unchecked, so the caller must pass an object that really is a table.
DTableIterator::DTableIterator(DWordObject* table)
    : DWordObjectIterator(table)
    , m_pTable(static_cast<DTable*>(table))
{
}

void DTableIterator::Restart()
{
    DWordObjectIterator::Restart();
}
// The moves and this one go straight to the base class, which keeps the current place; m_pTable
// plays no part in them, so the order of cells is the base iterator's.
void DTableIterator::SetCurrent(DWordObjectIterator& other)
{
    DWordObjectIterator::SetCurrent(other);
}
DWord* DTableIterator::Current(int* more)
{
    return DWordObjectIterator::Current(more);
}
DWord* DTableIterator::Left(int* more)
{
    return DWordObjectIterator::Left(more);
}
DWord* DTableIterator::Right(int* more)
{
    return DWordObjectIterator::Right(more);
}
DWord* DTableIterator::Up(int* more)
{
    return DWordObjectIterator::Up(more);
}
DWord* DTableIterator::Down(int* more)
{
    return DWordObjectIterator::Down(more);
}
