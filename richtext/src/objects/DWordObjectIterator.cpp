// The base walk over a word object's cells, and the links each cell it reaches takes to the flow
// that holds the object.
#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

DWordObjectIterator::DWordObjectIterator(DWordObject* object)
    : m_pOwner(object ? object->GetWord() : nullptr)
{
}

void DWordObjectIterator::Restart() { }

void DWordObjectIterator::SetCurrent(DWordObjectIterator&) { }

DWord* DWordObjectIterator::Current(int* more)
{
    if (more)
        *more = 0;
    return m_pOwner;
}

DWord* DWordObjectIterator::Left(int* more)
{
    return Current(more);
}
DWord* DWordObjectIterator::Right(int* more)
{
    return Current(more);
}
DWord* DWordObjectIterator::Up(int* more)
{
    return Current(more);
}
DWord* DWordObjectIterator::Down(int* more)
{
    return Current(more);
}

DWord* DWordObjectIterator::Link(DWord* cell)
{
    if (cell && m_pOwner && cell != m_pOwner)
        cell->SetNesting(m_pOwner, m_pOwner->GetCaller());
    return cell;
}

void DWordObjectIterator::RestartState()
{
    Restart();
    m_bOutside = 0;
    int more = 0;
    Link(Current(&more));
}

void DWordObjectIterator::SetCurrentState(DWordObjectIterator& other)
{
    SetCurrent(other);
    m_bOutside = 0;
    int more = 0;
    Link(Current(&more));
}

DWord* DWordObjectIterator::GetCurrent(int* more)
{
    if (m_bOutside) {
        if (more)
            *more = 0;
        return m_pOwner;
    }
    return Link(Current(more));
}

DWord* DWordObjectIterator::GetLeft(int* more)
{
    m_bOutside = 0;
    return Link(Left(more));
}

DWord* DWordObjectIterator::GetRight(int* more)
{
    m_bOutside = 0;
    return Link(Right(more));
}

DWord* DWordObjectIterator::GetUp(int* more)
{
    m_bOutside = 0;
    return Link(Up(more));
}

DWord* DWordObjectIterator::GetDown(int* more)
{
    m_bOutside = 0;
    return Link(Down(more));
}

void DWordObjectIterator::ResetCallers()
{
    Restart();
    m_bOutside = 0;
    int more = 0;
    for (DWord* cell = Current(&more); more && cell; cell = Right(&more))
        cell->SetNesting(nullptr, cell);
}
