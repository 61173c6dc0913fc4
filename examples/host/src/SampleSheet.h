// The host's sample property sheet: three pages of page settings, run by plain dialog
// procedures over the platform's property sheet.
#pragma once

#include <windows.h>

namespace host {

// Runs the sheet modally over `owner`: 1 when OK or Apply saved, 0 when cancelled.
INT_PTR RunSampleSheet(HWND owner);

} // namespace host
