// The visible part of a window on the desktop, as a classic display clips it: inside every
// ancestor's client area, below overlapping windows above it, and without its children when
// it clips them.
#pragma once

#include "windows/WindowObject.h"

namespace user {

enum class VisibleArea { Client, Window };

struct ClipOptions {
    bool clipChildren;
    bool clipSiblings;
};

// The default clipping of a window's own style.
ClipOptions StyleClipping(const Window& w);

// Screen coordinates; empty when the window or an ancestor is hidden.
gdi::Region VisibleRegion(const Window& w, VisibleArea area, ClipOptions clip);

} // namespace user
