// The non-client area of a window: what lies under a point of its frame.
#pragma once

#include "WindowObject.h"

namespace user {

// The hit-test code for a screen point: client area, caption, border, scroll bars.
LRESULT HitTestFrame(const Window& w, POINT screenPt);

} // namespace user
