// Moving regions between the window manager's rectangle sets and GDI region handles.
#pragma once

#include "windows/Region.h"

#include <optional>

namespace user {

// The rectangles of a GDI region; none for a bad handle.
std::optional<Region> RegionFromHandle(HRGN hrgn);
// A new GDI region with the rectangles; the caller deletes it. Null when GDI is out of handles.
HRGN HandleFromRegion(const Region& region);
// Replaces the content of an existing GDI region; returns its complexity (NULLREGION…) or ERROR.
int CopyRegionToHandle(const Region& region, HRGN hrgn);

} // namespace user
