// Positions moving by word and by laid-out line.
#include <jvword32/DPoint.h>

#include "PieceKinds.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>

#include <algorithm>

using richtext::IsKind;

namespace {

// A placeholder read without looking inside, or any piece but a text run, is one unit.
bool IsOpaque(DPiece* piece, int flag)
{
    // The flag opens slots only; a piece that is not text stays one unit whatever the flag.
    return !IsKind(piece, PIECE_TEXT) || (piece->IsSlot() && !flag);
}

} // namespace

int DPoint::NonSeparatorEnd(int flag)
{
    const DPoint start = *this;
    if (IsOpaque(m_piece, flag)) {
        NextPieceHome(0);
    } else {
        // The run answers 0 when its end comes before a blank, so the word goes on in the next
        // piece. For the runs "ab" and "cd e" the end is offset 2 of the second.
        while (m_node && !m_piece->NonSeparatorEnd(&m_offset, flag)) {
            if (!NextPieceHome(0))
                break;
        }
    }
    return *this != start;
}

int DPoint::SeparatorEnd(int flag)
{
    const DPoint start = *this;
    while (m_node && !m_piece->SeparatorEnd(&m_offset, flag)) {
        if (!NextPieceHome(0))
            break;
    }
    return *this != start;
}

int DPoint::NonSeparatorHome(int flag)
{
    if (IsKind(m_piece, PIECE_SECTION))
        return 0;
    const DPoint start = *this;
    // The scan looks at characters before the offset, and at 0 there are none in this piece.
    if (m_offset == 0)
        PrevPieceEnd(0);
    while (m_node && !m_piece->NonSeparatorHome(&m_offset, flag)) {
        if (!PrevPieceEnd(0))
            break;
        // PrevPieceEnd stands on the last character, which the backward scan does not look at, so
        // it is tested here. From offset 1 of "bc" after a run "a ", the blank is found and the
        // point returns to the start of "bc".
        if (m_piece->IsSeparator(m_offset, flag)) {
            NextPieceHome(0);
            break;
        }
    }
    return *this != start;
}

int DPoint::SeparatorHome(int flag)
{
    const DPoint start = *this;
    for (;;) {
        // A slot read as one unit answers 1 as if it had found a stop, so the second test is
        // needed to step back past it.
        const bool back
            = (m_node && !m_piece->SeparatorHome(&m_offset, flag)) || (!flag && IsOpaque(m_piece, 0));
        if (!back)
            break;
        if (!PrevPieceEnd(0))
            break;
        // If the character before the blanks is no blank, the stretch began at the home of the
        // piece just left. From offset 2 of "  b" after a run "a", the point ends at offset 0 of "
        // b".
        if (!m_piece->IsSeparator(m_offset, flag) || (!flag && IsOpaque(m_piece, 0))) {
            NextPieceHome(0);
            break;
        }
    }
    return *this != start;
}

namespace {

// Copies n bytes of text runs forward from `from` into the buffer; the bytes copied.
int CopyWord(DPoint from, int n, char* buffer)
{
    // The buffer must hold n + 1 bytes for the closing zero. The point is a copy, so the caller's
    // place does not change, and pieces other than text add nothing.
    int copied = 0;
    while (copied < n && from.GetPiece()) {
        if (IsKind(from.GetPiece(), PIECE_TEXT)) {
            auto* run = static_cast<DText*>(from.GetPiece());
            const int take = std::min(n - copied, run->GetStrLength() - from.GetOffset());
            copied += run->GetText(buffer + copied, from.GetOffset(), from.GetOffset() + take);
        }
        if (copied < n && !from.NextPieceHome(0))
            break;
    }
    buffer[copied] = '\0';
    return copied;
}

} // namespace

// Reads the word ahead and leaves the point after the bytes handed out, so a word longer than the
// buffer comes in parts: with size 5, "elephant" gives "elep" and then "hant". Once the arguments
// are accepted, an answer of 0 leaves an empty string in the buffer.
int DPoint::NextWord(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    for (;;) {
        buffer[0] = '\0';
        while (!IsKind(m_piece, PIECE_TEXT)) {
            if (!NextPieceHome(0))
                return 0;
        }
        if (m_piece->IsSeparator(m_offset, 1))
            SeparatorEnd(1);
        const DPoint start = *this;
        NonSeparatorEnd(1);
        // One byte is kept back for the closing zero.
        const int n = std::min(start.GetDistanceB(*this), size - 1);
        const int copied = CopyWord(start, n, buffer);
        *this = start;
        *this += GetCharsNumberForBytes(start, copied);
        if (copied > 0)
            return 1;
        if (IsKind(m_piece, PIECE_CLOSING))
            return 0;
    }
}

