// DCaret: the engine's own caret. It draws an inverting line on the flow's DC, so drawing it
// twice restores the screen, and blinks on the view's timer. Each view embeds one.
#pragma once

#include <jvword32/Export.h>
#include <jvword32/Types.h>

#include <win32/GdiTypes.h>
#include <win32/Messages.h>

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
    // `lineStart` 0 shows a position on a wrap boundary at the end of the upper line.
    void Update(DWord* flow, int* lineStart, int scroll);
    // The view scrolled by `shift` along `bar`: the caret is placed again.
    void BeforeUpdate(int bar, int shift);
    // Toggles the caret line on the screen.
    void Draw();
    // The timer blinks the caret: 0, handled. Keys are not the caret's yet: 1.
    LRESULT ProcessMessages(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    DWord* GetWord() const { return m_pWord; }
    int IsActive() const { return m_bActive; }
    int IsHidden() const { return m_bHidden; }
    int IsDrawn() const { return m_bDrawn; }
    POINT GetPoint() const { return m_ptCaret; }
    int GetHeight() const { return m_nHeight; }

    // Auto-scroll: the mouse sets these bits (1 left, 2 right, 4 up, 8 down) while a drag rests
    // near the window's edges; 0 clears them, other values are added.
    void SetScroll(int bits) { m_nAutoScroll = bits ? m_nAutoScroll | bits : 0; }
    int GetScroll() const { return m_nAutoScroll; }
    // While bits are set, the ticks start again.
    void ResetTimer()
    {
        if (m_nAutoScroll)
            m_nTicks = 0;
    }

private:
    void Erase();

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
};
