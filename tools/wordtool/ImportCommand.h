// "wordtool import IN OUT": an RTF, Write or text file into a stored document.
#pragma once

#include <tools/CommandLine.h>

namespace wordtool {

int ImportCommand(tools::CommandLine& cli, int argc, char** argv);

} // namespace wordtool
