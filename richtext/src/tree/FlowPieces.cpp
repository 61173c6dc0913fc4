// The root box and the closing mark of a flow.
#include "FlowPieces.h"

namespace richtext {

RootBox::RootBox()
{
    SetProtected(1, UNDO_NONE, nullptr);
}

DPiece* RootBox::Copy() const
{
    return new RootBox(*this);
}

void RootBox::Draw(DPaint*, int, int) { }

int RootBox::GetType() const
{
    return 0;
}

int RootBox::CanInsert(DPiece* piece)
{
    return !GetInsertionLock() && !(piece->GetType() & PIECE_TEXT);
}

int RootBox::Home(int*)
{
    return 0;
}

void RootBox::SetMetrics(HDC, int, int, DMetrics* metrics)
{
    *metrics = DMetrics {};
}

ClosingMark::ClosingMark()
{
    SetProtected(1, UNDO_NONE, nullptr);
}

DPiece* ClosingMark::Copy() const
{
    return new ClosingMark(*this);
}

int ClosingMark::GetType() const
{
    return PIECE_CLOSING;
}

void ClosingMark::Draw(DPaint*, int, int) { }

void* ClosingMark::GetAttr()
{
    return nullptr;
}

void ClosingMark::FreeAttr(void*) { }

void ClosingMark::SetAttr(void*, UNDO_MODE, void**) { }

int ClosingMark::End(int*)
{
    return 0;
}

int ClosingMark::Left(int*)
{
    return 0;
}

int ClosingMark::Right(int*)
{
    return 0;
}

int ClosingMark::GetLeftIndent(int, int)
{
    return 0;
}

int ClosingMark::GetRightIndent()
{
    return 0;
}

int ClosingMark::GetListLevel()
{
    return 0;
}

int ClosingMark::GetSpacing(int, int, int)
{
    return 0;
}

void ClosingMark::SetMetrics(HDC, int, int, DMetrics* metrics)
{
    *metrics = DMetrics {};
}

} // namespace richtext
