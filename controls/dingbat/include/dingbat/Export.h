// The export decoration of the dingbat library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define DINGBAT_API __attribute__((visibility("default")))
