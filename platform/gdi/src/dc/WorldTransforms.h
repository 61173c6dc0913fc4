// The world transform calls as the layer uses them inside: a change checked and applied to a DC.
#pragma once

#include "Mapping.h"

#include <optional>

namespace gdi {

class DeviceContext;

// `current` changed as ModifyWorldTransform's mode asks; nothing for an unknown mode or a
// transform a DC cannot take (not finite, or not invertible).
std::optional<WorldTransform> ModifiedWorld(const WorldTransform& current, const XFORM* given, DWORD mode);
// Makes `world` the DC's world transform and tells its device; false, changing nothing, for a
// transform a DC cannot take.
bool SetWorld(DeviceContext& dc, const WorldTransform& world);

} // namespace gdi
