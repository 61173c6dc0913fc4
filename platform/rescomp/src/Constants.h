// Names of the standard style, menu and dialog-result constants a script may use in expressions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rescomp {

std::optional<int64_t> StandardConstant(const std::string& name);

} // namespace rescomp
