// The C++ source that carries a module's resources and registers them when the module loads.
#pragma once

#include <rescomp/Script.h>

#include <string>

namespace rescomp {

std::string EmitSource(const std::vector<Resource>& resources, const std::string& scriptPath);

} // namespace rescomp
