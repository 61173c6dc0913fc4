// The undo core: frames gather the steps of one action, scopes decide by their mode where
// steps go and hand finished frames on.
#include <jvword32/DUndo.h>

#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

DUndoStep::DUndoStep(const DPoint* point)
    : m_point(point ? std::make_unique<DPoint>(*point) : nullptr)
{
}

DUndoStep::~DUndoStep() = default;

DUndoFrame::DUndoFrame(const char* name)
    : m_name(name ? std::make_unique<std::string>(name) : nullptr)
{
}

DUndoFrame::~DUndoFrame()
{
    TrimTo(0);
}

void DUndoFrame::TrimTo(size_t keep)
{
    while (m_steps.size() > keep)
        m_steps.pop_back();
}

void DUndoFrame::Append(DUndoStep* step)
{
    m_steps.emplace_back(step);
}

void DUndoFrame::OfferPoint(std::unique_ptr<DPoint>& slot, const DPoint* point, bool replace)
{
    if (!point || (slot && !replace))
        return;
    slot = std::make_unique<DPoint>(*point);
}

const char* DUndoFrame::GetName(int)
{
    return m_name ? m_name->c_str() : nullptr;
}

namespace {

// Puts the caret where a replayed action left it. The reflow and selection of the replayed
// flow join this when the layout and the selection are built.
void PlaceCaret(const DPoint& point, int newFormat)
{
    DWord* flow = point.GetWord();
    if (!flow)
        return;
    flow->SetCaretPosition(point);
    flow->GetMainPointer()->SetNewFormatMode(newFormat);
}

} // namespace

int DUndoFrame::Undo()
{
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
        (*it)->DoUndo();
    if (m_undoPoint)
        PlaceCaret(*m_undoPoint, 0);
    return 1;
}

int DUndoFrame::Redo()
{
    for (auto& step : m_steps)
        step->DoRedo();
    if (m_redoPoint)
        PlaceCaret(*m_redoPoint, 1);
    return 1;
}

DUndoFrameStep::DUndoFrameStep(DUndoFrame* frame)
    : m_frame(frame)
{
}

DUndoFrameStep::~DUndoFrameStep() = default;

int DUndoFrameStep::DoUndo()
{
    return m_frame ? m_frame->Undo() : 0;
}

int DUndoFrameStep::DoRedo()
{
    return m_frame ? m_frame->Redo() : 0;
}

DUndoState::DUndoState(UNDO_MODE mode, void** out, const char* name, const DPoint* point)
    : m_mode(mode)
    , m_out(out)
    , m_givenMode(mode)
{
    switch (mode) {
    case UNDO_NONE:
    case UNDO_KEEP:
        return;
    case UNDO_AS_STEP:
        // Without somewhere to put the step the call records nothing rather than fail.
        if (!out) {
            m_mode = UNDO_NONE;
            return;
        }
        [[fallthrough]];
    case UNDO_ACTION:
    case UNDO_OR_FLOW:
        m_frame = new DUndoFrame(name);
        DUndoFrame::OfferPoint(m_frame->m_undoPoint, point, false);
        m_holder = &m_frame;
        if (mode == UNDO_AS_STEP) {
            m_frameStep = new DUndoFrameStep(m_frame);
            *out = m_frameStep;
        }
        m_mode = UNDO_APPEND;
        return;
    default:
        // An appending mode needs the caller's frame; without one nothing is recorded.
        if (!out || !*out) {
            m_mode = UNDO_NONE;
            return;
        }
        m_holder = reinterpret_cast<DUndoFrame**>(out);
        DUndoFrame::OfferPoint((*m_holder)->m_undoPoint, point, false);
        m_mark = (*m_holder)->m_steps.size();
        return;
    }
}

DUndoState::~DUndoState()
{
    if (!m_exited)
        Delete();
}

DUndoFrame* DUndoState::Target() const
{
    if (m_frame)
        return m_frame;
    return m_holder ? *m_holder : nullptr;
}

void DUndoState::Add(DUndoStep* step)
{
    DUndoFrame* target = m_mode == UNDO_NONE || m_mode == UNDO_KEEP ? nullptr : Target();
    if (!target) {
        delete step;
        return;
    }
    if (!step)
        return;
    DUndoFrame::OfferPoint(target->m_undoPoint, step->GetPoint(), false);
    DUndoFrame::OfferPoint(target->m_redoPoint, step->GetPoint(), false);
    target->Append(step);
}

int DUndoState::Exit(DWord* flow, int ok, const DPoint* point)
{
    m_exited = true;
    const bool handsToView = m_givenMode == UNDO_ACTION || m_givenMode == UNDO_OR_FLOW;
    if (!ok) {
        Delete();
        return 1;
    }
    if (!flow && handsToView) {
        Delete();
        return 0;
    }
    if (m_frame && flow) {
        const DPoint* p = point ? point : &flow->GetCaretPosition();
        DUndoFrame::OfferPoint(m_frame->m_undoPoint, p, false);
        DUndoFrame::OfferPoint(m_frame->m_redoPoint, p, point != nullptr);
    }
    if (handsToView && m_frame) {
        if (!flow->SetUndoFrame(m_frame, m_givenMode, m_out)) {
            Delete();
            return 0;
        }
        m_frame = nullptr; // the receiver owns it now
    }
    return 1;
}

void DUndoState::Delete()
{
    if (m_frameStep) {
        // The step in *out stays valid for its owner; only the frame it wrapped goes.
        m_frameStep->DropFrame();
        m_frameStep = nullptr;
        m_frame = nullptr;
    } else if (m_frame) {
        delete m_frame;
        m_frame = nullptr;
    } else if (m_holder && *m_holder) {
        (*m_holder)->TrimTo(m_mark);
        if (m_mark == 0)
            m_holder = nullptr;
    }
}
