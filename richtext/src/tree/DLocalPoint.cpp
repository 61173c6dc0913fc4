// Positions that remember their place in the tree.
#include <jvword32/DLocalPoint.h>

#include <jvword32/DContext.h>

void DLocalPoint::InitPosition()
{
    POSITION node = GetNode();
    DContext* tree = GetContext();
    m_parentNode = node ? tree->GetParentPosition(node) : nullptr;
    m_nextNode = node ? tree->GetNextPosition(node) : nullptr;
}
