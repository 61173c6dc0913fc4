// The export decoration of the styled text line library: its classes keep default visibility
// while everything else in the library stays hidden.
#pragma once

#define ZQTEXT32_API __attribute__((visibility("default")))
