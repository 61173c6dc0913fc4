// The condition codes a TWAIN source or the source manager reports, in words for the user.
#pragma once

#include <string>

namespace jvimage32 {

// What the condition means, e.g. "the source failed"; an unknown code is named by its number.
std::string ConditionText(unsigned condition);

} // namespace jvimage32
