// "wordtool find FILE WORD": where the engine finds a text in a flow, for scripts.
#pragma once

#include <tools/CommandLine.h>

namespace wordtool {

int FindCommand(tools::CommandLine& cli, int argc, char** argv);

} // namespace wordtool
