// Standard output with its failures seen: a full disk or a closed pipe is an error with its
// reason and a non-zero exit, never a silent success.
#pragma once

#include <string_view>

void Print(std::string_view text);
void PrintLine(std::string_view line);

// Flushes standard output; the exit code to return: code when every write reached it, 1 with a
// message on standard error when one failed.
int FinishOutput(int code);
