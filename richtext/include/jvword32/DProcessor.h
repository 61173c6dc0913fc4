// DProcessor: the view and controller of the engine. A host derives its view from it, attaches
// the flows a window shows and activates it; while active the view subclasses the window and
// routes each message to the engine, the window's previous procedure or both, keeps the caret
// timer and the window's DC, scrolls, converts coordinates and forwards commands to the flows.
#pragma once

#include <jvword32/DCaret.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/DWord.h>
#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>
#include <win32/Messages.h>

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

namespace richtext {
class CurrentViewScope;
}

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

// How the window procedure treats one message.
typedef int WP_MSG_TYPE;
enum : WP_MSG_TYPE {
    WP_MSG_PREVIOUS = 0, // the previous procedure alone
    WP_MSG_ENGINE = 1, // the engine alone
    WP_MSG_MOUSE = 2, // the mouse handler decides between 1 and 3
    WP_MSG_ENGINE_THEN_PREVIOUS = 3, // the engine, then the previous procedure's result
    WP_MSG_PREVIOUS_THEN_ENGINE = 4, // the previous procedure, then the engine's result
    WP_MSG_DEFAULT = 5, // ask DefMsgType
};

class JVWORD32_API DProcessor {
public:
    explicit DProcessor(HWND window = nullptr);
    virtual ~DProcessor();
    DProcessor(const DProcessor&) = delete;
    DProcessor& operator=(const DProcessor&) = delete;

    // Flows. Pairing is mutual: the flow calls back, so either side may start it.
    void AttachWord(DWord* flow, int scrollMode, DWordObject* object);
    // Null detaches the main flow; detaching the main flow deactivates the view first.
    void DetachWord(DWord* flow);
    int GetWordCount() const { return static_cast<int>(m_words.size()); }
    DWord* GetWord(int index) const { return m_words[static_cast<size_t>(index)].m_pWord; }
    DWord* GetMainWord() const { return m_words.empty() ? nullptr : m_words.front().m_pWord; }
    DWord* GetCurrentWord() const;
    void SetCurrentWordID(DWord* flow);
    DWordObject* GetWordObject(DWord* flow) const;
    std::vector<DWord*>& GetMultiSelect() { return m_multiSelect; }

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

