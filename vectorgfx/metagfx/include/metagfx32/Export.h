// The export decoration of the metafile library: its functions keep default visibility while
// everything else in the library stays hidden.
#pragma once

#define METAGFX32_API __attribute__((visibility("default")))
