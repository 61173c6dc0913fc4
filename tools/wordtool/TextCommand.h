// "wordtool text FILE": the plain text of a stored document or of a file the engine imports.
#pragma once

#include <tools/CommandLine.h>

namespace wordtool {

int TextCommand(tools::CommandLine& cli, int argc, char** argv);

} // namespace wordtool
