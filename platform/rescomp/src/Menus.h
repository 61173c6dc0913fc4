// MENU and MENUEX statements, emitted as the standard and the extended menu templates.
#pragma once

#include "Reader.h"

namespace rescomp {

// Reads the statement after its type keyword; nullopt after a failure the reader records.
std::optional<std::vector<uint8_t>> ParseMenu(Reader& reader, bool extended);

} // namespace rescomp
