// The paint context a host passes to the reflow driver when it lays a flow out itself, outside a
// drawing pass.
#pragma once

#include <jvword32/DPiece.h>

class DWord;

namespace wordhost {

// Lays out on `dc` with lazy metrics, the flow's text output mode and its wrap rectangle. The
// caller keeps the DC and releases it as it took it.
DPaint LayoutPaint(DWord& flow, HDC dc);

} // namespace wordhost
