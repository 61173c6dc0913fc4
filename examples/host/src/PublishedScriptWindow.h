// The Forms menu's "Publish Query Script..." command: the sample catalog's item search written as
// a Perl CGI script into the temporary folder, then shown line by line in a window of its own.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// Writes the script and opens (or brings forward and refills) its window over `owner`. When
// the script cannot be written a message box over `owner` says why and no window opens. The
// window, or null.
HWND PublishSampleQueryScript(HWND owner);
// The window when it is open, else null.
HWND FindPublishedScriptWindow();
// Where the script is written.
std::string PublishedScriptPath();

} // namespace host
