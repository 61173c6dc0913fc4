// What each colour plane of an effect is called on the Colors page, and which of its two colours
// the drawing reads when it reads only one.
#pragma once

#include <win32/WinTypes.h>

#include <optional>
#include <vector>

namespace textline {

enum class PlaneSide { Outline = 0, Fill = 1 };

// The caption string of every plane of the effect, the background first.
std::vector<UINT> PlaneCaptions(int base, int mode);
// The only side a plane allows, or nothing when it has both.
std::optional<PlaneSide> OnlySideOf(int base, int mode, int plane);

} // namespace textline
