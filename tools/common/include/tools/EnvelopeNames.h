// The names of the envelopes the picture tools draw and warp through: one set for every tool.
#pragma once

#include <optional>
#include <string_view>

namespace tools {

enum class EnvelopeShape { Rectangle, Arch, Wave, Bulge };

// "rectangle, arch, wave or bulge", as usages and errors list them.
extern const char kEnvelopeNames[];

// The shape of a name, or nothing for a name that is none of them. The older spelling "rect"
// is still taken for the rectangle.
std::optional<EnvelopeShape> EnvelopeShapeNamed(std::string_view name);

} // namespace tools
