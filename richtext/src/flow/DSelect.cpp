// The selection's two points: setting, ordering, classifying and forgetting them, and keeping
// them off the flow's header and footer.
#include <jvword32/DSelect.h>

#include "PieceKinds.h"

#include <jvword32/DBox.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

using richtext::IsKind;

DSelect::DSelect() = default;

DSelect::~DSelect() = default;

int DSelect::IsSelected()
{
    if (!m_first || !m_last)
        return 0;
    CollapseIfEqual();
    return m_last ? 1 : 0;
}

WP_SELECT_TYPE DSelect::GetType()
{
    Normalize();
    return m_type;
}

int DSelect::IsBoxSelected()
{
    Normalize();
    return m_type == WP_SELECT_BOX || m_type == WP_SELECT_BOX_RECT;
}

void DSelect::CollapseIfEqual()
{
    if (m_first && m_last && *m_first == *m_last) {
        m_last.reset();
        m_swapped = 0;
    }
}

void DSelect::SetFixed(std::unique_ptr<DPoint>& slot, const DPoint& p)
{
    slot = std::make_unique<DPoint>(p);
    m_normalized = 0;
    if (m_first)
        SkipHeaderFooter(m_first.get());
    if (m_last)
        SkipHeaderFooter(m_last.get());
    CollapseIfEqual();
}

void DSelect::SetFirstFixed(const DPoint& p)
{
    SetFixed(m_swapped ? m_last : m_first, p);
}

void DSelect::SetLastFixed(const DPoint& p)
{
    SetFixed(m_swapped ? m_first : m_last, p);
}

void DSelect::SetSelect(const DPoint& first, const DPoint& last, RECT* boxRect)
{
    SetFirstFixed(first);
    SetLastFixed(last);
    m_boxRect.reset(boxRect);
}

int DSelect::Normalize()
{
    if (!m_first || !m_last) {
        m_type = WP_SELECT_NONE;
        return 0;
    }
    if (m_normalized)
        return 1;
    if (*m_first > *m_last) {
        std::swap(m_first, m_last);
        m_swapped = !m_swapped;
    }
    m_normalized = 1;
    m_type = WP_SELECT_TEXT;
    if (IsKind(*m_first, PIECE_BOX)) {
        if (m_first->GetDistanceB(*m_last) == 1)
            m_type = WP_SELECT_BOX;
        if (m_boxRect)
            m_type = WP_SELECT_BOX_RECT;
    }
    return 1;
}

void DSelect::DeSelect()
{
    if (IsBoxSelected()) {
        m_last.reset();
        static_cast<DBox*>(m_first->GetPiece())->DeSelect();
    }
    m_first.reset();
    m_last.reset();
    m_boxRect.reset();
    m_normalized = 1;
    m_swapped = 0;
}

int DSelect::Remove(DPiece* piece)
{
    if ((m_first && m_first->GetPiece() == piece) || (m_last && m_last->GetPiece() == piece)) {
        DeSelect();
        return 1;
    }
    return 0;
}

void DSelect::SkipHeaderFooter(DPoint* p)
{
    if (!m_first || !m_last)
        return;
    DPoint copy = *p;
    if (IsKind(copy, PIECE_CLOSING))
        --copy;
    if (IsKind(copy, PIECE_FOOTER)) {
        --copy;
    } else if (IsKind(copy, PIECE_HEADER)) {
        copy += 2;
    } else {
        return;
    }
    if (DWord* flow = copy.GetWord())
        flow->SetCaretPosition(copy);
    *p = copy;
}

void DSelect::Correct()
{
    if (m_first)
        m_first->Correct();
    if (m_last)
        m_last->Correct();
}