    // The window. While active the view's procedure sits in the window's chain; the binding
    // lives in a window property of the engine's own, so the window's user data stays the
    // host's.
    void SetWindow(HWND window);
    HWND GetWindow() const { return m_hWnd; }
    int Activate();
    int DisActivate();
    int IsActive() const { return m_uTimer != 0; }
    int IsFocusGained() const { return m_bFocusGained; }
    void FocusGained(int gained) { m_bFocusGained = gained; }
    WNDPROC GetWindowProc() const { return m_pfnOldWndProc; }
    virtual WP_MSG_TYPE GetMsgType(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static WP_MSG_TYPE DefMsgType(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    DCaret& GetCaret() { return m_caret; }
    // Mouse: how the scroll bars follow the content (see SetScrollBar).
    int GetScrollBarMode() const { return m_nScrollBarMode; }

    // Device contexts: the target DC when the host set one, else the window's, held from focus
    // gain to focus loss and taken for the call otherwise.
    virtual HDC GetDC();
    void SetTargetDC(HDC dc) { m_hTargetDC = dc; }
    HDC GetTargetDC() const { return m_hTargetDC; }
    // The window's own DC while the view holds it, else null.
    HDC GetWindowDC() const { return m_hWindowDC; }
    virtual int ReleaseDC(HDC dc);

    // Coordinates of the view's DC; all 0 without one.
    virtual int ToLP(POINT* points, int count);
    virtual int ToDP(POINT* points, int count);
    virtual int FPtoLP(int points);
    virtual int LPtoFP(int units);
    int IsXReversed(DWord* flow);
    int IsYReversed(DWord* flow);
    // 0 when text must be measured as drawn on the DC itself: a metafile or a reversed axis.
    int IsTextOutMode(DWord* flow);

    // Scrolling. The main flow's scroll position and steps; the scroll rectangle is the part of
    // the window the main flow shows in.
    int GetXScroll() const { return m_nXScroll; }
    int GetYScroll() const { return m_nYScroll; }
    void SetXScroll(int position) { m_nXScroll = position; }
    void SetYScroll(int position) { m_nYScroll = position; }
    int GetScrollLine() const { return m_nScrollLine; }
    int GetXScrollPage() const { return m_nXScrollPage; }
    int GetYScrollPage() const { return m_nYScrollPage; }
    void SetScrollRect(RECT rect);
    void GetScrollRect(RECT* rect) const;
    void SetScrollBar(int horizontal, int vertical);
    void ResetScrollBar(int horizontal, int vertical);
    // Moves the view to `position` along `bar` (1 vertical, else horizontal); `shift` is how far
    // the window's pixels move with it.
    void ScrollWindow(DWord* flow, int bar, int position, int shift);
    void Resize(RECT* rect, int redraw);

    // Painting: the main flow paints itself, with the message's DC and rectangle (none: the
    // view's DC, all of it), or into `dc` with a frame.
    LRESULT Draw(MSG* msg);
    LRESULT DrawWord(HDC dc, BORDER_TYPE border, RECT* rects, int count);
    int ShowBreaks(int mode);
    int IsShowBreaksMode() const { return m_bShowBreaks; }
    void UpdateCaret();
    // The current flow's reflow after an edit (see DUpdateWord::Update).
    void Update(
        ACTION_FLAG flags, REDRAW_FLAG redraw, DPaint* paint, DPoint* where, DSymbol* symbol, int count);
    void UpdateMetrics();

    // Commands on the current flow, or on the one named.
    void SetNewFormatMode(int on);
    int IsNewFormatMode() const;
    void SetMixedFormatMode(int on);
    int IsMixedFormatMode() const;
    void GetSpecialAttr(int* a, int* b, int* c, int* d) const;
    int GetXResizeValue() const;
    int GetYResizeValue() const;
    int GetEventMask(DWord* flow) const;
    void SetEventMask(int mask, DWord* flow);
    // Table commands for the flow holding the current cell (the current flow when
    // it is no cell). The row and column commands always record an action of their own for the
    // view; the cell commands go to the current flow while the multi-select list is not empty.
    void SelectTable();
    void SelectTableRow();
    void SelectTableColumn();
    void InsertTableRow(UNDO_MODE mode, void** out);
    void DeleteTableRow(UNDO_MODE mode, void** out);
    void InsertTableColumn(UNDO_MODE mode, void** out);
    void DeleteTableColumn(UNDO_MODE mode, void** out);
    void SetTableCellAlign(int align, DWord* cell, UNDO_MODE mode, void** out);
    void SetTableCellHeader(int header, DWord* cell, UNDO_MODE mode, void** out);

    // Spelling: a check of the current flow (null without one, the job then deleted) and the
    // dictionary optimiser over the main flow's window (0 without a main flow).
    HWND SpellChecker(DSpellProcess* job);
    int SpellOptimizer();

    // The host's side.
    virtual int IsInsertMode() = 0;
    virtual void ProcessPopup(POINT) { }
    // The finished undo actions of the flows shown here; the host keeps the history and owns
    // the frame from this call on.
    virtual void SetUndoFrame(DUndoFrame*, UNDO_MODE, void**) { }
    virtual int DoEventAction(DWord* flow, DPoint* where, UNDO_MODE mode, void** out) = 0;

    // Registered messages the engine answers for the current flow.
    static UINT FindReplaceMessage();
    static UINT SpellMessage();
    // While set, no view changes a scroll bar (a find or spelling dialog is open).
    static int m_bScrollBarFixed;
    // The job of the open or last Find and Replace dialog; the library deletes it.
    static DFrProcess* m_frProcess;

    // Clipboard formats, registered when the library loads: text (CF_TEXT), "Rich Text Format",
    // and the engine's private format, whose data never leaves the process.
    static const UINT m_uTxtFormat;
    static const UINT m_uRtfFormat;
    static const UINT m_uClipboardFmt;

protected:
    // The state a host's view reads and sets itself.
    RECT m_rcScroll {};
    int m_nXScroll = 0;
    int m_nYScroll = 0;
    int m_nScrollLine = 1;
    int m_bShowBreaks = 0;
    HDC m_hWindowDC = nullptr;
    HDC m_hTargetDC = nullptr;
    HWND m_hWnd = nullptr;
    int m_bFocusGained = 0;

private:
    friend LRESULT CALLBACK WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    friend class ViewMessages;
    friend class DWord; // keeps m_flowsInOtherViews
    friend class richtext::CurrentViewScope; // reads it

    // Where the flow's record stands in m_words, or -1.
    std::ptrdiff_t IndexOf(DWord* flow) const;
    DWordViewInfo* Find(DWord* flow);
    const DWordViewInfo* Find(DWord* flow) const;
    void MakeCurrentViewOfEveryFlow();
    HDC SetDC();
    int ResetDCA();
    LRESULT OnScroll(int bar, WPARAM wParam);

    int m_nXScrollPage = 1;
    int m_nYScrollPage = 1;
    int m_nScrollBarMode = 1;
    std::vector<DWord*> m_multiSelect; // flows selected together; not owned
    UINT_PTR m_uTimer = 0;
    int m_nWindowDCUsers = 0; // calls holding the window's DC while the view lacks the focus
    DCaret m_caret;
    WNDPROC m_pfnOldWndProc = nullptr;
    int m_nCurrentWord = 0;
    std::deque<DWordViewInfo> m_words; // in attachment order; the flows are not owned

    // Where each flow's record stands in m_words, less m_indexBase.
    // A table attaches a flow per cell: the records are found by flow without a search, and a
    // detach renumbers only the records on the shorter side of the one that goes, as the deque
    // moves only those. Closing a document detaches its cells one by one from the front.
    std::unordered_map<DWord*, std::ptrdiff_t> m_wordIndex;
    std::ptrdiff_t m_indexBase = 0;
    // How many of its flows other views show too: only those may have another current view
    // when this one paints.
    int m_flowsInOtherViews = 0;
};

// The engine's window procedure, installed on a host window while a view is active.
JVWORD32_API LRESULT CALLBACK WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
