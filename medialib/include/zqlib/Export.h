// The export decoration of the media library: its classes keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define ZQLIB_API __attribute__((visibility("default")))
