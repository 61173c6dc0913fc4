// The export decoration of the chart library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define JVCHART_API __attribute__((visibility("default")))
