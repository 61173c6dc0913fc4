// DCaret: the engine's own caret. It draws an inverting line on the flow's DC, so drawing it
// twice restores the screen, slanted for italic text and grey while a drag and drop is under
// way, and blinks on the view's timer. It also turns the view's keys and characters into edits
// and caret moves of the current flow. Each view embeds one.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>
#include <win32/Messages.h>

#include <optional>

// Bits of the auto-scroll request the mouse handler leaves while a drag rests near an edge.
enum : int {
    CARET_SCROLL_LEFT = 1,
    CARET_SCROLL_RIGHT = 2,
    CARET_SCROLL_UP = 4,
    CARET_SCROLL_DOWN = 8,
};

class JVWORD32_API DCaret {
public:
    DCaret() = default;
    ~DCaret();
    DCaret(const DCaret&) = delete;
    DCaret& operator=(const DCaret&) = delete;

    // The flow becomes the caret's and the caret shows.
    void Activate(DWord* flow);
    // Erases the caret; it stays off until activated again.
    void DisActivate();
    void Show();
    void Hide();
    // Takes `flow`, erasing the caret from the flow it was on.
    void AttachWord(DWord* flow);
    // Lets go of `flow` when it is the caret's.
    void DetachWord(DWord* flow);
    // Places the caret at its flow's caret position (taking `flow` first when one is given).
    // `lineStart` 0 shows a position on a wrap boundary at the end of the upper line. With
    // `scroll` the view scrolls until the caret shows.
    void Update(DWord* flow, int* lineStart, int scroll);
    // The view scrolled by `shift` along `bar`: the caret is placed again.
    void BeforeUpdate(int bar, int shift);
    // Toggles the caret line on the screen.
    void Draw();
    // Keys, characters and the timer of the view's window: 0 when handled, 1 when not.
    LRESULT ProcessMessages(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    // Drops a lead byte typed alone that waits for its trail byte: a click, a key or the
    // caret's deactivation comes between the two.
    void DropLeadByte() { m_leadByte = 0; }

    // Auto-scroll bits (CARET_SCROLL_*): 0 clears them, other values are added.
    void SetScroll(int bits) { m_nAutoScroll = bits ? (m_nAutoScroll | bits) : 0; }
    int GetScroll() const { return m_nAutoScroll; }
    // The blink starts over while an auto-scroll is asked for.
    void ResetTimer()
    {
        if (m_nAutoScroll)
            m_nTicks = 0;
    }

    DWord* GetWord() const { return m_pWord; }
    int IsActive() const { return m_bActive; }
    int IsHidden() const { return m_bHidden; }
    int IsDrawn() const { return m_bDrawn; }
    int IsLineStart() const { return m_bLineStart; }
    POINT GetPoint() const { return m_ptCaret; }
    int GetHeight() const { return m_nHeight; }
    int GetWidth() const { return m_nWidth; }
    // The slant: rise and run of the line, and the text's italic angle in tenths of a degree.
    void GetSlope(int* rise, int* run, int* angle) const;

private:
    // The handlers of ProcessMessages.
    LRESULT OnKeyDown(UINT vk);
    LRESULT OnChar(UINT code);
    // The character a typed code gives: nothing while a lead byte waits for its trail byte,
    // else the code (a double-byte one, lead byte high, when it completes a waiting lead byte).
    std::optional<UINT> JoinLeadByte(UINT code);
    void OnTimer(HWND window);
    // A movement key; with Shift the selection follows.
    void Move(UINT vk);
    // VK_BACK and VK_DELETE.
    void DeleteKey(UINT vk);
    // VK_RETURN: a paragraph mark, or a line break with Shift.
    void NewParagraph(bool lineBreak);

    void Erase();
    // Draws the caret line in `colour` with pen `width`; the second drawing takes it away.
    void DrawLine(HDC dc, COLORREF colour, int width);
    void TakeSlant(HDC dc, DPiece* piece);
    void ScrollIntoView(RECT scroll);

    int m_bLineStart = 1;
    int m_nAutoScroll = 0;
    int m_nTicks = 0;
    DWord* m_pWord = nullptr;
    int m_bActive = 0;
    int m_bHidden = 1;
    int m_bDrawn = 0;
    POINT m_ptCaret {};
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSlopeRise = 1;
    int m_nSlopeRun = 0;
    int m_nItalicAngle = 0;
    COLORREF m_crLast = 0; // the colour of the line on the screen
    int m_nDrawnWidth = 0; // the pen width of the line on the screen
    // A lead byte of the ANSI page that came alone in WM_CHAR, as an input method hands an ANSI
    // window a double-byte character: it waits for its trail byte. 0 when none waits.
    UINT m_leadByte = 0;
};
