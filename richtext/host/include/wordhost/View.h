// The host's view: it keeps the undo actions it receives, and without a window it measures and
// draws on a memory DC of its own.
#pragma once

#include <jvword32/DProcessor.h>
#include <jvword32/DUndo.h>
#include <jvword32/DWord.h>

#include <memory>
#include <vector>

namespace wordhost {

class View : public DProcessor {
public:
    explicit View(HWND window = nullptr);
    ~View() override;
    void SetUndoFrame(DUndoFrame* frame, UNDO_MODE, void**) override { frames.emplace_back(frame); }
    int IsInsertMode() override { return insertMode; }
    // The Insert key is the host's: without Shift or Ctrl it switches typing between inserting
    // and overwriting. Every message keeps the engine's routing.
    WP_MSG_TYPE GetMsgType(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The flow's events go on as the engine does them.
    int DoEventAction(DWord*, DPoint*, UNDO_MODE, void**) override { return 1; }
    // The target DC while one is set, else the DC given to SetWindowDC, else the memory DC; a
    // view over a window takes the window's.
    HDC GetDC() override { return m_dc && !m_hTargetDC && !m_hWindowDC ? m_dc : DProcessor::GetDC(); }
    // Stands in for the window's DC: drawing without a DC of the caller's lands on it.
    void SetWindowDC(HDC dc) { m_hWindowDC = dc; }
    void SetScrollLine(int step) { m_nScrollLine = step; }
    void SetFocus(int on) { m_bFocusGained = on; }

    // The undo actions received, oldest first (UndoHistory keeps them in order).
    std::vector<std::unique_ptr<DUndoFrame>> frames;
    int insertMode = 1;

private:
    HDC m_dc;
};

} // namespace wordhost
