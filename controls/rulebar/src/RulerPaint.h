// Drawing the ruler windows: the bevel of the corner and side rulers, a face's ticks and labels,
// and the XOR mark line.
#pragma once

#include "RulerLayout.h"

#include <cstdint>

namespace rulebar {

// A bevel `width` pixels wide inside `rect`: raised, or pressed when `raised` is false.
void DrawBevel(HDC dc, const RECT& rect, int width, bool raised);

// What a face needs to draw itself: its ruler's side, its client size, where its client origin
// is on the screen and the part of it to draw.
struct FaceView {
    BYTE side;
    SIZE size;
    POINT screenOrigin;
    RECT update;
};

// Fills the face, draws the ticks and labels within the update span and then the mark.
void PaintFace(HDC dc, const VX_RULER& record, const FaceView& face, RulerDpi dpi);

// XORs the mark line at screen point `mark` across a face.
void DrawMarkLine(HDC dc, BYTE side, SIZE faceSize, POINT screenOrigin, POINT mark);

inline bool IsVerticalSide(BYTE side)
{
    return side == VX_RULER_LEFT || side == VX_RULER_RIGHT;
}

} // namespace rulebar
