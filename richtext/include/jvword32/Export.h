// The export decoration of the rich-text engine: its classes and functions keep default
// visibility while everything else in the library stays hidden.
#pragma once

#define JVWORD32_API __attribute__((visibility("default")))
