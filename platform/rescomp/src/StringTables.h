// String tables in their binary form: blocks of sixteen strings, block n + 1 holding the
// strings n * 16 … n * 16 + 15, each a 16-bit length and that many UTF-16 units.
#pragma once

#include <rescomp/Script.h>

#include <map>

namespace rescomp {

// Strings are UTF-8 in the script; a string that is not valid UTF-8 is an error.
std::vector<Resource> BuildStringBlocks(const std::map<uint16_t, std::string>& strings, std::string& error);

} // namespace rescomp
