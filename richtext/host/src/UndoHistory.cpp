#include <wordhost/UndoHistory.h>

#include <jvword32/DWord.h>

namespace wordhost {

std::vector<std::string> UndoHistory::TakeNew()
{
    auto& frames = m_view.frames;
    std::vector<std::string> names;
    if (frames.size() == m_received)
        return names;
    for (size_t i = m_received; i < frames.size(); ++i)
        names.push_back(NameOf(*frames[i]));
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(m_done),
        frames.begin() + static_cast<std::ptrdiff_t>(m_received));
    m_done = m_received = frames.size();
    return names;
}

DUndoFrame* UndoHistory::Undo(DWord& flow)
{
    if (m_done == 0)
        return nullptr;
    DUndoFrame& frame = *m_view.frames[--m_done];
    frame.Undo();
    // A replayed frame puts the pieces and the caret back but lays nothing out.
    flow.UpdateReplayed(frame);
    return &frame;
}

DUndoFrame* UndoHistory::Redo(DWord& flow)
{
    if (m_done == m_view.frames.size())
        return nullptr;
    DUndoFrame& frame = *m_view.frames[m_done++];
    frame.Redo();
    flow.UpdateReplayed(frame);
    return &frame;
}

std::string UndoHistory::NameOf(DUndoFrame& frame)
{
    const char* name = frame.GetName();
    return name && *name ? name : "(unnamed)";
}

} // namespace wordhost
