// A format change of one of the host's pieces as an undo step: the format before and after, put
// back through `apply`.
#pragma once

#include <jvword32/DPiece.h>
#include <jvword32/DUndo.h>
#include <jvword32/StringIds.h>
#include <jvword32/TextHelpers.h>

#include <functional>
#include <utility>

namespace wordhost {

template <class Format>
class FormatStep : public DUndoStep {
public:
    FormatStep(std::function<void(const Format&)> apply, Format before, Format after, const DPoint* point)
        : DUndoStep(point)
        , m_apply(std::move(apply))
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    int DoUndo() override
    {
        m_apply(m_before);
        return 1;
    }
    int DoRedo() override
    {
        m_apply(m_after);
        return 1;
    }

private:
    std::function<void(const Format&)> m_apply;
    Format m_before;
    Format m_after;
};

// Records `apply(after)` under `mode` as a change from `before`, then makes it.
template <class Format>
void ChangeFormat(DPiece& piece, const Format& before, const Format& after,
    const std::function<void(const Format&)>& apply, UNDO_MODE mode, void** out)
{
    if (before == after)
        return;
    DUndoState scope(mode, out, richtext::LoadEngineString(IDS_ACTION_FORMATTING).c_str());
    scope.Add(new FormatStep<Format>(apply, before, after, piece.GetCachedLocation()));
    apply(after);
    scope.Exit(piece.GetWord(), 1);
}

} // namespace wordhost
