// DProcessor: a view that shows flows. This holds the part that flows rely on now: pairing
// with flows and the hand-off of finished undo actions; the window side comes with the view.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <vector>

class JVWORD32_API DProcessor {
public:
    DProcessor();
    virtual ~DProcessor();
    DProcessor(const DProcessor&) = delete;
    DProcessor& operator=(const DProcessor&) = delete;

    // Pairs the view with a flow; the flow calls back, so either side may start.
    void AttachWord(DWord* flow, int scrollMode, DWordObject* object);
    void DetachWord(DWord* flow);
    int GetWordCount() const { return static_cast<int>(m_words.size()); }
    DWord* GetWord(int index) const { return m_words[static_cast<size_t>(index)]; }
    DWord* GetMainWord() const { return m_words.empty() ? nullptr : m_words.front(); }

    // The finished undo actions of the flows shown here; the host keeps the history and owns
    // the frame from this call on.
    virtual void SetUndoFrame(DUndoFrame* frame, UNDO_MODE mode, void** out) = 0;

    // The device context text is measured and drawn on; null until the view has a window.
    virtual HDC GetDC() { return nullptr; }
    virtual int ReleaseDC(HDC) { return 0; }
    virtual int IsTextOutMode(DWord*) { return 0; }
    // Logical and device coordinates of the view; unchanged until the view has a window.
    virtual int ToLP(POINT*, int) { return 0; }
    virtual int ToDP(POINT*, int) { return 0; }

private:
    std::vector<DWord*> m_words; // not owned
};
