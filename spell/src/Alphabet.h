// The dictionary alphabet: 64 letter codes, the character of each code, the code of every byte
// and the upper-casing of OEM code page 437.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace spell {

constexpr int kAlphabetSize = 64;

struct LetterTables {
    // The alphabet four times over, so a node's whole letter byte (flags included) indexes it.
    std::array<uint8_t, 256> character {};
    std::array<uint8_t, 256> code {};
    std::array<uint8_t, 256> upper {};
};

// Fills the library's tables; run once when the library is attached.
void BuildLetterTables();
const LetterTables& Letters();

inline uint8_t CodeOf(char c)
{
    return Letters().code[static_cast<uint8_t>(c)];
}
inline char CharacterOf(uint8_t letterByte)
{
    return static_cast<char>(Letters().character[letterByte]);
}
inline char Upper(char c)
{
    return static_cast<char>(Letters().upper[static_cast<uint8_t>(c)]);
}

void UpperWord(std::string& word);

// True when the (upper-case) character is one the alphabet stores as itself, so that it reads
// back unchanged; digits and other punctuation are not.
bool InAlphabet(char c);

} // namespace spell
