// The library window for people: drawn over the library base into a PNG, and each type's
// libraries listed with their item counts.
#pragma once

#include <tools/CommandLine.h>

#include <optional>
#include <string>

#include <classlib/Geometry.h>

namespace itemtool {

// Opens a library window of the type at `size` (the window takes the size its rules give) on
// `library` (empty: the first) and writes what it shows to `out` as a PNG.
int Browse(tools::CommandLine& cli, int type, const std::string& library, CSize size, const std::string& out);

// Prints each type's folder and, under it, its libraries with the number of items each lists.
int Libraries(tools::CommandLine& cli);

} // namespace itemtool
