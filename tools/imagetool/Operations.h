// imagetool's `op` command: jvimage32's DIB operations on picture files.
#pragma once

#include <tools/CommandLine.h>

#include <string>

namespace imagetool {

// The operations and their operands, a line each, for the usage text.
std::string OperationsUsage();

// `imagetool op NAME [NUMBER...] [FIRST] IN [OUT]` from argv[2] on; the exit status.
int RunOperation(tools::CommandLine& cli, int argc, char** argv);

} // namespace imagetool
