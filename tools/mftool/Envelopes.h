// The envelope shapes mftool warps pictures through, by name.
#pragma once

#include <envelope/DShapeSpline.h>
#include <tools/EnvelopeNames.h>

#include <memory>
#include <string>

namespace mftool {

// The envelope of that name (tools::kEnvelopeNames), or null for a name that is none of them.
std::unique_ptr<DShape> EnvelopeNamed(const std::string& name);

} // namespace mftool
