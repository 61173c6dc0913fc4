// DProcessor: a view that shows flows. This holds the part that flows rely on now: pairing
// with flows, each flow's rectangles and content sizes in this view, and the hand-off of
// finished undo actions; the window side comes with the view.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>

#include <vector>

// What a view keeps for one flow it shows.
struct DWordViewInfo {
    DWord* m_pWord = nullptr;
    DWordObject* m_pWordObject = nullptr; // the word object whose cell the flow is, or null
    RECT m_rcWrap {}; // where the flow's lines are broken
    RECT m_rcRect {};
    RECT m_rcBorder {};
    int m_nScrollMode = 0; // non-zero: the view's scroll bars follow this flow
    int m_nContentCount = 0;
    SIZE m_sizeContent {}; // the laid-out content's size, 0 x 0 until measured
    SIZE m_sizeContent2 {};
};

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
    DWord* GetWord(int index) const { return m_words[static_cast<size_t>(index)].m_pWord; }
    DWord* GetMainWord() const { return m_words.empty() ? nullptr : m_words.front().m_pWord; }

    // Each flow's records; a flow that is not attached stores nothing and reads zeros.
    void SetWrapRect(DWord* flow, const RECT& rect);
    RECT GetWrapRect(DWord* flow) const;
    void SetRect(DWord* flow, const RECT& rect);
    RECT GetRect(DWord* flow) const;
    void SetBorderRect(DWord* flow, const RECT& rect);
    RECT GetBorderRect(DWord* flow) const;
    // `which` 0 is the content size, any other the second one the reflow keeps; the count is
    // stored with either.
    void SetContentSize(DWord* flow, SIZE size, int count, int which);
    void GetContentSize(DWord* flow, SIZE* size, int* count, int which) const;
    int IsScrollable(DWord* flow) const;

    // The finished undo actions of the flows shown here; the host keeps the history and owns
    // the frame from this call on.
    virtual void SetUndoFrame(DUndoFrame* frame, UNDO_MODE mode, void** out) = 0;

    // Whether typing inserts (non-zero) or overwrites: the host's choice.
    virtual int IsInsertMode() = 0;
    // A flow reports the events in its mask; a zero answer refuses a change (the removal of a
    // section's first mark).
    virtual int DoEventAction(DWord* flow, DPoint* p, UNDO_MODE mode, void** out) = 0;

    // The window and what the view keeps of it for drawing and scrolling.
    HWND GetWindow() const { return m_hWnd; }
    int IsFocusGained() const { return m_bFocusGained; }
    void FocusGained(int on) { m_bFocusGained = on; }
    int IsShowBreaksMode() const { return m_bShowBreaks; }
    // A DC set by the host that every drawing and conversion of the view uses while it is set.
    void SetTargetDC(HDC dc) { m_hTargetDC = dc; }
    HDC GetTargetDC() const { return m_hTargetDC; }
    // The window's own DC while the view holds it, else null.
    HDC GetWindowDC() const { return m_hWindowDC; }
    // Where the main flow shows in the window.
    void SetScrollRect(RECT r);
    void GetScrollRect(RECT* r) const;
    int GetXScroll() const { return m_nXScroll; }
    int GetYScroll() const { return m_nYScroll; }
    void SetXScroll(int x) { m_nXScroll = x; }
    void SetYScroll(int y) { m_nYScroll = y; }
    int GetScrollLine() const { return m_nScrollLine; }

    // The device context text is measured and drawn on; null until the view has a window.
    virtual HDC GetDC() { return nullptr; }
    virtual int ReleaseDC(HDC) { return 0; }
    virtual int IsTextOutMode(DWord*) { return 0; }
    // Logical and device coordinates of the view; unchanged until the view has a window.
    virtual int ToLP(POINT*, int) { return 0; }
    virtual int ToDP(POINT*, int) { return 0; }

private:
    DWordViewInfo* Find(DWord* flow);
    const DWordViewInfo* Find(DWord* flow) const;

    std::vector<DWordViewInfo> m_words; // in attachment order; the flows are not owned

protected:
    RECT m_rcScroll {};
    int m_nXScroll = 0;
    int m_nYScroll = 0;
    int m_nScrollLine = 1;
    int m_bShowBreaks = 0;
    HDC m_hWindowDC = nullptr;
    HDC m_hTargetDC = nullptr;
    HWND m_hWnd = nullptr;
    int m_bFocusGained = 0;
};
