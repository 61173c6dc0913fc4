// "wordtool spell FILE": the words a spelling check of the stored flow stops at, in order.
#pragma once

#include <tools/CommandLine.h>

namespace wordtool {

int SpellCommand(tools::CommandLine& cli, int argc, char** argv);

} // namespace wordtool
