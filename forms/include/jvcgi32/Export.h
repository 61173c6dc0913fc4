// The export decoration of the form library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define JVCGI32_API __attribute__((visibility("default")))
