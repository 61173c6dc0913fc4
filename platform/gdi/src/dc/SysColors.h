// The system colours GDI draws with: FillRect and FrameRect take a colour index in place of a
// brush, and DrawEdge paints in the 3-D colours. The window manager owns them and provides them
// through SetSysColorProvider.
#pragma once

#include <platform/GdiSurface.h>

#include <optional>

namespace gdi {

// The colour of a brush argument that is a system colour index + 1; none when it is not one or
// no provider is set.
std::optional<COLORREF> SysColorArgument(HBRUSH hbr);
// A system colour, or `classic` while no provider is set.
COLORREF SysColorOr(int index, COLORREF classic);

} // namespace gdi
