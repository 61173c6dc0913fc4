// DIALOG and DIALOGEX statements, emitted as the standard and the extended binary dialog
// templates.
#pragma once

#include "Reader.h"

namespace rescomp {

// Reads the statement after its type keyword (load options, rectangle, settings, controls);
// nullopt after a failure the reader records.
std::optional<std::vector<uint8_t>> ParseDialog(Reader& reader, bool extended);

} // namespace rescomp
