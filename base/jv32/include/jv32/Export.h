// The export decoration of the utility library: its functions keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define JV32_API __attribute__((visibility("default")))
