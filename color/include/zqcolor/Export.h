// The export decoration of the colour library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define ZQCOLOR_API __attribute__((visibility("default")))
