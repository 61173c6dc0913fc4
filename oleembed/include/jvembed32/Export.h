// The export decoration of the embedding library: its functions keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define JVEMBED32_API __attribute__((visibility("default")))
