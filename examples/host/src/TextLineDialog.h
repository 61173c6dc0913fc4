// The host's styled text line in its property dialog.
#pragma once

#include <windows.h>

namespace host {

// Runs the text line property dialog over `owner` on the host's sample line, opened on page
// `firstPage` (0 Text, 1 Font, 2 Colors, 3 Effect). IDOK when the line took the edits.
INT_PTR RunTextLineProperties(HWND owner, int firstPage);

} // namespace host