int DPoint::PrevWord(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    for (;;) {
        buffer[0] = '\0';
        const bool startedOnText = IsKind(m_piece, PIECE_TEXT);
        while (!IsKind(m_piece, PIECE_TEXT)) {
            if (!PrevPieceEnd(0))
                return 0;
        }
        // After backing up, the point stands on the run's last character. Moving to the next
        // piece's home puts that character behind the point, where the backward scan can see it.
        if (!startedOnText)
            NextPieceHome(0);
        DPoint before = *this;
        --before;
        // Blanks on either side of the point are passed first. In "x ab cd" at offset 5 the blank
        // at 4 is behind, so the word's end becomes 4, its start 2, and "ab" is copied.
        if ((m_piece && m_piece->IsSeparator(m_offset, 1))
            || (before.m_piece && before.m_piece->IsSeparator(before.m_offset, 1)))
            SeparatorHome(1);
        const DPoint end = *this;
        NonSeparatorHome(1);
        const int n = std::min(GetDistanceB(end), size - 1);
        // The point stays at the word's start even if the buffer cut the word short, so the next
        // call goes on to the word before it, unlike NextWord.
        const int copied = CopyWord(*this, n, buffer);
        if (copied > 0)
            return 1;
        if (IsKind(m_piece, PIECE_SECTION)) {
            ++*this;
            return 0;
        }
        if (!PrevPieceEnd(0))
            return 0;
    }
}

// Turns a byte count into character steps, which += needs. It walks the bytes over the piece
// lengths: from offset 1 in a run of 4, 5 bytes use up 3 and end at offset 2 of the next run if
// that is long enough. The point's own place plays no part.
int DPoint::GetCharsNumberForBytes(const DPoint& from, int bytes)
{
    DPoint walk = from;
    int remaining = bytes;
    while (remaining > 0 && walk.m_piece) {
        const int left = walk.m_piece->GetStrLength() - walk.m_offset;
        if (remaining < left) {
            walk.m_offset += remaining;
            break;
        }
        remaining -= left;
        if (!walk.NextPieceHome(0))
            break;
    }
    return from.GetDistanceC(walk);
}

int DPoint::StartOfLine()
{
    DHardBreak* mark = GetHardBreak();
    DLine line;
    if (!mark || !mark->GetLine(mark->PointToLine(*this), &line))
        return 0;
    *this = *line.first;
    // A line can begin with the break piece itself; the point then goes one step past it.
    if (IsKind(m_piece, PIECE_BREAK))
        ++*this;
    return 1;
}

int DPoint::EndOfLine()
{
    DHardBreak* mark = GetHardBreak();
    DLine line;
    if (!mark || !mark->GetLine(mark->PointToLine(*this), &line))
        return 0;
    *this = *line.last;
    return 1;
}

int DPoint::LineUp(int keepX)
{
    DHardBreak* mark = GetHardBreak();
    if (!mark)
        return 0;
    // The visual move is taken only for a line found with a nonzero width; otherwise the move goes
    // by line number and position in the line.
    if (const int line = mark->PointToLine(*this); keepX && line >= 0 && mark->GetLineWidth(line, 0) != 0)
        return VisualLineUp(mark, line);
    DLinePos pos {};
    if (!mark->PointToLinePos(*this, &pos)) {
        if (!PrevBreak())
            return 0;
        return 1;
    }
    if (pos.line > 0) {
        --pos.line;
        return mark->LinePosToPoint(*this, &pos);
    }
    // From the first line, the point goes to its own paragraph's mark first, so that the next
    // PrevBreak reaches the paragraph above. A point already on that mark must not make this extra
    // step.
    if (!IsKind(m_piece, PIECE_PARAGRAPH) || m_piece != mark) {
        if (!PrevBreak())
            return 0;
    }
    const DPoint remembered = *this;
    if (!PrevBreak())
        return *this != remembered;
    auto* previous = static_cast<DHardBreak*>(m_piece);
    // Moving up enters the paragraph above on its last line, with the rest of the position kept.
    pos.line = previous->GetLinesCount() - 1;
    previous->LinePosToPoint(*this, &pos);
    return 1;
}

int DPoint::LineDown(int keepX)
{
    DHardBreak* mark = GetHardBreak();
    if (!mark)
        return 0;
    if (const int line = mark->PointToLine(*this); keepX && line >= 0 && mark->GetLineWidth(line, 0) != 0)
        return VisualLineDown(mark, line);
    DLinePos pos {};
    if (mark->PointToLinePos(*this, &pos) && pos.line < mark->GetLinesCount() - 1) {
        ++pos.line;
        return mark->LinePosToPoint(*this, &pos);
    }
    const DPoint remembered = *this;
    // A point on a mark belongs to the paragraph before it, and NextBreak would skip the mark it
    // stands on. One step back lets that same mark be found.
    if (IsKind(m_piece, PIECE_PARAGRAPH))
        --*this;
    if (!NextBreak())
        return *this != remembered;
    // The mark found may also be a closing piece; the move then ends there with 0.
    if (IsKind(m_piece, PIECE_CLOSING))
        return 0;
    auto* next = static_cast<DHardBreak*>(m_piece);
    pos.line = 0;
    next->LinePosToPoint(*this, &pos);
    return 1;
}
