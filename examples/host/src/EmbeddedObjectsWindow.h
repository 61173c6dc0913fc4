// The "Embedded objects" window the host opens from its File menu: a picture and a note embedded
// through jvembed32 and drawn side by side, with the last object inserted beside them. Its
// Object menu inserts an object through the Insert Object dialog and lists the note's verb,
// which opens the note in its own window for editing.
#pragma once

#include <windows.h>

namespace host {

// Opens (or brings forward) the window over `owner`; its objects go when it closes. The window,
// or null when it or its objects cannot be made.
HWND OpenEmbeddedObjectsWindow(HWND owner);
// The window when it is open, else null.
HWND FindEmbeddedObjectsWindow();
// Whether the window's note is open in its own window.
bool IsSampleNoteOpen();

} // namespace host
