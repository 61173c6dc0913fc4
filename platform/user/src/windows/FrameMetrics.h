// The classic non-client layout: how far the frame, caption, menu bar and scroll bars reach
// into a window rectangle for a given style, and where the caption's parts lie.
#pragma once

#include <win32/WinTypes.h>

namespace user {

// Widths of the frame on each side (the caption and menu bar count into top).
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu);
bool HasCaption(DWORD style);
// The client rectangle inside a window rectangle, scroll bars excluded.
RECT ClientFromWindowRect(const RECT& rcWindow, DWORD style, DWORD exStyle, bool hasMenu);

// The parts of a caption in window coordinates; parts the style lacks are empty rectangles.
struct CaptionLayout {
    RECT strip {}; // the coloured bar, without the line under it
    RECT icon {};
    RECT title {};
    RECT closeButton {};
    RECT maxButton {};
    RECT minButton {};
    bool minEnabled = false; // a frame with one of the two boxes shows the other disabled
    bool maxEnabled = false;
};

// True when a frame of this style shows the window's icon at the left of its caption: it has
// a system menu and is not a dialog frame.
bool CaptionShowsIcon(DWORD style, DWORD exStyle);
// The caption of a window `windowWidth` wide; `withIcon` reserves the icon's place. Empty for
// styles without a caption.
CaptionLayout LayoutCaption(DWORD style, DWORD exStyle, LONG windowWidth, bool withIcon);

// The menu bar's strip in window coordinates, under the caption and inside the border, for a
// top-level window `windowWidth` wide that has a menu.
RECT MenuBarRect(DWORD style, DWORD exStyle, LONG windowWidth);

} // namespace user
