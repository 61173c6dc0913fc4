#include "LineResume.h"

#include <jvword32/DContext.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DText.h>
#include <jvword32/WorkCounts.h>

#include <algorithm>
#include <cstdlib>

namespace richtext {

namespace {

// The most bytes one typed or deleted character changes.
constexpr int kLargestCharacter = 2;

bool IsPlainText(int type)
{
    return IsPieceKind(type, PIECE_TEXT) && !(type & (PIECE_BREAK | PIECE_BOX));
}

bool IsLineBreak(int type)
{
    return IsPieceKind(type, PIECE_LINE_BREAK) && !IsPieceKind(type, PIECE_PARAGRAPH);
}

} // namespace

std::optional<RunEdit> RunEditAt(const DPoint& where)
{
    DPoint at = where;
    if (at.GetPiece() && !IsPlainText(at.GetPiece()->GetType()) && at.GetOffset() == 0)
        --at;
    DPiece* run = at.GetPiece();
    if (!run || !IsPlainText(run->GetType()))
        return std::nullopt;
    return RunEdit { run, at == where ? where.GetOffset() : run->GetStrLength() };
}

ParagraphPieces SurveyParagraph(const DPoint& mark)
{
    ParagraphPieces out;
    out.pieces.push_back(mark.GetPiece());
    DPoint p = mark;
    while (p.NextPieceHome(0) && p.GetPiece()) {
        DPiece* piece = p.GetPiece();
        const int type = piece->GetType();
        out.pieces.push_back(piece);
        ++Work().piecesSurveyed;
        if (IsPieceKind(type, PIECE_PARAGRAPH)) {
            out.plain = true;
            break;
        }
        if (IsPlainText(type))
            out.textLength += piece->GetStrLength();
        else if (!IsLineBreak(type))
            break;
    }
    return out;
}

namespace {

void StampChanges(DLineInfo& info, const DPoint& mark)
{
    info.laidTreeChanges = mark.GetContext() ? mark.GetContext()->GetChangeCount() : -1;
    info.laidTextChange = DText::LastChange().serial;
}

// How far from the line last found the edit's line is looked for before the paragraph is
// surveyed instead.
constexpr int kNearLines = 8;

} // namespace

void StampLines(DLineInfo& info, const DPoint& mark, int width)
{
    const ParagraphPieces now = SurveyParagraph(mark);
    info.laidPieces = now.plain ? static_cast<int>(now.pieces.size()) : 0;
    info.laidTextLength = now.textLength;
    info.laidWidth = width;
    StampChanges(info, mark);
}

std::optional<OldLines> OldLines::Read(DLineInfo& info, const DPoint& mark, const RunEdit& edit, int width)
{
    const DText::Change& change = DText::LastChange();
    if (info.laidPieces > 0 && mark.GetContext()
        && info.laidTreeChanges == mark.GetContext()->GetChangeCount()
        && change.serial == info.laidTextChange + 1 && edit.run && change.run == edit.run) {
        if (std::optional<OldLines> near = ReadNear(info, mark, edit, width, change.growth))
            return near;
    }
    const ParagraphPieces now = SurveyParagraph(mark);
    const int pieces = static_cast<int>(now.pieces.size());
    const int growth = now.textLength - info.laidTextLength;
    const bool newRun = pieces == info.laidPieces + 1 && growth > 0 && edit.run
        && edit.run->GetStrLength() == growth && edit.end == growth;
    if (!now.plain || (info.laidPieces != pieces && !newRun) || info.laidWidth != width || info.lines.empty()
        || std::abs(growth) > kLargestCharacter)
        return std::nullopt;
    // The new run is no piece the old lines stood on (a piece freed since may have left its
    // address to it).
    if (newRun && std::any_of(info.lines.begin(), info.lines.end(), [&](const DLine& line) {
            return (line.first && line.first->GetPiece() == edit.run)
                || (line.last && line.last->GetPiece() == edit.run);
        }))
        return std::nullopt;
    OldLines old;
    old.m_growth = growth;
    old.m_pieces = pieces;
    old.m_textLength = now.textLength;
    for (size_t i = 0; i < now.pieces.size(); ++i)
        old.m_order.emplace(now.pieces[i], static_cast<int>(i));
    const auto run = old.m_order.find(edit.run);
    if (run == old.m_order.end() || !IsPlainText(edit.run->GetType()))
        return std::nullopt;
    old.m_run = edit.run;
    old.m_runOrder = run->second;
    old.m_newEnd = edit.end;
    old.m_oldEnd = edit.end - old.m_growth;
    if (old.m_newEnd < 0 || old.m_oldEnd < 0 || old.m_newEnd > edit.run->GetStrLength())
        return std::nullopt;

    // The edit's line is the last that starts before the changed text (an overwritten character
    // lies before its end); the old points after the edit still keep their order.
    const Place changed { old.m_runOrder,
        std::max(0, std::min(old.m_newEnd, old.m_oldEnd) - kLargestCharacter) };
    int editLine = 0;
    for (size_t i = 0; i < info.lines.size(); ++i) {
        const DLine& line = info.lines[i];
        const std::optional<Place> first = line.first ? old.PlaceOf(*line.first) : std::nullopt;
        if (!first || !line.last)
            return std::nullopt;
        if (*first > changed)
            break;
        editLine = static_cast<int>(i);
    }
    old.m_first = std::max(0, editLine - 1);
    old.Keep(info);
    return old;
}

std::optional<OldLines> OldLines::ReadNear(
    DLineInfo& info, const DPoint& mark, const RunEdit& edit, int width, int growth)
{
    if (info.laidWidth != width || info.lines.empty() || std::abs(growth) > kLargestCharacter
        || !IsPlainText(edit.run->GetType()))
        return std::nullopt;
    OldLines old;
    old.m_growth = growth;
    old.m_pieces = info.laidPieces;
    old.m_textLength = info.laidTextLength + growth;
    old.m_run = edit.run;
    old.m_newEnd = edit.end;
    old.m_oldEnd = edit.end - growth;
    if (old.m_newEnd < 0 || old.m_oldEnd < 0 || old.m_newEnd > edit.run->GetStrLength())
        return std::nullopt;
    DPoint changed = mark;
    if (!edit.run->GetContextLocation(changed) || changed.GetPiece() != edit.run)
        return std::nullopt;
    changed.SetOffset(old.m_newEnd);
    old.m_editEnd = changed;
    changed.SetOffset(std::max(0, std::min(old.m_newEnd, old.m_oldEnd) - kLargestCharacter));

    // The edit's line, the last that starts at or before the changed text, looked for from the
    // line last found (the caret's, as a rule): the lines keep their order.
    const int count = info.GetLineCount();
    int line = std::clamp(info.lineHint, 0, count - 1);
    int steps = 0;
    const auto startsAfter = [&](int i) {
        const DLine& record = info.lines[static_cast<size_t>(i)];
        return !record.first || !record.last || *record.first > changed;
    };
    if (!startsAfter(line)) {
        while (line + 1 < count && !startsAfter(line + 1)) {
            if (++steps > kNearLines)
                return std::nullopt;
            ++line;
        }
    } else {
        while (line > 0 && startsAfter(line)) {
            if (++steps > kNearLines)
                return std::nullopt;
            --line;
        }
    }
    const DLine& found = info.lines[static_cast<size_t>(line)];
    if (!found.first || !found.last)
        return std::nullopt;
    old.m_first = std::max(0, line - 1);
    old.Keep(info);
    return old;
}

void OldLines::Keep(DLineInfo& info)
{
    const auto firstKept = info.lines.begin() + m_first;
    for (auto it = info.lines.begin(); it != firstKept; ++it)
        m_widestKept = std::max(m_widestKept, it->widestItem);
    m_lines.assign(std::make_move_iterator(firstKept), std::make_move_iterator(info.lines.end()));
    info.lines.erase(firstKept, info.lines.end());
    info.ForgetSizes(); // the lines laid out anew may differ from those taken away
}

const DPoint& OldLines::FirstPoint() const
{
    return *m_lines.front().first;
}

std::optional<DPoint> OldLines::Rejoin(DLineInfo& info, const DPoint& start)
{
    const size_t index = info.lines.size();
    if (index < static_cast<size_t>(m_first) || index - static_cast<size_t>(m_first) >= m_lines.size())
        return std::nullopt;
    const auto from = m_lines.begin() + static_cast<std::ptrdiff_t>(index - static_cast<size_t>(m_first));
    // A line that starts past the edit reads only unchanged text: where an old line started at
    // the same place, it and the lines after it come out as they were.
    if (m_editEnd) {
        if (start < *m_editEnd)
            return std::nullopt;
    } else {
        const std::optional<Place> at = PlaceOf(start);
        if (!at || *at < Place { m_runOrder, m_newEnd })
            return std::nullopt;
    }
    const std::optional<DPoint> oldStart = Shifted(*from->first);
    if (!oldStart || !(*oldStart == start))
        return std::nullopt;
    std::vector<std::pair<DPoint, DPoint>> places;
    for (auto it = from; it != m_lines.end(); ++it) {
        const std::optional<DPoint> first = Shifted(*it->first);
        const std::optional<DPoint> last = Shifted(*it->last);
        if (!first || !last)
            return std::nullopt;
        places.emplace_back(*first, *last);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        DLine& line = *(from + static_cast<std::ptrdiff_t>(i));
        *line.first = places[i].first;
        *line.last = places[i].second;
        info.lines.push_back(std::move(line));
    }
    m_lines.erase(from, m_lines.end());
    return places.back().second;
}

void OldLines::Stamp(DLineInfo& info, const DPoint& mark, int width) const
{
    info.laidPieces = m_pieces;
    info.laidTextLength = m_textLength;
    info.laidWidth = width;
    StampChanges(info, mark);
}

std::optional<OldLines::Place> OldLines::PlaceOf(const DPoint& p) const
{
    const auto found = m_order.find(p.GetPiece());
    if (found == m_order.end())
        return std::nullopt;
    return Place { found->second, p.GetOffset() };
}

std::optional<DPoint> OldLines::Shifted(const DPoint& old) const
{
    if (old.GetPiece() == m_run) {
        if (old.GetOffset() < m_oldEnd || old.GetOffset() + m_growth > m_run->GetStrLength())
            return std::nullopt;
        DPoint moved = old;
        moved.SetOffset(old.GetOffset() + m_growth);
        return moved;
    }
    // Read near the edit, the lines asked of start past it, and the tree is as they were laid
    // out over: their other points stand where they stood.
    if (m_editEnd)
        return old;
    const std::optional<Place> place = PlaceOf(old);
    if (!place || place->piece < m_runOrder)
        return std::nullopt;
    return old;
}

} // namespace richtext
