// What the flow tells its view about edits (events, the insert mode) and joining a section to
// the one before it.
#include <jvword32/DWord.h>

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DProcessor.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

DHardBreak* MarkAt(const DPoint& p)
{
    return p.GetPiece() && IsPieceKind(p.GetPiece()->GetType(), PIECE_PARAGRAPH)
        ? static_cast<DHardBreak*>(p.GetPiece())
        : nullptr;
}

// The section numbers a renumbering changed, each mark with its number before and after.
class DUndoSectionNumbers : public DUndoStep {
public:
    using Change = std::tuple<DHardBreak*, int, int>;
    DUndoSectionNumbers(const DPoint& p, std::vector<Change> changes)
        : DUndoStep(&p)
        , m_changes(std::move(changes))
    {
    }
    int DoUndo() override { return Apply(false); }
    int DoRedo() override { return Apply(true); }

private:
    int Apply(bool redo)
    {
        for (auto& [mark, before, after] : m_changes)
            mark->SetSectionNumber(redo ? after : before);
        m_done = redo;
        return 1;
    }

    std::vector<Change> m_changes;
};

void Renumber(std::vector<DUndoSectionNumbers::Change>& changes, DHardBreak* mark, int number)
{
    // Numbers never go below the first section's, also where they were out of step.
    number = std::max(number, 0);
    changes.emplace_back(mark, mark->GetSectionNumber(), number);
    mark->SetSectionNumber(number);
}

} // namespace

void DWord::DeleteSection(DPoint* at, UNDO_MODE mode, void** out)
{
    DPoint start = at ? *at : *m_caret;
    const DHardBreak* own = start.GetHardBreak();
    const int section = own ? own->GetSectionNumber() : 0;
    if (section == 0)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_DELETE_SECTION).c_str(), &start);
    std::vector<DUndoSectionNumbers::Change> changes;
    // The marks of this section before the point join the section before.
    DPoint back = start;
    while (back.PrevBreak()) {
        DHardBreak* mark = MarkAt(back);
        if (!mark || mark->GetSectionNumber() != section)
            break;
        Renumber(changes, mark, section - 1);
    }
    back.NextBreak();
    if (at)
        *at = back;
    // The point's own mark and every later one drop by one.
    DPoint ahead = start;
    if (DHardBreak* mark = MarkAt(ahead))
        Renumber(changes, mark, mark->GetSectionNumber() - 1);
    while (ahead.NextBreak()) {
        if (DHardBreak* mark = MarkAt(ahead))
            Renumber(changes, mark, mark->GetSectionNumber() - 1);
    }
    scope.Add(new DUndoSectionNumbers(start, std::move(changes)));
    scope.Exit(this, 1);
}
