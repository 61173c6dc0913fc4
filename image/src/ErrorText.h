// jvimage32's error texts, shared by its message boxes.
#pragma once

#include <string>

namespace jvimage32 {

// The caption of jvimage32's error boxes ("Error").
std::string ErrorCaption();

// The text of an error code with `detail` in place of "%d"; empty when the module has none.
std::string ErrorText(int code, int detail);

} // namespace jvimage32
