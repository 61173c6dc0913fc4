// Positions that can move out into the flow around their own.
#include <jvword32/DGlobalPoint.h>

#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

// A flow that is its own caller has nothing around it, so m_enclosing stays empty there. In a
// nested flow it holds a copy of the caller's caret position, taken now and not updated when that
// caret moves.
void DGlobalPoint::TakeEnclosingOf(const DPoint& p)
{
    DWord* flow = p.GetWord();
    if (flow && flow->GetCaller() != flow)
        m_enclosing = std::make_unique<DPoint>(flow->GetCaller()->GetCaretPosition());
    else
        m_enclosing.reset();
}

DGlobalPoint::DGlobalPoint(DContext* context, DWord* flow)
    : DPoint(context, flow)
{
    TakeEnclosingOf(*this);
}

DGlobalPoint::DGlobalPoint(const DPoint& p)
    : DPoint(p)
{
    TakeEnclosingOf(p);
}

DGlobalPoint::DGlobalPoint(const DGlobalPoint& other)
    : DPoint(other)
    , m_enclosing(other.m_enclosing ? std::make_unique<DPoint>(*other.m_enclosing) : nullptr)
{
}

DGlobalPoint& DGlobalPoint::operator=(const DGlobalPoint& other)
{
    if (this == &other)
        return *this;
    DPoint::operator=(other);
    m_enclosing = other.m_enclosing ? std::make_unique<DPoint>(*other.m_enclosing) : nullptr;
    // The copy constructor leaves m_cells out too: it goes with the old position.
    m_cells.reset();
    return *this;
}

DGlobalPoint::~DGlobalPoint() = default;

void DGlobalPoint::GoToHead()
{
    if (!m_enclosing) {
        DPoint::GoToHead();
        return;
    }
    // Moves a copy, because the assignment below replaces m_enclosing. The new point takes the
    // enclosing position of the outer flow, so from two levels down each call climbs one level.
    DPoint outer = *m_enclosing;
    outer.GoToHead();
    *this = DGlobalPoint(outer);
}

void DGlobalPoint::GoToTail()
{
    if (!m_enclosing) {
        DPoint::GoToTail();
        return;
    }
    DPoint outer = *m_enclosing;
    outer.GoToTail();
    *this = DGlobalPoint(outer);
}

int DGlobalPoint::NextPieceHome()
{
    return DPoint::NextPieceHome(0);
}

int DGlobalPoint::PrevPieceEnd()
{
    return DPoint::PrevPieceEnd(0);
}
