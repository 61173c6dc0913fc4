// Positions that can move out into the flow around their own.
#include <jvword32/DGlobalPoint.h>

#include <jvword32/DWord.h>
#include <jvword32/DWordObject.h>

// The enclosing position is a copy of the caller's caret position as it stands now; a flow that is
// its own caller gets none.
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

// The cell walk is not copied: a copy made inside a cell stops at that cell's end instead of going
// on to the next cell.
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
    m_cells.reset();
    m_outer.reset();
    return *this;
}

DGlobalPoint::~DGlobalPoint() = default;

// Goes one flow outwards and to its head, dropping any cell walk; only a position with nothing
// around it goes to its own flow's head.
void DGlobalPoint::GoToHead()
{
    if (!m_enclosing) {
        DPoint::GoToHead();
        return;
    }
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
    return Step(true);
}

int DGlobalPoint::PrevPieceEnd()
{
    return Step(false);
}

// Forwards an object's cells are entered before the object is passed; backwards they come first
// and then the object itself. Returns 0 when the flow ends and no outer position is left.
int DGlobalPoint::Step(bool forward)
{
    if (forward && EnterCells(true))
        return 1;
    // EnterCells(true) is not tried again in here, so a finished object is stepped past and not
    // entered a second time.
    for (;;) {
        if (forward ? DPoint::NextPieceHome(0) : DPoint::PrevPieceEnd(0)) {
            if (!forward)
                EnterCells(false);
            return 1;
        }
        if (!m_outer)
            return 0;
        // The cell is done: the next one, or out onto the object and past it.
        int more = 0;
        DWord* next = forward ? m_cells->GetRight(&more) : m_cells->GetLeft(&more);
        if (more && next) {
            EnterCell(next, std::move(m_cells), forward);
            return 1;
        }
        // Forwards the walk stood on the object before its cells; backwards it stands there after.
        LeaveCells();
        if (!forward)
            return 1;
    }
}

bool DGlobalPoint::EnterCells(bool forward)
{
    DWordObject* object = DWordObject::FromPiece(GetPiece());
    if (!object)
        return false;
    std::unique_ptr<DWordObjectIterator> walk(object->CreateIterator());
    walk->RestartState();
    int more = 0;
    DWord* cell = walk->GetCurrent(&more);
    if (!more || !cell || cell == GetWord())
        return false;
    if (!forward) {
        // Backwards the walk starts at the last cell.
        std::unique_ptr<DWordObjectIterator> last(object->CreateIterator());
        DWord* lastCell = nullptr;
        // The walk must run off the end to find the last cell, so `last` records its state before
        // each step: with three cells it ends up on the third.
        for (; more && cell; cell = walk->GetRight(&more)) {
            last->SetCurrentState(*walk);
            lastCell = cell;
        }
        walk = std::move(last);
        cell = lastCell;
    }
    EnterCell(cell, std::move(walk), forward);
    return true;
}

void DGlobalPoint::EnterCell(DWord* cell, std::unique_ptr<DWordObjectIterator> walk, bool forward)
{
    // A move to the next cell of the same object arrives with m_cells already moved into `walk`,
    // so m_outer is kept. If m_cells is still set, the object lies inside a cell and adds a level.
    if (!m_outer || m_cells) {
        // First arrival: the position on the object goes outwards with its own walk.
        auto outer = std::make_unique<DGlobalPoint>(static_cast<const DPoint&>(*this));
        outer->m_enclosing = std::move(m_enclosing);
        outer->m_cells = std::move(m_cells);
        outer->m_outer = std::move(m_outer);
        m_outer = std::move(outer);
    }
    DPoint::operator=(cell->GetCaretPosition());
    if (forward)
        DPoint::GoToHead();
    else
        DPoint::GoToTail();
    m_enclosing = std::make_unique<DPoint>(*m_outer);
    m_cells = std::move(walk);
}

void DGlobalPoint::LeaveCells()
{
    // Taken out of m_outer first, because the fields of this level, m_outer among them, are
    // refilled from it.
    std::unique_ptr<DGlobalPoint> outer = std::move(m_outer);
    DPoint::operator=(*outer);
    m_enclosing = std::move(outer->m_enclosing);
    m_cells = std::move(outer->m_cells);
    m_outer = std::move(outer->m_outer);
}
