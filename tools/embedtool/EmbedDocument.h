// Block documents holding one embedded object, as a host stores it: block "OLEC" (the class)
// and block "OLED" (the compound file) in a RIFF "OLEO", written and read through jvembed32.
#pragma once

#include "CompoundTree.h"

#include <win32/OleTypes.h>

#include <optional>
#include <string>

namespace embedtool {

struct StoredObject {
    CLSID clsid {};
    Bytes file; // the "OLED" compound file
};

// Writes a document at `path` holding a new object of the class with these contents, read from
// the file `source`, made and stored by the library; empty on success, else why it failed
// (contents the object cannot take named as `source`'s damage).
std::string WriteObjectDocument(
    const std::string& path, const CLSID& clsid, const Bytes& contents, const std::string& source);
// The object stored in the document at `path`; nothing, with `problem` set, when the file holds
// no "OLEC" and "OLED" blocks.
std::optional<StoredObject> ReadObjectDocument(const std::string& path, std::string& problem);
// Draws the document's object, restored by the library, into a PNG of its size in pixels at 96
// per inch, scaled down at its own aspect to fit 4096 pixels a side.
std::string RenderObjectDocument(const std::string& path, const std::string& png);

} // namespace embedtool
