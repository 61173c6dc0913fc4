// jvimage32's error texts as its error boxes show them, for programs that report a code in their
// own way (imagetool prints them).
#pragma once

#include <string>

namespace jvimage32 {

// The detail that leaves "%d" in a text as it stands, as VicMessageBox takes it.
constexpr int kUnformattedDetail = 0x7FFFFFFF;

// The caption of jvimage32's error boxes ("Error").
__attribute__((visibility("default"))) std::string ErrorCaption();

// The text of an error code (its string id is the code as a 16-bit number) with `detail` in
// place of "%d"; empty when the library has none.
__attribute__((visibility("default"))) std::string ErrorText(int code, int detail = kUnformattedDetail);

} // namespace jvimage32
