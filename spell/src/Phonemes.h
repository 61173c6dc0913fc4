// Letter-to-sound conversion for the phonetic suggestions.
#pragma once

#include <string>
#include <string_view>

namespace spell {

// Builds the index from each letter to the first rule of its group; run once at attach.
void BuildRuleIndex();

// The phoneme text of text (a to z upper-cased first), at most 39 characters.
std::string TextToPhonemes(std::string_view text);

} // namespace spell
