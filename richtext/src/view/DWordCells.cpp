// The flow side of word objects: which flow the edits at the caret reach, and the word objects
// that hold a flow or lead to one through their cells.
#include <jvword32/DWord.h>

#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DWordObject.h>

DWord* DWord::GetPointer()
{
    // The caret on a word object stands in its current cell, at any depth.
    if (DWordObject* object = DWordObject::FromPiece(m_caret ? m_caret->GetPiece() : nullptr)) {
        if (DWord* cell = object->GetPointer(1))
            return cell;
    }
    return this;
}

int DWord::IsWordObject()
{
    return DWordObject::FromPiece(m_caret ? m_caret->GetPiece() : nullptr) != nullptr;
}

DWordObject* DWord::GetWordObject()
{
    DWordObject* object = DWordObject::FromPiece(m_caret ? m_caret->GetPiece() : nullptr);
    if (!object)
        return nullptr;
    DWord* cell = object->GetPointer(0);
    if (cell && cell != this && cell->IsWordObject())
        return cell->GetWordObject();
    return object;
}

DWordObject* DWord::FindWordObject(DWord* cell)
{
    DPoint p(m_context.get(), this);
    p.GoToHead();
    while (p.NextPieceHome(0)) {
        if (DWordObject* object = DWordObject::FromPiece(p.GetPiece())) {
            if (DWordObject* holder = object->FindWordObject(cell))
                return holder;
        }
    }
    return nullptr;
}

DWordObject* DWord::GetParentWordObject()
{
    if (DProcessor* view = GetProcessor(m_currentProcessor))
        return view->GetWordObject(this);
    return m_parent ? m_parent->FindWordObject(this) : nullptr;
}

int DWord::PointWordObject(DWordObject* target)
{
    DPoint p(m_context.get(), this);
    p.GoToHead();
    while (p.NextPieceHome(0)) {
        DWordObject* object = DWordObject::FromPiece(p.GetPiece());
        if (object && (object == target || object->PointWordObject(target))) {
            SetCaretPosition(p);
            return 1;
        }
    }
    return 0;
}
