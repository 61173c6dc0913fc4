// The reflow driver's tests of one line for the fast paths: blanks and floating boxes before a
// place, and whether the next line's first word fits at a line's end.
#include <jvword32/DUpdateWord.h>

#include "PieceKinds.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DText.h>

#include <cstdlib>

using richtext::IsKind;

namespace {

// The first position of line `line`, past the mark or line break it opens with; false without
// such a line.
bool LineStart(DHardBreak* mark, int line, DPoint* out)
{
    DLine record;
    if (!mark || !mark->GetLine(line, &record))
        return false;
    *out = *record.first;
    if (out->GetPiece() && (out->GetPiece()->GetType() & PIECE_BREAK))
        ++*out;
    return true;
}

} // namespace

DSymbol::DSymbol()
    : m_pLinePos(new DLinePos {})
{
}

DSymbol::~DSymbol()
{
    delete m_pLinePos;
}

int DUpdateWord::FirstSpace(DLineInfo*, DHardBreak* mark, DPoint* p, int line)
{
    DPoint walk(nullptr, nullptr);
    if (!LineStart(mark, line, &walk))
        return 1;
    while (walk < *p) {
        if (IsKind(walk.GetPiece(), PIECE_TEXT)
            && static_cast<DText*>(walk.GetPiece())->GetChar(walk.GetOffset()) == ' ')
            return 0;
        if (!++walk)
            break;
    }
    return 1;
}

int DUpdateWord::FirstVerticalAligned(DLineInfo*, DHardBreak* mark, DPoint* p, int line)
{
    DPoint walk(nullptr, nullptr);
    if (!LineStart(mark, line, &walk))
        return 1;
    while (walk.GetPiece() != p->GetPiece() && walk < *p) {
        DPiece* piece = walk.GetPiece();
        if (!IsKind(piece, PIECE_BOX) || !(static_cast<DBox*>(piece)->GetAlign(0) & 1))
            return 0;
        if (!walk.NextPieceHome(0))
            break;
    }
    return 1;
}

int DUpdateWord::EnoughSpace(DLineInfo*, DHardBreak* mark, DPoint*, int line, int width, DPaint* paint)
{
    DPoint word(nullptr, nullptr);
    if (!LineStart(mark, line + 1, &word))
        return 0;
    DPoint end = word;
    end.NonSeparatorEnd(1);
    if (!(word < end))
        return 0;
    const int wordWidth = word.GetWidth(end, 0, paint ? paint->metricsMode : WP_METRICS_LAZY, paint);
    DMetrics metrics;
    mark->GetLineMetrics(line, metrics);
    const int margins = mark->GetLineLeftMargin(line, width, 0, 1, 1, 0) + mark->GetRightAlignMargin(line)
        + mark->GetRightIndent();
    return width - margins - metrics.width >= wordWidth ? 1 : 0;
}
