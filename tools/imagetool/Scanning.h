// imagetool's scanning commands: the sources the manager lists, and acquisition into BMP files
// through CTwain with no user interface.
#pragma once

#include <tools/CommandLine.h>

namespace imagetool {

// imagetool sources
int ListSources(tools::CommandLine& cli);
// imagetool scan [--source NAME] [--pixel-type bw|gray|rgb] [--resolution DPI] [--all] OUT.bmp
int Scan(tools::CommandLine& cli, int argc, char** argv);

} // namespace imagetool
