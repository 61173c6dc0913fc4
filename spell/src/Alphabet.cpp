// The alphabet, letter codes and upper-casing tables (OEM bytes written as escapes).
#include "Alphabet.h"

namespace spell {

namespace {

LetterTables g_tables;

// The character of each of the 64 codes.
constexpr uint8_t kAlphabet[kAlphabetSize] = {
    'A',
    'B',
    'C',
    'D',
    'E',
    'F',
    'G',
    'H',
    'I',
    'J',
    'K',
    'L',
    'M',
    'N',
    'O',
    'P',
    'Q',
    'R',
    'S',
    'T',
    'U',
    'V',
    'W',
    'X',
    'Y',
    'Z',
    '\x27',
    '\x60',
    0x80,
    0x81,
    0x82,
    0x83,
    0x84,
    0x85,
    0x86,
    0x87,
    0x88,
    0x89,
    0x8A,
    0x8B,
    0x8C,
    0x8D,
    0x8E,
    0x8F,
    0x90,
    0x91,
    0x92,
    0x93,
    0x94,
    0x95,
    0x96,
    0x98,
    0x99,
    0x9A,
    0xA0,
    0xA1,
    0xA2,
    0xA3,
    0xA4,
    0xA5,
    '-',
    ' ',
    ' ',
    ' ',
};

// Lowercase letters of code page 437 that have an uppercase form there, and that form.
struct CasePair {
    uint8_t lower, upper;
};
constexpr CasePair kAccentedPairs[] = {
    { 0x81, 0x9A },
    { 0x82, 0x90 },
    { 0x84, 0x8E },
    { 0x86, 0x8F },
    { 0x87, 0x80 },
    { 0x91, 0x92 },
    { 0x94, 0x99 },
    { 0xA4, 0xA5 },
};

} // namespace

void BuildLetterTables()
{
    LetterTables& t = g_tables;
    for (int i = 0; i < 256; ++i) {
        t.character[i] = kAlphabet[i % kAlphabetSize];
        t.code[i] = 0; // everything outside the alphabet reads as A
        t.upper[i] = static_cast<uint8_t>(i);
    }
    for (int code = 0; code < kAlphabetSize; ++code)
        t.code[kAlphabet[code]] = static_cast<uint8_t>(code); // the blank ends with 63
    for (int c = 'a'; c <= 'z'; ++c) {
        t.upper[c] = static_cast<uint8_t>(c - 'a' + 'A');
        t.code[c] = t.code[c - 'a' + 'A'];
    }
    for (const CasePair& p : kAccentedPairs) {
        t.upper[p.lower] = p.upper;
        t.code[p.lower] = t.code[p.upper];
    }
}

const LetterTables& Letters()
{
    return g_tables;
}

void UpperWord(std::string& word)
{
    for (char& c : word)
        c = Upper(c);
}

bool InAlphabet(char c)
{
    return CharacterOf(CodeOf(c)) == c;
}

} // namespace spell
