// A scanned page written as a BMP file: the file header, then the source's packed DIB as it
// stands, in one pass through the whole-file replacement.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace imagetool {

// Writes the packed DIB in `dib` to the BMP file at `path` (a link followed, as the writers
// of jvimage32 do). DIBs of another form than a scanner's (a 40-byte header, bottom-up rows
// of 1, 4, 8 or 24 bits, a whole colour table) go through jvimage32's WriteBMP, which turns
// them into that form. Empty when the file is written, else the message that says why not,
// naming the file.
std::string WriteScannedPage(HGLOBAL dib, const std::string& path);

} // namespace imagetool
