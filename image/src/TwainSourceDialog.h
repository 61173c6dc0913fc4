// Running the source dialog over a record.
#pragma once

#include "TwainSourceList.h"

#include <win32/WinTypes.h>

namespace jvimage32 {

// Runs dialog 102 modally over the record's active window: 1 when the user confirmed, else 0.
int RunSourceDialog(SourceDialogRecord& record, HMODULE module);

} // namespace jvimage32
