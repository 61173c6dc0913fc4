// Painting helpers shared by the default window procedure and the frame painter.
#pragma once

#include "windows/WindowObject.h"

namespace user {

// The brush a class names, turning a system colour index plus one into that colour's brush.
HBRUSH BrushFromClassValue(HBRUSH value);
// WM_ERASEBKGND by default: fill the client area with the class brush; 1 when erased.
LRESULT EraseWithClassBrush(Window& w, HDC hdc);
// Sends WM_ERASEBKGND for the pending update region now.
void EraseNow(HWND hwnd);
// WM_NCPAINT by default: the classic frame, caption, menu bar and scroll bars.
void PaintFrame(Window& w);
// WM_CTLCOLOR* by default: classic colours on the DC, the brush to fill with.
LRESULT DefaultControlColor(HDC hdc, UINT msg);

} // namespace user
