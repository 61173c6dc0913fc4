// What a library bar keeps in the registry between sessions, read with every value checked and
// written as the bar leaves.
#pragma once

#include <classlib/Geometry.h>
#include <win32/WinTypes.h>

#include <optional>
#include <string>

namespace zqlib {

struct LibraryBarState {
    int visible = 1;
    std::string selectedLib;
    int floating = 0;
    std::optional<CSize> floatingSize; // each optional is absent when unreadable or not sane
    std::optional<CSize> dockedSize;
    std::optional<CRect> rectPos; // floating: the floating frame on the screen
    std::optional<CRect> mruDockRect; // docked: in the client coordinates of the dock bar
    std::optional<UINT> mruDockID;
};

// The state saved for the bar id; nothing when none was saved ("BarID" missing). A value of
// the wrong type or size, a size that is not positive or larger than the screen, a floating
// rectangle of such a size and a dock bar id that is not one of the frame's four sides count
// as missing.
std::optional<LibraryBarState> ReadLibraryBarState(UINT barID);
void WriteLibraryBarState(UINT barID, const LibraryBarState& state);

// The floating frame's rectangle for a saved one: moved wholly onto the screen when it lies
// partly or wholly off it; centred on the screen at `frameSize` when none was saved.
CRect FloatingRectOnScreen(const std::optional<CRect>& saved, CSize frameSize);

} // namespace zqlib
