// The sound key that prunes the suggestion walk and the block-matching similarity score.
#pragma once

#include <array>
#include <string_view>

namespace spell {

// The first character and up to four consonant codes (bytes 1 to 6), NUL at position 5.
using SoundKeyText = std::array<char, 6>;

enum class KeyPad { Nul, FromTarget };

// The key of text; a short key is filled with NULs or with the same positions of target.
SoundKeyText SoundKey(const SoundKeyText& target, std::string_view text, KeyPad pad);

// Twice the characters in matching blocks, as a percentage of both lengths together. The block
// scan follows this engine's own variant: its limits and jumps skip some positions.
unsigned Similarity(std::string_view a, std::string_view b);

} // namespace spell
