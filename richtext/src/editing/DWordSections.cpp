// Sections: a paragraph made the first of a new section, a section joined to the one before, and
// the numbers read back. A section is the run of paragraphs whose marks carry one number.
#include <jvword32/DWord.h>

#include "ParagraphMarks.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using richtext::MarkAt;

// The section numbers a renumbering changed, each mark with its number before and after. Kept
// per mark rather than replayed by the opposite command: joining from a paragraph inside a
// section and splitting there again would leave the paragraphs before it in the joined section.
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
        return 1;
    }

    std::vector<Change> m_changes;
};

class DUndoInsertSection final : public DUndoSectionNumbers {
public:
    using DUndoSectionNumbers::DUndoSectionNumbers;
};

class DUndoDeleteSection final : public DUndoSectionNumbers {
public:
    using DUndoSectionNumbers::DUndoSectionNumbers;
};

void Renumber(std::vector<DUndoSectionNumbers::Change>& changes, DHardBreak* mark, int number)
{
    // Numbers never go below the first section's, also where they were out of step.
    number = std::max(number, 0);
    changes.emplace_back(mark, mark->GetSectionNumber(), number);
    mark->SetSectionNumber(number);
}

} // namespace

void DWord::InsertSection(DPoint* at, UNDO_MODE mode, void** out)
{
    const DPoint start = at ? *at : *m_caret;
    DPoint own = start;
    DPoint before = start;
    if (!own.PrevBreak() || !(before = own).PrevBreak())
        return;
    DHardBreak* mark = MarkAt(own);
    const DHardBreak* previous = MarkAt(before);
    // A paragraph that already starts a section stays as it is.
    if (!mark || !previous || previous->GetSectionNumber() < mark->GetSectionNumber())
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_INSERT_SECTION).c_str(), &start);
    std::vector<DUndoSectionNumbers::Change> changes;
    do {
        if (DHardBreak* later = MarkAt(own))
            Renumber(changes, later, later->GetSectionNumber() + 1);
    } while (own.NextBreak());
    scope.Add(new DUndoInsertSection(start, std::move(changes)));
    scope.Exit(this, 1);
    if (IsShowBreaksMode())
        Draw(nullptr);
}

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
    scope.Add(new DUndoDeleteSection(start, std::move(changes)));
    scope.Exit(this, 1);
    if (IsShowBreaksMode())
        Draw(nullptr);
}

int DWord::GetSection()
{
    const DHardBreak* mark = m_caret->GetHardBreak();
    return mark ? mark->GetSectionNumber() : 0;
}

int DWord::GetSectionCount()
{
    DPoint tail = *m_caret;
    tail.GoToTail();
    const DHardBreak* mark = tail.GetHardBreak();
    return (mark ? mark->GetSectionNumber() : 0) + 1;
}
