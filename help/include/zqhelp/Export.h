// The export decoration of the help library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define ZQHELP_API __attribute__((visibility("default")))
