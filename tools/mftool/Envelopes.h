// The envelope shapes mftool warps pictures through, by name.
#pragma once

#include <envelope/DShapeSpline.h>

#include <memory>
#include <string>

namespace mftool {

// The names, as the usage lists them.
extern const char kEnvelopeNames[];

// The envelope of that name, or null for a name that is none of them.
std::unique_ptr<DShape> EnvelopeNamed(const std::string& name);

} // namespace mftool
